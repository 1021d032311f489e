// The designed bars: the rules their tables must keep, and the bars built from them.
#include "ShellFixture.h"

#include "shell/CommandTable.h"
#include "shell/ToolPictures.h"
#include "shell/VelmoranBars.h"

#include <QMenu>
#include <QMenuBar>
#include <QSet>

using namespace commandbars;
using namespace shelltest;

namespace {

// A tool runs a command when one of its places can be clicked to run it, or it
// has a key; openers of sub-menus, labels, form hosts and the window list are inert.
bool runsACommand(const Definition& d, const ToolDef& t)
{
    if (!t.keys.isEmpty()) return true;
    for (const BandDef& b : d.bands)
        for (const PlaceDef& p : b.places)
            if (p.tool == t.name && (p.kind == ToolKind::Button || p.kind == ToolKind::DropDownButton)
                && !(p.kind == ToolKind::Button && !p.subBand.isEmpty()))
                return true;
    return false;
}

} // namespace

TEST(VelmoranBars, EveryToolThatRunsHasACommandAndEveryCommandATool)
{
    const Definition d = shell::velmoranBars();
    for (const ToolDef& t : d.tools) {
        SCOPED_TRACE(t.name.toStdString());
        if (runsACommand(d, t)) EXPECT_NE(shell::findCommand(t.name), nullptr);
        else EXPECT_EQ(shell::findCommand(t.name), nullptr) << "an inert tool has no command to run";
    }
    for (const shell::Command& c : shell::commandTable()) {
        SCOPED_TRACE(c.tool.toStdString());
        EXPECT_NE(d.tool(c.tool), nullptr);
    }
}

TEST(VelmoranBars, NamesAndKeysAreUnique)
{
    const Definition d = shell::velmoranBars();
    QSet<QString> tools, bands;
    QHash<QKeySequence, QString> keys;
    for (const ToolDef& t : d.tools) {
        EXPECT_FALSE(tools.contains(t.name)) << t.name.toStdString();
        tools.insert(t.name);
        // A key bound to two tools runs neither; a key the table misspells is no key.
        for (const QKeySequence& k : t.keys) {
            EXPECT_EQ(k.count(), 1) << t.name.toStdString();
            EXPECT_NE(k[0].key(), Qt::Key_unknown) << t.name.toStdString();
            EXPECT_FALSE(keys.contains(k)) << k.toString().toStdString() << ": " << keys.value(k).toStdString()
                                           << " and " << t.name.toStdString();
            keys.insert(k, t.name);
        }
    }
    for (const BandDef& b : d.bands) {
        SCOPED_TRACE(b.name.toStdString());
        EXPECT_FALSE(bands.contains(b.name));
        bands.insert(b.name);
        // A band reaches its places by tool name.
        QSet<QString> placed;
        for (const PlaceDef& p : b.places) {
            if (p.kind == ToolKind::Separator) continue;
            EXPECT_FALSE(placed.contains(p.tool)) << p.tool.toStdString();
            placed.insert(p.tool);
        }
    }
}

TEST(VelmoranBars, EveryNameUsedExists)
{
    const Definition d = shell::velmoranBars();
    for (const BandDef& b : d.bands) {
        SCOPED_TRACE(b.name.toStdString());
        if (!b.parent.isEmpty()) {
            ASSERT_NE(d.band(b.parent), nullptr);
            EXPECT_EQ(d.band(b.parent)->kind, BandKind::Toolbar);
        }
        for (const PlaceDef& p : b.places) {
            if (p.kind == ToolKind::Separator) continue;
            SCOPED_TRACE(p.tool.toStdString());
            EXPECT_NE(d.tool(p.tool), nullptr);
            // What a place opens is a pop-up band.
            if (!p.subBand.isEmpty()) {
                ASSERT_NE(d.band(p.subBand), nullptr);
                EXPECT_EQ(d.band(p.subBand)->kind, BandKind::Popup);
            }
            if (p.kind == ToolKind::SubMenu) { EXPECT_FALSE(p.subBand.isEmpty()); }
            // Nothing shows blank.
            if (p.kind != ToolKind::WindowList && p.kind != ToolKind::FormHost) {
                EXPECT_FALSE(p.caption.trimmed().isEmpty() && d.tool(p.tool)->description.isEmpty());
            }
        }
    }
    // Every picture named is drawn.
    for (const ToolDef& t : d.tools)
        if (!t.picture.isEmpty()) { EXPECT_FALSE(shell::toolPicture(t.picture).isNull()) << t.picture.toStdString(); }
    // The texts the bars use.
    EXPECT_FALSE(d.texts.objectName.isEmpty());
    EXPECT_TRUE(d.texts.operatorBandName.contains(QStringLiteral("%1")));
    EXPECT_FALSE(d.texts.customizeEntry.isEmpty());
    EXPECT_FALSE(d.texts.layoutFormat.isEmpty());
}

class BuiltBars : public MainWindowTest {};

TEST_F(BuiltBars, MenuBarShowsTheSevenTitlesAndTheirMenus)
{
    auto* mb = qobject_cast<QMenuBar*>(bars().bandWidget("Menu"));
    ASSERT_NE(mb, nullptr);
    QStringList titles;
    for (QAction* a : mb->actions()) titles << a->text();
    EXPECT_EQ(titles, QStringList({"Fichier", "&Édition", "&Affichage", "&Répartition", "&Outils", "Fenêtres", "Ai&de"}));
    EXPECT_EQ(mb->actions().first()->menu(), bars().bandWidget("mnuFichiers"));
    // Menus show the key beside the caption.
    EXPECT_EQ(bars().placeAction("mnuFichiers", "btnImprimer")->text(), QStringLiteral("&Imprimer...\tCtrl+I"));
}
