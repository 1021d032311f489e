// The main window's shortcut keys from the list windows' grids and detail bands.
#include "support/TestDatabase.h"

#include "app/Modules.h"
#include "board/FenReservation.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/grid/DataGrid.h"
#include "services/Forms.h"
#include "services/ListViews.h"
#include "shell/FenetrePrincipale1.h"
#include "shell/MainWindowSettings.h"
#include "shell/Startup.h"
#include "users/FenUsagers.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

class CommandKeys : public testsupport::Test {
protected:
    testsupport::TestDatabase db;
    testsupport::TempDir folder;

    void SetUp() override
    {
        modules::installModules();
        shell::setProgramFolder(folder.path());
        shell::setProgramEnd([] {});
        testsupport::logInWithEveryRight();
    }
    void TearDown() override
    {
        services::Forms::unloadAll();
        testsupport::Test::TearDown();
    }

    // The main window shown and active, with the list window of each view opened in turn.
    static shell::FenetrePrincipale1& mainWith(std::initializer_list<int> views)
    {
        auto& main = services::Forms::load<shell::FenetrePrincipale1>();
        main.show();
        QApplication::setActiveWindow(&main);
        for (int view : views) {
            main.SetModeAffichage(view);
            services::isUsersView(view) ? main.AfficheFenetreUsagers() : main.AfficheFenetreReservations();
        }
        return main;
    }
};

// The place's list window made the active child, the keyboard in the place.
void focusIn(QWidget* place)
{
    for (QWidget* w = place; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) sub->mdiArea()->setActiveSubWindow(sub);
    place->setFocus();
    QCoreApplication::processEvents();
}

} // namespace

// Each key of each tool reaches its tool from the users list's and the board's grids and
// from the boxes of their detail bands, whatever the box would do with the key itself.
TEST_F(CommandKeys, EveryToolKeyReachesItsToolFromTheListWindows)
{
    auto& main = mainWith({1, 4});
    auto* users = services::Forms::find<users::FenUsagers>();
    auto* board = services::Forms::find<board::FenReservation>();
    ASSERT_TRUE(users && board);
    commandbars::CommandBars& bars = main.ActiveBar();
    // Which tool a key reaches is what is looked at here, not what the command then does.
    QObject::disconnect(&bars, &commandbars::CommandBars::toolClick, &main, nullptr);
    QSignalSpy clicks(&bars, &commandbars::CommandBars::toolClick);

    const QList<QWidget*> places = {users->GrilleUsagers, users->findChild<QWidget*>("CVoirTel"),
                                    board->GrilleVisuaRep, board->panelControl("CInfoReservTel"),
                                    board->panelControl("CInfoReservNom"), board->panelControl("cmbInfoReservAdmission")};
    QStringList missed;
    for (QWidget* place : places) {
        ASSERT_TRUE(place);
        for (const QString& name : bars.toolNames()) {
            commandbars::Tool* tool = bars.tool(name);
            for (const QKeySequence& key : tool->def().keys) {
                tool->setEnabled(true);
                focusIn(place);
                clicks.clear();
                QTest::keySequence(QApplication::focusWidget(), key);
                if (clicks.size() != 1 || clicks.first().first().toString() != name)
                    missed << place->objectName() + u' ' + key.toString() + u' ' + name;
            }
        }
    }
    EXPECT_TRUE(missed.isEmpty()) << missed.join(u'\n').toStdString();
}

TEST(CommandKeysUnderX, EveryToolKeyReachesItsToolFromTheListWindows)
{
    testsupport::expectPassesUnderX("CommandKeys.EveryToolKeyReachesItsToolFromTheListWindows");
}

TEST_F(CommandKeys, CtrlWShowsAndHidesTheAssistantFromTheBoardsGrid)
{
    auto& main = mainWith({8});
    auto* board = services::Forms::find<board::FenReservation>();
    ASSERT_TRUE(board);
    commandbars::CommandBars& bars = main.ActiveBar();
    const bool shown = bars.isBandVisible("barAssistant");
    for (bool expected : {!shown, shown}) {
        focusIn(board->GrilleVisuaRep);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(bars.isBandVisible("barAssistant"), expected);
        EXPECT_EQ(bars.tool("btnAssistant")->isChecked(), expected);
    }
}
