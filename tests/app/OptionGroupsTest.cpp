// Every group of option buttons of every window: with one option of each group
// chosen, a click on an option, or an arrow key from the chosen one, leaves
// exactly one option chosen in every group, the one clicked or reached, and a
// click on the chosen option keeps it. A group never reaches into another one
// that its frame holds.
#include "support/TestDatabase.h"

#include "app/Modules.h"
#include "options/FenOptions.h"
#include "reservation_entry/FenAddReserv.h"
#include "search/FenFiltres.h"
#include "users/FenAddUsager.h"
#include "withdrawals/FenModiReserv.h"
#include "withdrawals/FenRetrait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>

namespace {

using Factory = std::function<QWidget*()>;
using Group = QStringList;

struct WindowGroups {
    const char* name;
    Factory make;
    QList<Group> groups;
};

template <class W>
Factory make()
{
    return [] { return new W; };
}

// An option's name: its objectName, with its index when several share the name.
QString nameOf(const QAbstractButton* b)
{
    const QVariant index = b->property("index");
    return index.isValid() ? QStringLiteral("%1(%2)").arg(b->objectName()).arg(index.toInt()) : b->objectName();
}

// The buttons that act as options: radio buttons, and checkable buttons that exclude one another.
QList<QAbstractButton*> optionsOf(QWidget& window)
{
    QList<QAbstractButton*> out;
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
        if (qobject_cast<QRadioButton*>(b) || (b->isCheckable() && b->autoExclusive())) out << b;
    return out;
}

// The option shown on the screen and open to the keyboard: its pages brought forward, its frames shown and enabled.
void reachable(QAbstractButton* b, QWidget& window)
{
    for (QWidget* w = b; w && w != &window; w = w->parentWidget()) {
        w->setEnabled(true);
        if (w->isHidden()) w->show();
        QWidget* parent = w->parentWidget();
        if (auto* stack = qobject_cast<QStackedWidget*>(parent)) {
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) tabs->setCurrentWidget(w);
            else stack->setCurrentWidget(w);
        }
    }
}

} // namespace

TEST(OptionGroups, EachChoiceLeavesOneOptionChosenInEveryGroup)
{
    testsupport::TestDatabase db;
    modules::installModules();
    testsupport::logInWithEveryRight();

    const WindowGroups windows[] = {
        {"FenAddUsager", make<users::FenAddUsager>(),
         {{"UsagersCreerChoixCommentaire0", "UsagersCreerChoixCommentaire1", "UsagersCreerChoixCommentaire2"},
          {"optSexeHomme", "optSexeFemme"}}},
        {"FenAddReserv", make<reservation_entry::FenAddReserv>(),
         {{"optUsager", "optVisiteur", "optArret"},
          {"OCreer2Duree(0)", "OCreer2Duree(1)", "OCreer2Duree(2)"},
          {"OCreer3Commentaire(1)", "OCreer3Commentaire(2)"},
          {"optAllerRetour(0)", "optAllerRetour(1)"}}},
        {"FenModiReserv", make<withdrawals::FenModiReserv>(), {{"optCommentaire1", "optCommentaire2"}}},
        {"FenRetrait", make<withdrawals::FenRetrait>(),
         {{"OptionRetrait3", "OptionRetrait0", "OptionRetrait2", "OptionRetrait1"}}},
        {"FenFiltres", make<search::FenFiltres>(),
         {{"optFiltreET(0)", "optFiltreOU(0)"}, {"optFiltreET(1)", "optFiltreOU(1)"},
          {"optAncienFiltreET(0)", "optAncienFiltreOU(0)"}}},
        {"FenOptions", make<options::FenOptions>(),
         {{"optCompactage(0)", "optCompactage(1)", "optCompactage(2)", "optCompactage(3)"},
          {"OptionListe(0)", "OptionListe(1)", "OptionListe(2)", "OptionListe(3)", "OptionListe(4)", "OptionListe(5)",
           "OptionListe(6)", "OptionListe(7)", "OptionListe(8)", "OptionListe(9)"},
          {"OptionAdresses(0)", "OptionAdresses(1)", "OptionAdresses(2)", "OptionAdresses(3)", "OptionAdresses(4)",
           "OptionAdresses(5)"}}},
    };
    for (const WindowGroups& wg : windows) {
        SCOPED_TRACE(wg.name);
        std::unique_ptr<QWidget> w(wg.make());
        QMap<QString, QAbstractButton*> byName;
        for (QAbstractButton* b : optionsOf(*w)) byName[nameOf(b)] = b;
        QStringList listed;
        for (const Group& g : wg.groups) listed << g;
        QStringList found = byName.keys();
        std::sort(listed.begin(), listed.end());
        ASSERT_EQ(found, listed) << "every option of the window belongs to one group of the table";

        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        // What each group holds chosen: one name, "none" or the names joined by "+".
        const auto chosen = [&] {
            QStringList out;
            for (const Group& g : wg.groups) {
                QStringList on;
                for (const QString& n : g)
                    if (byName[n]->isChecked()) on << n;
                out << (on.size() == 1 ? on.first() : on.isEmpty() ? QStringLiteral("none") : on.join(u'+'));
            }
            return out;
        };
        for (const Group& g : wg.groups)
            for (const QString& n : g) reachable(byName[n], *w);
        for (const Group& g : wg.groups) byName[g.first()]->click();
        QStringList expected;
        for (const Group& g : wg.groups) expected << g.first();
        const auto text = [](const QStringList& l) { return l.join(u' ').toStdString(); };
        ASSERT_EQ(text(chosen()), text(expected)) << "the first option of each group, clicked";

        for (int i = 0; i < wg.groups.size(); ++i) {
            for (const QString& n : wg.groups[i]) {
                byName[n]->click();
                expected[i] = n;
                EXPECT_EQ(text(chosen()), text(expected)) << "after a click on " << n.toStdString();
                byName[n]->click();
                EXPECT_EQ(text(chosen()), text(expected)) << "after a second click on " << n.toStdString();
            }
            // From the chosen option, the arrow that leads to another one of the group (Right, else Down).
            QAbstractButton* from = byName[expected[i]];
            from->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(from->hasFocus()) << expected[i].toStdString();
            for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}) {
                QTest::keyClick(QApplication::focusWidget(), key);
                if (!from->isChecked()) break;
            }
            const QStringList after = chosen();
            EXPECT_NE(after[i], expected[i]) << "an arrow from " << expected[i].toStdString() << " chooses another";
            if (wg.groups[i].contains(after[i])) expected[i] = after[i];
            EXPECT_EQ(text(after), text(expected)) << "after an arrow from " << from->objectName().toStdString();
            EXPECT_EQ(QApplication::focusWidget(), byName.value(after[i])) << "the keyboard goes with the choice";
        }
    }
}
