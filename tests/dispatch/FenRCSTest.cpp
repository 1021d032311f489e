// The route, run and sequence dialog driven through its controls.

#include "DispatchFixture.h"
#include "dispatch/FenRCS.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/MaskEdit.h"
#include "platform/controls/TimePicker.h"
#include "platform/ui/TitleWidth.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace dispatchtest;
using dispatch::FenRCS;

namespace {

void drive(std::function<void(FenRCS&)> body)
{
    prompts().dialog("FenRCS", [body](QDialog& d) { body(static_cast<FenRCS&>(d)); });
}

// The keyboard is in the widget (or one of its parts), as the window system says.
bool waitForKeyboardIn(QWidget& w)
{
    return QTest::qWaitFor([&] {
        QWidget* f = QApplication::focusWidget();
        return f && (f == &w || w.isAncestorOf(f)) && QGuiApplication::focusWindow() == w.window()->windowHandle();
    }, 3000);
}

} // namespace

TEST_F(DispatchTest, DialogOnARegularRowWritesTheChosenRouteRunAndOrdersOnTheSelection)
{
    world.addRegular(1, 4, "2002-01-01", {{"HeureRendezVous", "08:30:00"}});
    world.addRegular(2, 4, "2002-01-01");
    world.addRegular(3, 4, "2002-01-01");
    board("btnReguliers");
    select({1, 2});
    board().GrilleVisuaRep->setBookmark(row(1));
    bool refusedFocus = false;
    drive([&](FenRCS& f) {
        EXPECT_EQ(f.windowTitle(), "Route, Course, Séquence d'embarquement et de débarquement");
        EXPECT_GE(f.width(), ui::titleWidth(f)) << "wide enough for the whole title";
        EXPECT_EQ(f.CRCSNoReservation->text(), "1");
        EXPECT_EQ(f.CRCSHeureDepart->text(), "07:45");
        EXPECT_EQ(f.CRCSHeureRendezVous->text(), "08:30");
        EXPECT_EQ(f.CRCSRoute->boundText(), "01");
        EXPECT_EQ(f.cmbCourse->boundText(), "A01");
        EXPECT_EQ(f.CRCSHeureRepartition->time(), QTime(8, 0));
        EXPECT_FALSE(f.chkCodeImpossibilite->isEnabled());
        EXPECT_FALSE(f.chkRefusAcc->isEnabled());
        // Another route: its runs only, and no run chosen.
        f.CRCSRoute->setBoundText("02");
        EXPECT_EQ(f.cmbCourse->text(), "");
        EXPECT_EQ(f.cmbCourse->count(), 1);
        f.BRCSOK->click();   // no run: the focus goes there, nothing written
        refusedFocus = f.isVisible() && f.focusWidget() == f.cmbCourse;
        f.cmbCourse->setBoundText("B01");
        f.txtEmbarque->setText("12x");   // not a number: 0
        EXPECT_EQ(f.txtEmbarque->text(), "0");
        f.txtEmbarque->setText("1234");  // a fourth digit keeps the last three
        EXPECT_EQ(f.txtEmbarque->text(), "234");
        f.txtDebarque->setText("");      // empty at OK counts as 0
        f.BRCSOK->click();
    });
    dispatcher().AfficheRepartition();
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_TRUE(refusedFocus);
    for (int n : {1, 2}) {
        EXPECT_EQ(stored("Route", n), "02");
        EXPECT_EQ(stored("Course", n), "B01");
        EXPECT_EQ(stored("Embarquement", n), 234);
        EXPECT_EQ(stored("Debarquement", n), 0);
    }
    EXPECT_EQ(stored("Route", 3), "01");
    // The board moved on to the row after the last one written, alone selected.
    EXPECT_EQ(board().GrilleVisuaRep->Bookmark(), row(3));
    EXPECT_EQ(board().GrilleVisuaRep->selBookmarks().items(), QList<db::Bookmark>{row(3)});
}

TEST_F(DispatchTest, DialogOnTheDispatchViewCarriesTheImpossibilityCodeAndTheEscortRefusal)
{
    world.addOccasional(5, "2002-12-04", {{"CodeImpossibilite", "ABS"}, {"#Accompagnteurs", 1}, {"RefusAcc", 1}});
    world.addRegular(1, 4, "2002-01-01");
    board("btnRepartition");
    board().GrilleVisuaRep->setBookmark(row(5, "Occ"));
    drive([](FenRCS& f) {
        EXPECT_TRUE(f.chkCodeImpossibilite->isChecked());
        EXPECT_EQ(f.CRCSCodeImpossibilite->boundText(), "ABS");
        EXPECT_TRUE(f.chkRefusAcc->isEnabled());
        EXPECT_TRUE(f.chkRefusAcc->isChecked());
        f.chkRefusAcc->setChecked(false);
        f.BRCSOK->click();
    });
    dispatcher().AfficheRepartition();
    const auto occ = world.select(R"(SELECT * FROM "ReservationsUsagersOccasionnels")");
    EXPECT_EQ(occ.at(0, "CodeImpossibilite"), "ABS");
    EXPECT_EQ(occ.at(0, "Route"), QVariant());
    EXPECT_EQ(occ.at(0, "HeureRepartition"), QVariant());
    EXPECT_EQ(occ.at(0, "RefusAcc"), 0);

    // A regular row without a day row: no code, and its refusal box is off (no escort).
    board().GrilleVisuaRep->setBookmark(row(1, "Rég."));
    drive([](FenRCS& f) {
        EXPECT_FALSE(f.chkCodeImpossibilite->isChecked());
        EXPECT_FALSE(f.CRCSCodeImpossibilite->isEnabled());
        EXPECT_FALSE(f.chkRefusAcc->isEnabled());
        f.chkCodeImpossibilite->setChecked(true);
        f.BRCSOK->click();   // no code chosen: the focus goes to the code, the dialog stays
        EXPECT_TRUE(f.isVisible());
        f.BRCSAnnuler->click();
    });
    dispatcher().AfficheRepartition();
    EXPECT_EQ(world.scalar(R"(SELECT COUNT(*) FROM "RépartitionRéguliers")").toLong(), 0);
}

// The board may stand elsewhere by the time OK is pressed (another dialog answered
// meanwhile moved it on): the dialog writes the rows it showed, never the board's new ones.
TEST_F(DispatchTest, TheDialogWritesTheRowsItWasOpenedOnWhereverTheBoardStandsAtOK)
{
    for (int n : {1, 2, 3, 4}) world.addRegular(n, 4, "2002-01-01");
    board("btnRepartition");
    struct Case {
        const char* what;
        QList<int> selected;   // at the opening; none: the current row alone
        int current;
        QList<int> written;
    } cases[] = {
        {"current row", {}, 1, {1}},
        {"selection", {2, 3}, 2, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.exec(R"(DELETE FROM "RépartitionRéguliers")");
        board().GrilleVisuaRep->selBookmarks().clear();
        for (int n : c.selected) board().GrilleVisuaRep->selBookmarks().add(row(n, "Rég."));
        board().GrilleVisuaRep->setBookmark(row(c.current, "Rég."));
        drive([&](FenRCS& f) {
            EXPECT_EQ(f.CRCSNoReservation->text(), QString::number(c.current));
            board().GrilleVisuaRep->selBookmarks().clear();
            board().GrilleVisuaRep->setBookmark(row(4, "Rég."));
            board().GrilleVisuaRep->selBookmarks().add(row(4, "Rég."));
            f.CRCSRoute->setBoundText("02");
            f.cmbCourse->setBoundText("B01");
            f.txtEmbarque->setText("5");
            f.BRCSOK->click();
        });
        dispatcher().AfficheRepartition();
        QList<int> written;
        const auto rows = world.select(
            R"(SELECT "NoReservationReg" FROM "RépartitionRéguliers" WHERE "Route" = '02' ORDER BY 1)");
        for (int i = 0; i < rows.count(); ++i) written << rows.at(i, "NoReservationReg").toInt();
        EXPECT_EQ(written, c.written);
    }
}

TEST_F(DispatchTest, TimeOnlyDialogSetsTheDispatchTimeOfEverySelectedRow)
{
    world.addRegular(1, 4, "2002-01-01", {{"Embarquement", QVariant()}});
    world.addRegular(2, 4, "2002-01-01");
    board("btnReguliers");
    select({1, 2});
    drive([](FenRCS& f) {
        EXPECT_FALSE(f.CRCSRoute->isEnabled());
        EXPECT_FALSE(f.txtEmbarque->isEnabled());
        f.CRCSHeureRepartition->setValue(QTime(10, 30));
        f.BRCSOK->click();
    });
    dispatcher().AfficheHeureRepartition();
    for (int n : {1, 2}) {
        EXPECT_EQ(stored("HeureRepartition", n), "10:30:00");
        EXPECT_EQ(stored("Route", n), "01");
    }
    EXPECT_EQ(stored("Embarquement", 1), 0);
    EXPECT_EQ(board().GrilleVisuaRep->selBookmarks().count(), 2);
}

TEST_F(DispatchTest, NothingOpensOnTheWithdrawalsViewOrWithoutARow)
{
    board("btnRetraitsReg");
    dispatcher().AfficheRepartition();
    int enter = 13;
    dispatcher().keyDown(enter, 0);
    dispatcher().keyPress('a');
    EXPECT_EQ(listState().ToucheRCS, "a");   // kept for the window it would have opened
    EXPECT_TRUE(prompts().asked().isEmpty());
}

// A key typed on the grid, as the keyboard gives it. Under a window manager the dialog takes
// the keyboard a moment after it shows: the character must wait for it, not go back to the
// grid (which opened a second dialog on the next row), and go on as a code being typed.
TEST_F(DispatchTest, OneKeyTypedOnTheGridOpensOneDialogForItsRowWithTheKeyInTheRoute)
{
    for (int n : {1, 2, 3}) world.addRegular(n, 4, "2002-01-01", {{"Route", "02"}, {"Course", "B01"}});
    FenReservation& b = board("btnRepartition");
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main()));
    b.GrilleVisuaRep->setBookmark(row(2, "Rég."));
    b.GrilleVisuaRep->setFocus();
    ASSERT_TRUE(waitForKeyboardIn(*b.GrilleVisuaRep));
    QString no, route, completed;
    drive([&](FenRCS& f) {
        // The window system's focus, not Qt's idea of an active tool window.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == f.windowHandle(); }, 3000));
        // The key typed on the grid has reached the route once the rest of a route is offered
        // after it (the row's route, before, is shown whole or wholly selected).
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const QString rest = f.CRCSRoute->lineEdit()->selectedText();
            return !rest.isEmpty() && rest != f.CRCSRoute->text();
        }, 3000));
        no = f.CRCSNoReservation->text();
        route = f.CRCSRoute->text();
        completed = f.CRCSRoute->lineEdit()->selectedText();
        f.BRCSAnnuler->click();
    });
    QTest::keyClick(QGuiApplication::focusWindow(), '0');
    // Back on the grid, where a window manager gives the keyboard back a moment after the dialog
    // closes (offscreen, nothing is pending): a key that had gone back to the grid would have
    // opened its second dialog by then.
    QCoreApplication::processEvents();
    if (QGuiApplication::platformName() != "offscreen") { EXPECT_TRUE(waitForKeyboardIn(*b.GrilleVisuaRep)); }
    EXPECT_EQ(prompts().asked().size(), 1) << "one dialog";
    EXPECT_EQ(no, "2");
    EXPECT_EQ(route, "01-Centre") << "the 0 typed over the row's route found the first route";
    EXPECT_EQ(completed, "1-Centre") << "the rest of the route is offered, the next digit goes on";
    EXPECT_EQ(b.GrilleVisuaRep->Bookmark(), row(2, "Rég.")) << "the grid stays on its row";
}

TEST(DispatchUnderX, OneKeyTypedOnTheGridOpensOneDialogForItsRowWithTheKeyInTheRoute)
{
    testsupport::expectPassesUnderX("DispatchTest.OneKeyTypedOnTheGridOpensOneDialogForItsRowWithTheKeyInTheRoute");
}

TEST_F(DispatchTest, ACharacterTypedOnTheBoardLandsInTheRouteComboAndEnterStopsThere)
{
    world.addRegular(1, 4, "2002-01-01", {{"Route", QVariant()}, {"Course", QVariant()}});
    board("btnReguliers");
    QString typed;
    bool routeFocused = false;
    drive([&](FenRCS& f) {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        routeFocused = f.focusWidget() == f.CRCSRoute;
        typed = f.CRCSRoute->text();
        f.BRCSOK->click();   // no run chosen: the focus goes to the run, nothing written
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.focusWidget(), f.cmbCourse);
        f.BRCSAnnuler->click();
    });
    dispatcher().keyPress('0');
    EXPECT_EQ(listState().ToucheRCS, "0");
    EXPECT_TRUE(routeFocused);
    EXPECT_EQ(typed, "01-Centre");   // the typed digit found the route
    EXPECT_EQ(stored("Route", 1), QVariant());

    drive([](FenRCS& f) { f.BRCSAnnuler->click(); });
    int enter = 13;
    dispatcher().keyDown(enter, 0);
    EXPECT_EQ(enter, 0);   // the grid does nothing more with it
    EXPECT_EQ(listState().ToucheRCS, "");
    EXPECT_EQ(prompts().pending(), 0);
}
