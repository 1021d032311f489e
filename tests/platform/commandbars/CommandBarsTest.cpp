// The command-bar layer on a small design of its own.
#include "platform/commandbars/AltFreeStyle.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/CustomizeLists.h"
#include "platform/commandbars/LayoutFile.h"
#include "platform/ui/Twips.h"
#include "support/TestSupport.h"

#include <QDockWidget>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace commandbars;

namespace {

// btnA stands in a menu, a toolbar and a child band under three captions, so tests can compare the
// places of one tool. Each test gets a fresh copy and may alter it before building its bars.
Definition design()
{
    Definition d;
    d.tools = {{"btnA", "Outil A", "Fichiers", {QKeySequence("Ctrl+Y")}, {}, true, {}},
               {"btnB", "Outil B", "Edition", {}, {}, false, {}},
               {"btnC", "", "Edition", {}, {}, false, {}}};
    BandDef menu{"Menu", "Menu", BandKind::MenuBar, BandPlace::Top, true,
                 {subMenu("mnuPremier", "&Premier")}, {}, {}, false, false};
    BandDef first{"mnuPremier", "Premier", BandKind::Popup, BandPlace::None, true,
                  {{"btnA", "&A au menu", ToolKind::Button, {}}, separator("Titre"), {"btnB", "B", ToolKind::Button, {}}},
                  {}, {}, false, false};
    BandDef sub{"mnuSous", "Sous", BandKind::Popup, BandPlace::None, true, {{"btnC", "C", ToolKind::Button, {}}},
                {}, {}, false, false};
    BandDef bar{"barUn", "Barre un", BandKind::Toolbar, BandPlace::Top, true,
                {{"btnA", "A en barre", ToolKind::Button, {}}, {"btnB", "B", ToolKind::Button, {}}}, {}, {}, false, false};
    // barNav has no places of its own. The two bands below name it as their parent, and it shows
    // one of them at a time, starting with barEnfant1.
    BandDef nav{"barNav", "Navigation", BandKind::Toolbar, BandPlace::Left, true, {}, {}, {}, false, false};
    BandDef childOne{"barEnfant1", "Enfant 1", BandKind::Toolbar, BandPlace::Left, true,
                     {{"btnA", "A", ToolKind::Button, {}}}, "barNav", {}, false, false};
    BandDef childTwo{"barEnfant2", "Enfant 2", BandKind::Toolbar, BandPlace::Left, true,
                     {{"btnB", "B", ToolKind::Button, {}}}, "barNav", {}, false, false};
    // This band starts hidden and holds a single form-host place. The tool name FenHote is the key
    // that setHostedForm uses to find the place.
    BandDef hosted{"barHote", "Hôte", BandKind::Toolbar, BandPlace::Left, false,
                   {{"FenHote", "Hôte", ToolKind::FormHost, {}}}, {}, {}, false, false};
    d.bands = {menu, first, sub, bar, nav, childOne, childTwo, hosted};
    // The second text is the pattern for the names of added bands: %1 becomes a number, so the
    // first is barPerso1. The last one is the format name that the layout texts below carry.
    d.texts = {"barresEssai", "barPerso%1", "Arranger...", "Essai de barres"};
    return d;
}

// window is declared before bars, so it is built first and destroyed last; bars keeps working on a
// living window throughout.
class Bars : public testsupport::Test {
protected:
    QMainWindow window;
    CommandBars bars{&window, design()};
    testsupport::TempDir folder;
};

} // namespace

TEST_F(Bars, OneToolStateInEveryBand)
{
    QAction* inMenu = bars.placeAction("mnuPremier", "btnA");
    QAction* inBar = bars.placeAction("barUn", "btnA");
    QAction* inChild = bars.placeAction("barEnfant1", "btnA");
    ASSERT_TRUE(inMenu && inBar && inChild);
    // A menu place appends a tab and the tool's key, which Qt draws as the shortcut column. The
    // toolbar place shows its caption alone.
    EXPECT_EQ(inMenu->text(), QStringLiteral("&A au menu\tCtrl+Y"));
    EXPECT_EQ(inBar->text(), QStringLiteral("A en barre"));

    // The state is set on the tool after the three actions were fetched, so the loop checks that a
    // change reaches actions already in place.
    bars.tool("btnA")->setChecked(true);
    bars.tool("btnA")->setEnabled(false);
    for (QAction* a : {inMenu, inBar, inChild}) {
        EXPECT_TRUE(a->isChecked());
        EXPECT_FALSE(a->isEnabled());
    }
    EXPECT_FALSE(bars.tool("btnA")->keyAction()->isEnabled());   // and its key

    // A place triggered by Qt does not flip the state: the code owns it.
    bars.tool("btnA")->setEnabled(true);
    QSignalSpy clicks(&bars, &CommandBars::toolClick);
    // QAction::trigger toggles a checkable action. inBar is triggered once, so it would end
    // unchecked if the layer did not put the tool's state back after the click.
    inBar->trigger();
    inMenu->trigger();
    bars.tool("btnA")->keyAction()->trigger();
    ASSERT_EQ(clicks.size(), 3);
    EXPECT_EQ(clicks.at(0).at(0).toString(), QStringLiteral("btnA"));
    EXPECT_TRUE(inBar->isChecked());

    // A tool that cannot run stays disabled whatever code asks.
    bars.tool("btnB")->setAvailable(false);
    // Availability outranks enabling: the later setEnabled(true) does not bring btnB back, and a
    // click made by code raises no toolClick, so the count stays at 3.
    bars.tool("btnB")->setEnabled(true);
    EXPECT_FALSE(bars.placeAction("barUn", "btnB")->isEnabled());
    bars.click("btnB");
    EXPECT_EQ(clicks.size(), 3);
}

TEST_F(Bars, SubBandBelongsToOnePlace)
{
    // The sub-band is attached to the pair of band and tool, not to the tool. The place of btnB in
    // mnuPremier therefore keeps no menu.
    bars.setSubBand("barUn", "btnB", "mnuSous");
    QAction* inBar = bars.placeAction("barUn", "btnB");
    EXPECT_EQ(inBar->menu(), bars.bandWidget("mnuSous"));
    EXPECT_EQ(bars.placeAction("mnuPremier", "btnB")->menu(), nullptr);
    // A plain button with a sub-band opens it instead of running.
    QSignalSpy clicks(&bars, &CommandBars::toolClick);
    inBar->trigger();
    EXPECT_EQ(clicks.size(), 0);
    // An empty name takes the sub-band off, and the button runs its tool again. The action is
    // looked up anew, so the test does not rely on the earlier pointer surviving the change.
    bars.setSubBand("barUn", "btnB", {});
    bars.placeAction("barUn", "btnB")->trigger();
    EXPECT_EQ(clicks.size(), 1);
}

TEST_F(Bars, BandEventsComeFromTheOperatorOnly)
{
    QSignalSpy closed(&bars, &CommandBars::bandClose);
    QSignalSpy opened(&bars, &CommandBars::bandOpen);
    // Showing and hiding by code stays silent. The operator calls below do the same to the band
    // but raise one signal each.
    bars.setBandVisible("barUn", false);
    bars.setBandVisible("barUn", true);
    EXPECT_EQ(closed.size() + opened.size(), 0);
    bars.operatorCloseBand("barUn");
    bars.operatorOpenBand("barUn");
    EXPECT_EQ(closed.size(), 1);
    EXPECT_EQ(opened.size(), 1);

    // The close box of a form-host band.
    window.show();
    // barHote is hidden in the design, so it has to be shown first for its closing to be a real
    // change. Closing the dock widget itself must go the operator's way: closed rises from 1 to 2
    // and the band's own visibility follows.
    bars.setBandVisible("barHote", true);
    auto* dock = qobject_cast<QDockWidget*>(bars.bandWidget("barHote"));
    ASSERT_NE(dock, nullptr);
    dock->close();
    EXPECT_EQ(closed.size(), 2);
    EXPECT_FALSE(bars.isBandVisible("barHote"));
}

TEST_F(Bars, ChildBandsOneAtATime)
{
    // Nothing has chosen a child yet, so the first one in the design's order is current.
    EXPECT_EQ(bars.childBand("barNav"), QStringLiteral("barEnfant1"));
    bars.setChildBand("barNav", "barEnfant2");
    EXPECT_EQ(bars.childBand("barNav"), QStringLiteral("barEnfant2"));
    bars.setChildBand("barNav", "barUn");   // not one of its children
    EXPECT_EQ(bars.childBand("barNav"), QStringLiteral("barEnfant2"));
}

TEST_F(Bars, KeysOnTheBarsReportTheShiftState)
{
    QSignalSpy down(&bars, &CommandBars::keyDown);
    QSignalSpy up(&bars, &CommandBars::keyUp);
    QWidget* bar = bars.bandWidget("barUn");
    // The signals carry the modifiers as a bit sum, Shift counting 1 and Ctrl 2. Shift alone gives
    // 1 on the press, and Shift with Ctrl gives 3 on the release.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);
    // sendEvent delivers straight to the bar's widget, so the test needs neither a shown window
    // nor the keyboard focus.
    QCoreApplication::sendEvent(bar, &press);
    QCoreApplication::sendEvent(bar, &release);
    ASSERT_EQ(down.size(), 1);
    ASSERT_EQ(up.size(), 1);
    EXPECT_EQ(down.at(0).at(0).toInt(), 1);
    EXPECT_EQ(up.at(0).at(0).toInt(), 3);
}

TEST_F(Bars, HostedFormShowsInItsBandAndGoesBackToItsOwner)
{
    // The form is created without a parent; handing it over places it inside the dock, as
    // isAncestorOf confirms.
    auto* form = new QWidget;
    form->setObjectName("FenHote");
    bars.setHostedForm("FenHote", form);
    auto* dock = qobject_cast<QDockWidget*>(bars.bandWidget("barHote"));
    EXPECT_TRUE(dock->isAncestorOf(form));
    // Rebuilding the bars keeps the form alive.
    const QString path = folder.file("layout.atb");
    ASSERT_TRUE(bars.saveLayout(path));
    // The dock is fetched again after the load instead of reusing the pointer above, since a
    // rebuild can replace the band's widget. The form must be the same object, now inside the
    // current one.
    ASSERT_TRUE(bars.loadLayout(path));
    EXPECT_TRUE(bars.bandWidget("barHote")->isAncestorOf(form));
}

TEST_F(Bars, BottomFormHostSpansTheWindowWhateverTheFormsSize)
{
    // The design is changed before the bars are built, so the band starts at the bottom and
    // visible without any later move.
    Definition d = design();
    d.band("barHote")->place = BandPlace::Bottom;
    d.band("barHote")->visible = true;
    QMainWindow wide;
    CommandBars bottom(&wide, d);
    auto* form = new QWidget;
    // 200 pixels is far less than the 900 of the window. A band that took its width from the form
    // would fail the comparison with the central widget.
    form->setFixedSize(200, 60);
    bottom.setHostedForm("FenHote", form);
    QList<int> widths;
    // Connected before the window is shown, so the sizes given during the first layout are
    // recorded as well. Resizes of the other bands are left out.
    QObject::connect(&bottom, &CommandBars::bandResize, [&](const QString& band, int width, int) {
        if (band == "barHote") widths << width;
    });
    wide.setCentralWidget(new QWidget);
    wide.resize(900, 600);
    wide.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wide));
    QCoreApplication::processEvents();
    // As wide as the client area above it (the side toolbars take the rest).
    QWidget* band = bottom.bandWidget("barHote");
    EXPECT_EQ(band->width(), wide.centralWidget()->width());
    EXPECT_GT(band->width(), 600);
    ASSERT_FALSE(widths.isEmpty());
    // bandResize speaks in twips while Qt widgets measure in pixels, so the last reported width is
    // compared after conversion. At 96 dpi a pixel is 15 twips.
    EXPECT_EQ(widths.last(), ui::pixelsToTwips(band->width()));
    // The form keeps its own size at the band's top left, in the band.
    EXPECT_EQ(form->size(), QSize(200, 60));
    EXPECT_TRUE(band->isAncestorOf(form));
    // A size given to the tool makes the band tall enough for it, not narrower.
    bottom.setToolSize("FenHote", ui::pixelsToTwips(300), ui::pixelsToTwips(120));
    // The new size reaches the band through posted layout events, which have to run before its
    // height is read.
    QCoreApplication::processEvents();
    EXPECT_GE(band->height(), 120);
    EXPECT_EQ(band->width(), wide.centralWidget()->width());
}

TEST_F(Bars, MenuBarLeavesAltToTheWindows)
{
    QWidget* mb = bars.bandWidget("Menu");
    ASSERT_NE(mb, nullptr);
    // A hint of 0 tells QMenuBar not to take the keyboard when Alt is pressed alone.
    EXPECT_EQ(mb->style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation, nullptr, mb), 0);
    // The menu bar opens the very widget of the popup band, not a copy, so edits made to
    // mnuPremier show there too.
    EXPECT_EQ(qobject_cast<QMenuBar*>(mb)->actions().first()->menu(), bars.bandWidget("mnuPremier"));
}

TEST_F(Bars, LayoutRoundTripRestoresTheArrangement)
{
    const QString path = folder.file("layout.atb");
    const QString mine = bars.addBand("Perso");
    // Both tools go in at position 0, so the second pushes the first along: btnC, then btnA before
    // it, gives btnA, btnC.
    bars.insertTool(mine, 0, "btnC");
    bars.insertTool(mine, 0, "btnA");
    // Position 1 of barUn is btnB, so btnA is the one place left, and the size is checked as 1
    // after loading.
    bars.removeTool("barUn", 1);
    bars.renameBand("barUn", "Renommée");
    bars.setBandVisible("barNav", false);
    bars.setChildBand("barNav", "barEnfant2");
    bars.setKeysInTips(true);
    bars.setMenuAnimation(MenuAnimation::Random);
    ASSERT_TRUE(bars.saveLayout(path));

    QMainWindow other;
    // The second set of bars starts from the untouched design on another window. Whatever differs
    // from the design afterwards can have come only from the file.
    CommandBars again(&other, design());
    ASSERT_TRUE(again.loadLayout(path));
    ASSERT_NE(again.band(mine), nullptr);
    QStringList tools;
    for (const PlaceDef& p : again.band(mine)->places) tools << p.tool;
    EXPECT_EQ(tools, QStringList({"btnA", "btnC"}));
    EXPECT_EQ(again.bandType(mine), BandType::OperatorToolbar);
    EXPECT_EQ(again.band("barUn")->caption, QStringLiteral("Renommée"));
    EXPECT_EQ(again.band("barUn")->places.size(), 1);
    EXPECT_FALSE(again.isBandVisible("barNav"));
    EXPECT_EQ(again.childBand("barNav"), QStringLiteral("barEnfant2"));
    EXPECT_TRUE(again.keysInTips());
    EXPECT_EQ(again.menuAnimation(), MenuAnimation::Random);
    // The checks above read definitions; this one shows that the actions of the added band were
    // built as well.
    EXPECT_NE(again.placeAction(mine, "btnC"), nullptr);
    // Saving again gives the same file.
    const QString second = folder.file("second.atb");
    ASSERT_TRUE(again.saveLayout(second));
    QFile a(path), b(second);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // The state of the main window belongs to each window and may differ, so the comparison stops
    // where that key begins. Everything written before it must match byte for byte.
    auto withoutState = [](QByteArray s) { return s.left(s.indexOf("\"windowState\"")); };
    EXPECT_EQ(withoutState(a.readAll()), withoutState(b.readAll()));
}

TEST_F(Bars, LayoutReadingDropsWhatTheProgramDoesNotKnow)
{
    // The places of barUn hold an unknown tool, a known tool with an unknown sub-band, and an
    // unknown kind. The first and third are dropped, while the second stays and loses just its
    // sub-band.
    const QByteArray text = R"({"format": "Essai de barres", "version": 1, "bands": [
        {"name": "barUn", "caption": "Un", "kind": "toolbar", "place": "top", "visible": true,
         "places": [{"tool": "btnInconnu", "kind": "button"}, {"tool": "btnB", "kind": "button", "subBand": "mnuNulle"},
                    {"kind": "bizarre"}]},
        {"name": "barEtrangere", "caption": "X", "kind": "toolbar", "place": "top", "places": []}]})";
    const std::optional<Layout> layout = readLayout(text, design());
    ASSERT_TRUE(layout);
    QStringList names;
    for (const BandDef& b : layout->bands) names << b.name;
    EXPECT_FALSE(names.contains("barEtrangere"));   // neither designed nor the operator's
    // The file names one designed band, and the result still has all eight: those it leaves out
    // are filled in from the design. barUn comes first here although the design starts with Menu,
    // so the bands read from the file lead.
    EXPECT_EQ(names.size(), design().bands.size());
    const BandDef& un = layout->bands.first();
    ASSERT_EQ(un.places.size(), 1);
    EXPECT_EQ(un.places.first().tool, QStringLiteral("btnB"));
    EXPECT_TRUE(un.places.first().subBand.isEmpty());
    // A designed band with another kind makes the whole file unusable.
    EXPECT_FALSE(readLayout(R"({"format": "Essai de barres", "version": 1, "bands": [
        {"name": "mnuPremier", "kind": "toolbar", "place": "top", "places": []}]})", design()));
    // A missing file is reported through the return value, not by an exception.
    EXPECT_FALSE(bars.loadLayout(folder.file("missing.atb")));
}

TEST_F(Bars, ToolsDroppedOnABarWhileCustomizing)
{
    QSignalSpy selected(&bars, &CommandBars::customizeToolSelected);
    bars.beginCustomize();
    QSignalSpy clicks(&bars, &CommandBars::toolClick);
    // While customizing, a click selects the tool for editing and does not run it:
    // customizeToolSelected is raised in place of toolClick.
    bars.click("btnA");
    EXPECT_EQ(clicks.size(), 0);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(bars.customizeTool(), QStringLiteral("btnA"));
    bars.insertTool("barUn", 0, "btnC");
    EXPECT_EQ(bars.band("barUn")->places.first().tool, QStringLiteral("btnC"));
    // The tool definition of btnC has an empty caption, and its place in mnuSous is the one that
    // calls it C. The new place must carry that text too.
    EXPECT_EQ(bars.band("barUn")->places.first().caption, QStringLiteral("C"));
    // The reset drops the inserted btnC and returns to the two designed places.
    bars.resetBand("barUn");
    EXPECT_EQ(bars.band("barUn")->places.size(), 2);
    bars.endCustomize();
    EXPECT_TRUE(bars.customizeTool().isEmpty());
    // Categories come in the order in which the tools first mention them, each one once, although
    // btnB and btnC share Edition.
    EXPECT_EQ(bars.categories(), QStringList({"Fichiers", "Edition"}));
    EXPECT_EQ(bars.toolsOfCategory("Edition"), QStringList({"btnB", "btnC"}));
}

namespace {

// The same design with a picture for every tool.
class Customizing : public testsupport::Test {
protected:
    static Definition pictured()
    {
        Definition d = design();
        for (ToolDef& t : d.tools) t.picture = t.name;
        return d;
    }
    // The name is ignored and the same filled square is returned for every tool. A null icon later
    // on thus means that an edit lost the picture, not that none was found.
    static QIcon picture(const QString&)
    {
        QPixmap p(16, 16);
        p.fill(Qt::darkBlue);
        return QIcon(p);
    }
    QMainWindow window;
    CommandBars bars{&window, pictured(), picture};
};

} // namespace

TEST_F(Customizing, EveryEditOfABandKeepsItsToolsPicturesAndStates)
{
    bars.tool("btnA")->setChecked(true);
    bars.tool("btnB")->setEnabled(false);
    // The edits run in this order on one set of bars and build on each other. From btnA, btnB the
    // first gives btnC, btnA, btnB; removing position 0 takes btnC off again. btnA and btnB are
    // therefore present after each step, which the loop needs.
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"tool added", [&] { bars.insertTool("barUn", 0, "btnC"); }},
        {"tool taken off", [&] { bars.removeTool("barUn", 0); }},
        {"band put back as designed", [&] { bars.resetBand("barUn"); }},
        {"sub-band given", [&] { bars.setSubBand("barUn", "btnA", "mnuSous"); }},
    };
    for (const auto& [edit, run] : edits) {
        SCOPED_TRACE(edit);
        run();
        // Actions are looked up after each edit, so the icon and states checked are those of the
        // band as it now stands.
        QAction* a = bars.placeAction("barUn", "btnA");
        QAction* b = bars.placeAction("barUn", "btnB");
        ASSERT_TRUE(a && b);
        EXPECT_FALSE(a->icon().isNull());
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_TRUE(a->isChecked());
        EXPECT_FALSE(b->isEnabled());
    }
}

TEST_F(Customizing, ANewBarHasRoomForTheFirstToolDroppedOnIt)
{
    window.resize(800, 600);
    window.show();
    // Customizing starts before the band is added, so this covers a bar created in the middle of
    // it, which must accept drops from the start.
    bars.beginCustomize();
    const QString mine = bars.addBand("Perso");
    EXPECT_EQ(mine, QStringLiteral("barPerso1"));   // named as the design's texts say
    auto* bar = qobject_cast<QToolBar*>(bars.bandWidget(mine));
    ASSERT_NE(bar, nullptr);
    // Lets the window lay out the new bar, so that the width compared below is its real one.
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar->acceptDrops());
    // However the window lays its bars out, an empty one keeps room for a few tools.
    EXPECT_GE(bar->minimumWidth(), 3 * bar->iconSize().width());
    EXPECT_GE(bar->minimumHeight(), bar->iconSize().height());
    EXPECT_GE(bar->width(), bar->minimumWidth());

    // What a tools list carries when the operator drags its first entry.
    ToolsList list;
    list.bind(&bars);
    list.showCategory("Edition");
    // mimeData returns a new object that the caller owns. The pointer keeps it alive for both
    // events below, which merely refer to it. Row 0 of Edition is btnB, the tool expected on the
    // bar.
    std::unique_ptr<QMimeData> mime(list.model()->mimeData({list.model()->index(0, 0)}));
    const QPointF centre = QRectF(bar->rect()).center();
    // Qt offers a drop only to a widget that accepted the drag's entry, so both events are sent by
    // hand in that order.
    QDragEnterEvent enter(centre.toPoint(), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(centre, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &drop);
    ASSERT_EQ(bars.band(mine)->places.size(), 1);
    EXPECT_EQ(bars.band(mine)->places.first().tool, QStringLiteral("btnB"));
    ASSERT_NE(bars.placeAction(mine, "btnB"), nullptr);
    EXPECT_FALSE(bars.placeAction(mine, "btnB")->icon().isNull());
    // Holding a tool, the bar is as small as its tools again.
    EXPECT_EQ(bar->minimumSize(), QSize(0, 0));

    // A bar made while customizing stops taking drops with the customization.
    bars.endCustomize();
    EXPECT_FALSE(bar->acceptDrops());
}
