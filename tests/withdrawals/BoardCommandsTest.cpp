// The board's Withdraw and Modify commands driven on the board in the main
// window, with the withdrawal window's module installed.
#include "../board/BoardFixture.h"

#include "services/CallOuts.h"
#include "services/RefreshFonctions.h"
#include "withdrawals/FenModiReserv.h"
#include "withdrawals/FenRetrait.h"
#include "withdrawals/Install.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QCheckBox>
#include "platform/controls/DataCombo.h"
#include <QPushButton>
#include <QRadioButton>
#include <QDateTimeEdit>
#include <QTest>

using namespace boardtest;
using ui::Answer;

namespace {

// Runs the commands on a real board over a test database. A command can stop on a modal question
// or window, so the answer or the dialog's handler is always registered before the command is
// called.
class BoardCommands : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        withdrawals::installWithdrawals();
        // Starts at 4 cancellations, unlike 00001, so a test can tell an addition to the stored
        // number from a fixed value written over it.
        world.insert("Usagers", {{"Matricule", "00002"}, {"Nom", "Roy"}, {"Prenom", "Luc"}, {"EtatDossier", "A"},
                                 {"TypeAdmission", "AA"}, {"TypeTransport", "T"}, {"Municipalite", "MTL"},
                                 {"Annulations", 4}});
    }
    // The default date is the day shown on the statistics view in these tests; another date keeps
    // a trip off that view.
    void addTrip(int no, const char* matricule, const char* date = "2002-12-02")
    {
        world.insert("TransportsEffectués", {{"Notransport", no}, {"DateTransport", date}, {"Matricule", matricule},
                                             {"NoReservationReg", 0}});
    }
    // Returns the single number a query gives, whether it is a COUNT(*) or a stored counter such
    // as Annulations.
    qint64 count(const char* sql) { return world.scalar(QString::fromUtf8(sql)).toLong(); }
};

} // namespace

// Installing the withdrawal module is what registers these members; without it the board's tools
// would have nothing to call.
TEST_F(BoardCommands, TheyAreRegisteredSoTheirToolsCanRun)
{
    namespace m = services::members::FenReservation;
    for (const auto& member : {m::ModifierReservation, m::RetraitReservation, m::SwapUsager})
        EXPECT_TRUE(services::CallOuts::has(member)) << member.key().toStdString();
}

TEST_F(BoardCommands, CancellingTwoTripsCountsEachUserAndTheDayOnce)
{
    addTrip(1, "00001");
    addTrip(2, "00002");
    // Another day, so this trip is not among the two rows shown. It must still be in the table
    // after the other two are cancelled.
    addTrip(3, "00001", "2002-11-29");
    FenReservation& b = board("btnStatistiques");
    ASSERT_EQ(rows(b), 2);
    select(b, "Notransport", {1, 2});
    // The wording belongs to a selection of rows; with no selection the question names the single
    // current trip.
    prompts().answer(Answer::Yes, "toutes ces transports");
    b.RetraitReservation();
    EXPECT_EQ(count(R"(SELECT "Annulations" FROM "Usagers" WHERE "Matricule" = '00001')"), 1);
    // From 4 to 5, and 00001 from 0 to 1: each user is charged for their own trip, while the day's
    // row receives both at once.
    EXPECT_EQ(count(R"(SELECT "Annulations" FROM "Usagers" WHERE "Matricule" = '00002')"), 5);
    EXPECT_EQ(count(R"(SELECT "NombreAnnulations" FROM "StatAnnulations" WHERE "DateAnnulation" = '2002-12-02')"), 2);
    EXPECT_EQ(count(R"(SELECT COUNT(*) FROM "TransportsEffectués")"), 1);
    EXPECT_EQ(rows(b), 0) << "the view is read again";

    // The same day again adds to its row.
    addTrip(4, "00002");
    // The trip was inserted directly in the table. This marks the trips as changed so that the
    // board reads them again and has a row to withdraw.
    services::MarqueTransportsModifies();
    prompts().answer(Answer::Yes, "annuler ce transport");
    b.RetraitReservation();
    // The day already has a row at 2; the third cancellation brings it to 3 without making a
    // second row.
    EXPECT_EQ(count(R"(SELECT "NombreAnnulations" FROM "StatAnnulations" WHERE "DateAnnulation" = '2002-12-02')"), 3);
}

TEST_F(BoardCommands, ACancellationThatFailsCountsNothing)
{
    addTrip(1, "00001");
    addTrip(2, "00002");
    FenReservation& b = board("btnStatistiques");
    select(b, "Notransport", {1, 2});
    // Deleted after the board has read it, so the selection still names trip 2 and its deletion
    // fails once trip 1 has been dealt with.
    world.exec(R"(DELETE FROM "TransportsEffectués" WHERE "Notransport" = 2)");   // gone meanwhile
    prompts().answer(Answer::Yes, "toutes ces transports");
    // Presses Continuer in the error window. The reject is there so that a window without that
    // button closes instead of holding the test for ever.
    prompts().dialog("FenErreur", [](QDialog& d) {
        for (QPushButton* p : d.findChildren<QPushButton*>())
            if (p->text().contains("Continuer")) return p->click();
        d.reject();
    });
    b.RetraitReservation();
    EXPECT_EQ(count(R"(SELECT "Annulations" FROM "Usagers" WHERE "Matricule" = '00001')"), 0);
    EXPECT_EQ(count(R"(SELECT COUNT(*) FROM "StatAnnulations")"), 0);
    // Trip 1 is still there: its deletion was undone with the rest, and neither the user's counter
    // nor the day's row was kept.
    EXPECT_EQ(count(R"(SELECT COUNT(*) FROM "TransportsEffectués")"), 1);
}

// Regular and occasional reservations are numbered separately, so the number alone does not
// identify a row. The kind of the current row decides which part of the selection the command
// handles.
TEST_F(BoardCommands, OnTheDispatchViewOnlyTheOccasionalRowsOfASelectionAreDeleted)
{
    world.addRegular(7, 4, "2002-09-04");       // Wednesday 4 December is due
    world.addOccasional(7, "2002-12-04");       // an occasional row with the same number
    world.addOccasional(8, "2002-12-04");
    FenReservation& b = board("btnRepartition");
    ASSERT_EQ(rows(b), 3);
    // Selecting by number takes three rows, because 7 matches both kinds.
    select(b, "NoReservationReg", {7, 8});      // the regular 7, the occasional 7 and 8
    makeCurrent(b, "TypeUsager", "Occ");
    prompts().answer(Answer::Yes, "toutes ces réservations");
    b.RetraitReservation();
    EXPECT_EQ(count(R"(SELECT COUNT(*) FROM "ReservationsUsagersOccasionnels")"), 0);
    // The regular reservation 7 was selected too and stays, since an occasional row was current.
    EXPECT_EQ(count(R"(SELECT COUNT(*) FROM "ReservationsUsagersRéguliers")"), 1);
}

TEST_F(BoardCommands, OnTheDispatchViewARegularRowOpensTheWithdrawalForTheRegularRowsOnly)
{
    world.addRegular(7, 4, "2002-09-04");
    world.addOccasional(7, "2002-12-04");
    FenReservation& b = board("btnRepartition");
    select(b, "NoReservationReg", {7});
    // The same two rows numbered 7 are selected, but the current one is regular, so the withdrawal
    // window opens instead of a deletion.
    makeCurrent(b, "TypeUsager", "Rég.");
    prompts().dialog("FenRetrait", [](QDialog& d) {
        auto& f = static_cast<withdrawals::FenRetrait&>(d);
        // The window opens on a cancellation, from the board's day to the day after, with the end
        // date closed to entry. OK is pressed without changing anything, so the stored row comes
        // from these starting values.
        EXPECT_EQ(f.CDateDebut->date(), day("2002-12-04")) << "the board's date";
        EXPECT_EQ(f.CDateFin->date(), day("2002-12-05"));
        EXPECT_TRUE(f.optAnnulation->isChecked());
        EXPECT_FALSE(f.CDateFin->isEnabled());
        f.BOK->click();
    });
    prompts().answer(Answer::Yes, "toutes ces réservations");
    b.RetraitReservation();
    const auto rows = world.select(R"(SELECT "NoReservation", "TypeRetrait", "DateDebut" FROM "RetraitsReg")");
    // A single withdrawal for two selected rows: the occasional 7 gave none.
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.at(0, "NoReservation"), 7);
    EXPECT_EQ(rows.at(0, "TypeRetrait"), "A");
    EXPECT_EQ(rows.at(0, "DateDebut"), "2002-12-04");
}

// With no selection the question is about the current withdrawal alone, and No leaves both rows.
// With a selection, even of one row, the question takes its plural wording.
TEST_F(BoardCommands, DeletingWithdrawalsAnsweredNoDeletesNothing)
{
    world.addRegular(7, 4, "2002-09-04");
    world.addWithdrawal(7, "RJ", "2002-12-11");
    world.addWithdrawal(7, "RJ", "2002-12-18");
    FenReservation& b = board("btnRetraitsReg");
    ASSERT_EQ(rows(b), 2);
    prompts().answer(Answer::No, "retirer ce retrait?");
    b.RetraitReservation();
    EXPECT_EQ(count(R"(SELECT COUNT(*) FROM "RetraitsReg")"), 2);

    select(b, "DateDebut", {QDate(2002, 12, 18)});
    prompts().answer(Answer::Yes, "toutes ces retraits");
    b.RetraitReservation();
    // The two counts together show which row went: one withdrawal is left and it is the one of 11
    // December, so that of 18 December was deleted. The shared reservation number 7 was not enough
    // to choose the row.
    EXPECT_EQ(count(R"(SELECT COUNT(*) FROM "RetraitsReg" WHERE "DateDebut" = '2002-12-11')"), 1);
    EXPECT_EQ(count(R"(SELECT COUNT(*) FROM "RetraitsReg")"), 1);
}

TEST_F(BoardCommands, ModifyOnAReplacedDispatchRowSaysWhyNothingOpens)
{
    world.addRegular(7, 4, "2002-09-04");
    // A change for 4 December, the board's day, makes the reservation show as a replaced row,
    // "Reg-M", on that day.
    world.addChange(7, "MT", "2002-12-04");
    FenReservation& b = board("btnRepartition");
    makeCurrent(b, "TypeUsager", "Reg-M");
    // This message is the only window the test expects; no handler is registered for a
    // modification or withdrawal window.
    prompts().answer(Answer::Ok, "remplacée par une modification");
    b.ModifierReservation();
}

TEST_F(BoardCommands, ModifyOnTheWithdrawalsViewOpensTheWithdrawalForAChange)
{
    world.addRegular(7, 4, "2002-09-04");
    world.addWithdrawal(7, "RT", "2002-12-11", "2002-12-20");
    FenReservation& b = board("btnRetraitsReg");
    prompts().dialog("FenRetrait", [](QDialog& d) {
        auto& f = static_cast<withdrawals::FenRetrait&>(d);
        // The stored "RT" chooses the temporary kind when the window opens, and that kind uses the
        // end date, 20 December.
        EXPECT_TRUE(f.optTemporaire->isChecked());
        EXPECT_EQ(f.lblDateDebut->text(), "Date début:");
        EXPECT_EQ(f.CDateFin->date(), day("2002-12-20"));
        f.optJournalier->click();
        f.CDateDebut->setValue(day("2002-12-25"));
        f.BOK->click();
    });
    b.ModifierReservation();
    const auto rows = world.select(R"(SELECT "TypeRetrait", "DateDebut", "DateFin" FROM "RetraitsReg")");
    EXPECT_EQ(rows.at(0, "TypeRetrait"), "RJ");
    EXPECT_EQ(rows.at(0, "DateDebut"), "2002-12-25");
    // Choosing the daily kind saves the new kind and start date and leaves the stored end date as
    // it was.
    EXPECT_EQ(rows.at(0, "DateFin"), "2002-12-20");
}

// Two regular rows selected open the group change in place of the single reservation's window.
// Both reservations have the same dates, so the window's starting dates do not depend on which one
// it reads.
TEST_F(BoardCommands, ModifyWithTwoRegularRowsOpensTheGroupChangeInModeZero)
{
    world.addRegular(7, 4, "2002-12-11", {{"DateFin", "2003-06-25"}});
    world.addRegular(8, 4, "2002-12-11", {{"DateFin", "2003-06-25"}});
    FenReservation& b = board("btnReguliers");
    select(b, "NoReservationReg", {7, 8});
    makeCurrent(b, "NoReservationReg", 7);
    prompts().dialog("FenModiReserv", [](QDialog& d) {
        auto& f = static_cast<withdrawals::FenModiReserv&>(d);
        EXPECT_EQ(f.ModeOperation, 0);
        // isHidden tells whether the frame itself was hidden, whatever the state of the windows
        // around it.
        EXPECT_FALSE(f.frmModiReg->isHidden());
        EXPECT_TRUE(f.frmModiOcc->isHidden());
        EXPECT_TRUE(f.frmStat->isHidden());
        EXPECT_EQ(f.dtpDateDebut->date(), day("2002-12-11"));
        EXPECT_EQ(f.dtpDateFin->value().toDate(), day("2003-06-25"));
        EXPECT_FALSE(f.cmbMotif->isEnabled());
        // The box marks the end date as one of the values to change; the empty value then means no
        // end date, not a date left alone.
        f.chkDateFin->setChecked(true);
        f.dtpDateFin->setValue(QVariant());   // no end date
        f.btnOk->click();
    });
    b.ModifierReservation();
    // Both reservations lose their end date, so the change reached the whole selection and not
    // just the current row.
    EXPECT_EQ(count(R"(SELECT COUNT(*) FROM "ReservationsUsagersRéguliers" WHERE "DateFin" IS NULL)"), 2);
}

TEST_F(BoardCommands, CtrlEInTheWithdrawalWindowsDatePickerOpensTheTelephoneList)
{
    world.addRegular(7, 4, "2002-09-04");
    world.addWithdrawal(7, "RJ", "2002-12-11");
    int telephones = 0;
    services::CallOuts::set(services::members::FenTelephones::Show, [&](int) { ++telephones; });
    FenReservation& b = board("btnRetraitsReg");
    prompts().dialog("FenRetrait", [&](QDialog& d) {
        auto& f = static_cast<withdrawals::FenRetrait&>(d);
        // Keyboard focus exists only in an active window, so the window is activated and the
        // events processed before the key is sent.
        d.activateWindow();
        QApplication::setActiveWindow(&d);
        f.CDateDebut->setFocus();
        QApplication::processEvents();
        // Ctrl+E also carries text, the control character 5, as a real key press does. An editor
        // that took it as typed text would keep it from the shortcut.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier, QStringLiteral("\x05"));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        EXPECT_EQ(telephones, 1);
        // The shortcut opens the telephone list over the withdrawal window and does not close it.
        EXPECT_TRUE(f.isVisible());
        // The window is modal, so ModifierReservation returns only after it is closed; Annuler
        // does so without saving.
        f.BAnnuler->click();
    });
    b.ModifierReservation();
}

TEST_F(BoardCommands, TabReachesTheWithdrawalKindsOnTheirCheckedOne)
{
    world.addRegular(7, 4, "2002-09-04");
    world.addWithdrawal(7, "RJ", "2002-12-11");
    FenReservation& b = board("btnRetraitsReg");
    prompts().dialog("FenRetrait", [&](QDialog& d) {
        auto& f = static_cast<withdrawals::FenRetrait&>(d);
        d.activateWindow();
        QApplication::setActiveWindow(&d);
        // Sends the key to whatever has the focus and returns what has it afterwards, so each
        // check reads as one step of the walk.
        auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = {}) {
            QTest::keyClick(QApplication::focusWidget(), k, mods);
            QApplication::processEvents();
            return QApplication::focusWidget();
        };
        // "Annulation" chosen: the frame is entered on its first kind.
        f.optAnnulation->click();
        f.optAnnulation->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(key(Qt::Key_Tab), f.optJournalier);
        // The kinds count as one stop: a single Tab leaves them for the start date, without
        // passing through the other kinds.
        EXPECT_EQ(key(Qt::Key_Tab), static_cast<QWidget*>(f.CDateDebut->editor()));
        EXPECT_EQ(key(Qt::Key_Tab, Qt::ShiftModifier), f.optJournalier);
        EXPECT_EQ(key(Qt::Key_Tab, Qt::ShiftModifier), f.optAnnulation);
        // Space chooses the kind, an arrow the next one; Tab and Shift+Tab come back to it.
        key(Qt::Key_Tab);
        key(Qt::Key_Space);
        EXPECT_TRUE(f.optJournalier->isChecked());
        // An arrow both moves to the next kind and checks it, so the stop that Tab comes back to
        // moves from the daily kind to the temporary one.
        EXPECT_EQ(key(Qt::Key_Down), f.optTemporaire);
        EXPECT_TRUE(f.optTemporaire->isChecked());
        EXPECT_EQ(key(Qt::Key_Tab, Qt::ShiftModifier), f.optAnnulation);
        EXPECT_EQ(key(Qt::Key_Tab), f.optTemporaire);
        f.BAnnuler->click();
    });
    b.ModifierReservation();
}

// Tab leaves the withdrawal's date pickers for OK and Annuler, then the kinds, and
// comes back round to the first date, with real keys under a window manager as offscreen.
TEST_F(BoardCommands, TheWithdrawalsTabWalkLeavesItsDatePickers)
{
    world.addRegular(7, 4, "2002-09-04");
    FenReservation& b = board("btnRepartition");
    select(b, "NoReservationReg", {7});
    makeCurrent(b, "TypeUsager", "Rég.");
    // Declared outside the handler, because the walk is recorded while the window is open and
    // compared after it has closed.
    std::string walked;
    prompts().dialog("FenRetrait", [&](QDialog& d) {
        auto& f = static_cast<withdrawals::FenRetrait&>(d);
        f.optTemporaire->click();   // both dates open to entry
        // The walk must come back to CDateDebut, where it began. A date picker that kept Tab for
        // itself would stop it at the first or second name.
        walked = testsupport::tabWalkFrom(*f.CDateDebut, {"CDateFin", "BOK", "BAnnuler", "OptionRetrait3", "OptionRetrait2", "CDateDebut"});
        f.BAnnuler->click();
    });
    b.RetraitReservation();
    EXPECT_EQ(walked, "CDateFin BOK BAnnuler OptionRetrait3 OptionRetrait2 CDateDebut");
}

TEST(BoardCommandsUnderX, TheWithdrawalsTabWalkLeavesItsDatePickers)
{
    // Runs the walk above again under X. The test is named in text, so renaming it means changing
    // this string as well.
    testsupport::expectPassesUnderX("BoardCommands.TheWithdrawalsTabWalkLeavesItsDatePickers");
}
