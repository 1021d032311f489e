// The route, run and sequence dialog driven through its controls.

#include "DispatchFixture.h"
#include "dispatch/FenRCS.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/MaskEdit.h"
#include "platform/controls/TimePicker.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

using namespace dispatchtest;
using dispatch::FenRCS;

namespace {

void drive(std::function<void(FenRCS&)> body)
{
    prompts().dialog("FenRCS", [body](QDialog& d) { body(static_cast<FenRCS&>(d)); });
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
