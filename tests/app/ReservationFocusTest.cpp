// Where the keyboard is once the reservation window, opened from the board, closes.
#include "support/FamilyWorld.h"

#include "app/Modules.h"
#include "board/FenReservation.h"
#include "platform/db/Clock.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DataGrid.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "reservation_entry/FenAddReserv.h"
#include "services/Forms.h"
#include "shell/FenetrePrincipale1.h"
#include "shell/MainWindowSettings.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

namespace {

using reservation_entry::FenAddReserv;
using services::Forms;
using testsupport::prompts;

// Each test follows the same path: boardOn puts the keyboard on a known row, keyOpens presses a
// key and works the window it opens, then keyboard and currentReservation tell where the operator
// ends up.
class ReservationFocus : public testsupport::Test, public families::World {
protected:
    testsupport::TempDir folder;

    void SetUp() override
    {
        // Today is fixed at 1 May 2024, so the dates the tests enter, 6 May and 20 June, always
        // lie ahead.
        db::Clock::set(QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
        modules::installModules();
        shell::setProgramFolder(folder.path());
        shell::setProgramEnd([] {});
        testsupport::logInWithEveryRight();
        exec("UPDATE Options SET DateDerniereMAJ = '2024-04-30', LayoutGrid = 0");
        // These codes are the ones saveNewReservation picks in the entry window, so the two have
        // to change together.
        insert("Motifs", {{"CodeMotif", "MED"}, {"Motif", "Médical"}});
        insert("Appareils", {{"CodesAppareils", "FR"}, {"Appareils", "Fauteuil roulant"}});
        insert("Etablissements", {{"CodeEtablissement", "HOP"}, {"Etablissement", "Hôpital"}});
        insert("ModesPaiement", {{"CodeModePaiement", "CO"}, {"ModePaiement", "Comptant"}, {"Montant", 3.5}});
        setUser({{"TypeAdmission", "AS"}, {"Accompagnement", "F"}});
        // Both reservations get the same details, so the tests tell their rows apart by number.
        for (int no : {57, 58})
            addRegular(no, 2, "2024-01-08", {{"Motif", "MED"}, {"Appareil", "FR"}, {"Etablissement", "HOP"},
                                              {"ModePaiement", "CO"}, {"TypeAcc", "F"}, {"TypeAdmission", "AS"}});
    }
    void TearDown() override
    {
        // Windows are unloaded while the fixed clock is still in force, and the clock is then
        // reset for the tests that follow.
        Forms::unloadAll();
        db::Clock::reset();
        testsupport::Test::TearDown();
    }

    // The board on view `mode`, the keyboard in its grid on the reservation numbered `no` in `key`.
    board::FenReservation& boardOn(int no, int mode = 4, const char* key = "NoReservationReg")
    {
        auto& main = Forms::load<shell::FenetrePrincipale1>();
        main.show();
        QApplication::setActiveWindow(&main);
        main.SetModeAffichage(mode);
        main.AfficheFenetreReservations();
        auto& b = *Forms::find<board::FenReservation>();
        // This is the grid's own recordset, not a copy, so the search moves its current row as it
        // goes. If no row has the number, it stops on the last one; a test that depends on the
        // starting row checks currentReservation itself.
        db::Recordset& rs = *b.GrilleVisuaRep->recordset();
        for (db::Bookmark bm : rs.bookmarks()) {
            rs.setBookmark(bm);
            if (rs.value(key).toLong() == no) {
                b.GrilleVisuaRep->setBookmark(bm);
                break;
            }
        }
        // The focus is given once the row is set, and the pending events are then handled so that
        // the next key finds the grid ready.
        b.GrilleVisuaRep->setFocus();
        QCoreApplication::processEvents();
        return b;
    }

    // A key in the board's grid opens the reservation window, which `drive` works.
    static void keyOpens(board::FenReservation& b, Qt::Key key, const std::function<void(FenAddReserv&)>& drive)
    {
        // Registered before the key is sent, because the window opens and closes within that key
        // press. That also keeps `drive`, held by reference, alive for as long as it is needed.
        prompts().dialog("FenAddReserv", [&](QDialog& d) {
            // Activating the window takes the keyboard away from the board, as on a real screen.
            // Without it the grid might simply have kept the focus, and the tests would prove
            // nothing about its return.
            QApplication::setActiveWindow(&d);
            QCoreApplication::processEvents();
            drive(static_cast<FenAddReserv&>(d));
        });
        // Sent to whatever has the focus rather than to the grid by name, so the key takes the
        // path an operator's key would.
        QTest::keyClick(QApplication::focusWidget(), key);
        QCoreApplication::processEvents();
        // A reply still waiting means that the key did not open the window.
        EXPECT_EQ(prompts().pending(), 0);
        (void)b;
    }

    // Step 1 on user 00001, the dates `dates` sets, one leg filled, OK: the window closes.
    static void saveNewReservation(FenAddReserv& w, const std::function<void()>& dates)
    {
        w.CCreer1Matricule->setText("00001");
        w.BCreer1OK->click();
        // Lets the window finish what the first OK started before the dates are filled in.
        QCoreApplication::processEvents();
        // The dates are the only part that differs between a regular and an occasional
        // reservation, so the caller supplies them.
        dates();
        w.CCreer3AdrDestination->setBoundText("2");
        w.CCreer3Motif->setBoundText("MED");
        w.CCreer3Appareil->setBoundText("FR");
        w.CCreer3Etablissement->setBoundText("HOP");
        w.CCreer3PaiementUsager->setBoundText("CO");
        w.BCreer4Ok->click();
        // A window that refused the reservation would still be open, so the failure shows here and
        // not later as a puzzling focus error.
        EXPECT_FALSE(w.isVisible());
    }

    // The control of the main window that has the keyboard, or gets it when the window is active again.
    static QWidget* keyboard(board::FenReservation& b) { return b.window()->focusWidget(); }

    // Reads the recordset's current row, which is not the same thing as the row highlighted in the
    // grid; the occasional test compares the two.
    static long currentReservation(board::FenReservation& b, const char* key = "NoReservationReg")
    {
        return b.GrilleVisuaRep->recordset()->value(key).toLong();
    }
};

} // namespace

// A change saved from F3 gives the keyboard back to the board's grid, on the changed row.
TEST_F(ReservationFocus, AfterASavedChangeTheKeyboardIsInTheBoardsGridOnTheRow)
{
    board::FenReservation& b = boardOn(58);
    ASSERT_EQ(currentReservation(b), 58);
    keyOpens(b, Qt::Key_F3, [](FenAddReserv& w) {
        w.OCreer2Duree[2]->setChecked(true);   // Immédiate
        w.BCreer4Ok->click();
        EXPECT_FALSE(w.isVisible());
    });
    // The message allows for no focused widget at all, in which case it prints "none".
    EXPECT_EQ(keyboard(b), b.GrilleVisuaRep) << (keyboard(b) ? keyboard(b)->objectName().toStdString() : "none");
    EXPECT_EQ(currentReservation(b), 58);
}

// A new reservation saved from F2 gives it back on the new row.
TEST_F(ReservationFocus, AfterANewReservationTheKeyboardIsInTheBoardsGridOnTheNewRow)
{
    // Starting on 57 rather than 58 matters: if nothing were saved, the highest number would still
    // be 58, and a board left on 57 would fail the last check.
    board::FenReservation& b = boardOn(57);
    keyOpens(b, Qt::Key_F2, [](FenAddReserv& w) {
        saveNewReservation(w, [&] {
            w.CCreer2DateDebut[0]->setValue(QDate(2024, 5, 6));
            w.OCreer2Jour[3]->setChecked(true);
        });
    });
    EXPECT_EQ(keyboard(b), b.GrilleVisuaRep) << (keyboard(b) ? keyboard(b)->objectName().toStdString() : "none");
    EXPECT_EQ(currentReservation(b), scalar("SELECT max(NoReservationReg) FROM ReservationsUsagersRéguliers").toLong());
}

// A new occasional reservation on a day far from the row the board showed, among many rows:
// the grid shows the new row highlighted, and the arrows move from it at once.
TEST_F(ReservationFocus, AfterANewOccasionalReservationTheArrowsMoveFromTheNewRow)
{
    // Integer division puts about four rows on each day: 1 to 3 fall on 1 May, 4 to 7 on 2 May,
    // and 120 on 31 May, 30 days later.
    for (int no = 1; no <= 120; ++no)
        addOccasional(no, QDate(2024, 5, 1).addDays(no / 4).toString(Qt::ISODate));
    board::FenReservation& b = boardOn(2, 7, "NoReservationOcc");
    ASSERT_EQ(currentReservation(b, "NoReservationOcc"), 2);
    keyOpens(b, Qt::Key_F2, [](FenAddReserv& w) {
        // 20 June is twenty days after the last row above, and far from row 2, which is on 1 May.
        saveNewReservation(w, [&] { w.CCreer2DateReservation[0]->setValue(QDate(2024, 6, 20)); });
    });
    const long created = scalar("SELECT max(NoReservationOcc) FROM ReservationsUsagersOccasionnels").toLong();
    // One more than the 120 rows added, which shows that the window created a row and that its
    // number follows on.
    ASSERT_EQ(created, 121);
    grid::DataGrid& g = *b.GrilleVisuaRep;
    EXPECT_EQ(keyboard(b), &g) << (keyboard(b) ? keyboard(b)->objectName().toStdString() : "none");
    EXPECT_EQ(currentReservation(b, "NoReservationOcc"), created);
    // The recordset can be on the new row while the grid still highlights another, so the
    // highlighted index is checked by itself. It must match the current row, and its whole
    // rectangle must lie within the visible part.
    const QModelIndex shown = g.currentIndex();
    ASSERT_TRUE(shown.isValid());
    EXPECT_EQ(shown.row(), g.currentRowIndex());
    EXPECT_TRUE(g.viewport()->rect().contains(g.visualRect(shown))) << "the new row is scrolled out of sight";
    const long before = currentReservation(b, "NoReservationOcc");
    // The arrows start from the highlighted cell. Had it stayed on reservation 2, Up then Down
    // would end near there and not back on 121.
    QTest::keyClick(keyboard(b), Qt::Key_Up);
    QCoreApplication::processEvents();
    EXPECT_NE(currentReservation(b, "NoReservationOcc"), before) << "Up moved nothing";
    QTest::keyClick(keyboard(b), Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(currentReservation(b, "NoReservationOcc"), before) << "Down did not come back";
}

// Runs the fixture's test of the same name again under X. The string is the suite and test name
// joined by a dot, so renaming either one means changing it here as well.
TEST(ReservationFocusUnderX, AfterASavedChangeTheKeyboardIsInTheBoardsGridOnTheRow)
{
    testsupport::expectPassesUnderX("ReservationFocus.AfterASavedChangeTheKeyboardIsInTheBoardsGridOnTheRow");
}

TEST(ReservationFocusUnderX, AfterANewReservationTheKeyboardIsInTheBoardsGridOnTheNewRow)
{
    testsupport::expectPassesUnderX("ReservationFocus.AfterANewReservationTheKeyboardIsInTheBoardsGridOnTheNewRow");
}

// Beyond the focus, this case also depends on the scroll position and on the arrow keys under X.
TEST(ReservationFocusUnderX, AfterANewOccasionalReservationTheArrowsMoveFromTheNewRow)
{
    testsupport::expectPassesUnderX("ReservationFocus.AfterANewOccasionalReservationTheArrowsMoveFromTheNewRow");
}
