// The complementary statistics window on a day of trips made: its start from
// the board's row, new and saved keys, the kilometre checks and the pending-change question.
#include "trips/FenStatsCompl.h"

#include "support/TestDatabase.h"
#include "support/TestSupport.h"
#include "data/VelmoranData.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/TimePicker.h"
#include "platform/db/Recordset.h"
#include "services/CallOuts.h"
#include "support/StandInBoard.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using testsupport::prompts;
using trips::FenStatsCompl;
using ui::Answer;

namespace {

// Fixture for the statistics window. The tests build the window themselves after boardShows has
// opened the day's trips, because the window takes its first key (date, route and establishment)
// from that row.
class StatsCompl : public testsupport::Test {
protected:
    void SetUp() override
    {
        db.insert("MoyenTransports", {{"CodesMoyenTransport", "MB"}, {"MoyenTransport", "Minibus"}});
        db.insert("MoyenTransports", {{"CodesMoyenTransport", "TX"}, {"MoyenTransport", "Taxi"}});
        // Each route has its own vehicle, so the vehicle proposed tells which route the window
        // started from.
        db.insert("Routes", {{"NuméroRoute", "01"}, {"NomRoute", "Nord"}, {"Véhicule", "MB"}});
        db.insert("Routes", {{"NuméroRoute", "02"}, {"NomRoute", "Sud"}, {"Véhicule", "TX"}});
        db.insert("Etablissements", {{"CodeEtablissement", "E1"}, {"Etablissement", "Hôpital"}});
        db.insert("Etablissements", {{"CodeEtablissement", "E2"}, {"Etablissement", "École"}});
        services::CallOuts::clear();
        board.date->setValue(QDate(2002, 12, 9));
    }
    testsupport::StandInBoard board;   // its date box on the 9th
    // The board's trips-made view on the 9th, on its first row.
    void boardShows(const QVariantMap& trip)
    {
        // Values given by the test replace the defaults of the same name. A test that leaves Route
        // out gets a trip with no route.
        QVariantMap row{{"DateTransport", "2002-12-09"}, {"Matricule", "00001"}};
        row.insert(trip);
        db.insert("TransportsEffectués", row);
        auto& data = data::VelmoranData::instance();
        data.Commands("QueryTranspEff").setParameter(0, db::Value(QDate(2002, 12, 9)));
        data.openQuery("QueryTranspEff").moveFirst();
    }
    // The box's text replaced as a paste does: one change.
    static void type(QLineEdit* box, const QString& text)
    {
        // insert replaces the selection. Without selectAll the new text would join the 0 already
        // in the box.
        box->selectAll();
        box->insert(text);
    }
    // Rows come in the order they were added, so row 0 stays the first key saved.
    testsupport::Rows stats() { return db.select("SELECT * FROM \"StatsComplementaires\" ORDER BY rowid"); }

    testsupport::TestDatabase db;
};

TEST_F(StatsCompl, StartsOnTheBoardRowWithTheRouteVehicleAndFermerAloneSavesNothing)
{
    boardShows({{"Route", "02"}, {"Etablissement", "E2"}});
    FenStatsCompl f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "Ajustement des statistiques complémentaires");
    EXPECT_EQ(f.dtpDateStats->date(), QDate(2002, 12, 9));
    EXPECT_EQ(f.cmbRoute->boundText(), "02");
    EXPECT_EQ(f.cmbEtablissement->boundText(), "E2");
    EXPECT_EQ(f.txtNbKilo->text(), "0");
    EXPECT_EQ(f.txtNbKiloHorsTerr->text(), "0");
    EXPECT_EQ(f.dtpTotalHeure->time(), QTime(0, 0));
    EXPECT_EQ(f.cmbVehicule->boundText(), "TX") << "a new key proposes the route's vehicle";
    EXPECT_FALSE(f.btnAppliquer->isEnabled());
    // The default button follows the state of the entries: Fermer while nothing is pending,
    // Appliquer once something was changed, as the saving test below shows.
    EXPECT_TRUE(f.btnFermer->isDefault());

    f.btnFermer->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(stats().count(), 0) << "nothing was changed, so no row of zeros";
}

TEST_F(StatsCompl, ATripWithoutRouteTakesTheFirstRouteAndADayWithoutTripClosesAtOnce)
{
    {
        FenStatsCompl f;
        // Queued before show, because the message belongs to the opening of the window.
        prompts().answer(Answer::Ok, "Aucun transport effectué pour cette date.");
        f.show();
        // Gives the event loop a turn, so a close posted during the opening is carried out before
        // the window is checked.
        QTest::qWait(0);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(prompts().asked().last().title, "MAJ des statistiques complémentaires impossible.");
    }
    // Added only once the first window is gone, since that one needed a day without trips. With no
    // route on the trip the window starts on 01, and so on vehicle MB.
    boardShows({{"Etablissement", "E1"}});
    FenStatsCompl f;
    f.show();
    EXPECT_EQ(f.cmbRoute->boundText(), "01");
    EXPECT_EQ(f.cmbVehicule->boundText(), "MB");
}

TEST_F(StatsCompl, AppliquerAddsTheKeyRowThenChangesItAndAnEmptiedDriverKeepsTheStoredOne)
{
    boardShows({{"Route", "01"}, {"Etablissement", "E1"}});
    FenStatsCompl f;
    f.show();
    type(f.txtNbKilo, "40000");   // a long count: more than a 16-bit number
    type(f.txtNbKiloHorsTerr, "30");
    QTest::keyClicks(f.txtNomChauffeur, "Gagnon");
    f.dtpTotalHeure->setValue(QTime(7, 30));
    EXPECT_TRUE(f.btnAppliquer->isEnabled());
    EXPECT_TRUE(f.btnAppliquer->isDefault());
    f.btnAppliquer->click();
    // The button goes grey again after a save: nothing is pending any more.
    EXPECT_FALSE(f.btnAppliquer->isEnabled());
    auto rows = stats();
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.at(0, "DateStats"), "2002-12-09");
    EXPECT_EQ(rows.at(0, "Route"), "01");
    EXPECT_EQ(rows.at(0, "Etablissement"), "E1");
    EXPECT_EQ(rows.at(0, "NbKilo"), 40000);
    EXPECT_EQ(rows.at(0, "NbKiloHorsTerr"), 30);
    EXPECT_EQ(rows.at(0, "TotalHeureService"), "07:30:00");
    EXPECT_EQ(rows.at(0, "NomChauffeur"), "Gagnon");
    EXPECT_EQ(rows.at(0, "NoVehicule"), "MB");

    // This second change is saved by Fermer, with no question asked; no answer is queued for one.
    type(f.txtNbKilo, "120");
    f.txtNomChauffeur->clear();
    f.btnFermer->click();
    rows = stats();
    ASSERT_EQ(rows.count(), 1) << "the key's row is changed, not added again";
    EXPECT_EQ(rows.at(0, "NbKilo"), 120);
    EXPECT_EQ(rows.at(0, "NomChauffeur"), "Gagnon");

    // A new window on the same key finds the saved row and shows 120, Gagnon and 7:30 in place of
    // the zeros of a new key.
    FenStatsCompl again;
    again.show();
    EXPECT_EQ(again.txtNbKilo->text(), "120");
    EXPECT_EQ(again.txtNomChauffeur->text(), "Gagnon");
    EXPECT_EQ(again.dtpTotalHeure->time(), QTime(7, 30));
}

TEST_F(StatsCompl, KilometreChecks)
{
    boardShows({{"Route", "01"}, {"Etablissement", "E1"}});
    FenStatsCompl f;
    f.show();
    // Letters, a sign, a decimal point and a number above 2147483647 are refused as typed, each
    // with its own message, and the box goes back to 0. 40000 passes in the test above.
    for (const char* bad : {"abc", "-5", "12.5", "3000000000"}) {
        prompts().answer(Answer::Ok, "La valeur rentrée doit être un nombre.");
        type(f.txtNbKilo, bad);
        EXPECT_EQ(f.txtNbKilo->text(), "0") << bad;
    }

    // Outside kilometres may not exceed the total: 101 against 100 is refused, 100 against 100 is
    // saved. The check runs when saving, not when typing, so both entries go in without a message.
    type(f.txtNbKilo, "100");
    type(f.txtNbKiloHorsTerr, "101");
    prompts().answer(Answer::Ok, "Le KM total ne peut etre plus petit que le KM hors territoire.");
    f.btnFermer->click();
    EXPECT_TRUE(f.isVisible()) << "a refused check keeps the window and its entries";
    EXPECT_EQ(f.txtNbKiloHorsTerr->text(), "101");
    EXPECT_TRUE(f.btnAppliquer->isEnabled());
    EXPECT_EQ(stats().count(), 0);

    f.txtNbKiloHorsTerr->clear();
    prompts().answer(Answer::Ok, "Le KM total ne peut etre plus petit que le KM hors territoire.");
    f.btnAppliquer->click();
    EXPECT_EQ(stats().count(), 0) << "an empty box is refused too";

    type(f.txtNbKiloHorsTerr, "100");
    f.btnAppliquer->click();
    EXPECT_EQ(stats().count(), 1) << "equal counts are accepted";
}

TEST_F(StatsCompl, PendingChangesAreAskedAboutWhenTheKeyIsEntered)
{
    boardShows({{"Route", "01"}, {"Etablissement", "E1"}});
    FenStatsCompl f;
    f.show();
    f.activateWindow();
    type(f.txtNbKilo, "50");
    prompts().answer(Answer::Yes, "Les modifications n'ont pas été sauvegardé.  Voulez-vous les enregistrer?");
    // The signal is emitted by hand in place of a real focus change. The question comes on
    // entering a key control, before the key changes, which is why Yes can still save the 50
    // kilometres under route 01.
    emit f.cmbRoute->gotFocus();
    f.cmbRoute->setBoundText("02");
    EXPECT_EQ(stats().count(), 1);
    EXPECT_EQ(stats().at(0, "Route"), "01") << "saved under the old key";
    EXPECT_EQ(f.txtNbKilo->text(), "0") << "the new key's row is shown";

    type(f.txtNbKilo, "70");
    // No saves nothing but does not clear the box either. The 70 goes only when route 01 is chosen
    // and its stored 50 is loaded, and no row is added for route 02.
    prompts().answer(Answer::No);
    emit f.dtpDateStats->gotFocus();
    EXPECT_EQ(f.txtNbKilo->text(), "70") << "No keeps the values until the key changes";
    f.cmbRoute->setBoundText("01");
    EXPECT_EQ(f.txtNbKilo->text(), "50");
    EXPECT_EQ(stats().count(), 1);
}

// Tab leaves each of the date and time pickers for the next control, round the window
// and back to the date, with real keys under a window manager as offscreen.
TEST_F(StatsCompl, TabGoesThroughThePickersAndRoundTheWindow)
{
    boardShows({{"Route", "01"}, {"Etablissement", "E1"}});
    FenStatsCompl f;
    f.show();
    // The walk starts on the date and the list ends with it, so it makes one full round.
    // btnAppliquer is absent because it is disabled while nothing is pending, and Tab skips
    // disabled controls.
    const QStringList stops = {"cmbEtablissement", "cmbRoute", "txtNbKilo", "txtNbKiloHorsTerr", "dtpHeureDebut",
                               "dtpHeureFin", "dtpTotalHeure", "cmbVehicule", "txtNomChauffeur", "btnFermer",
                               "btnAnnuler", "dtpDateStats"};
    // Compared as one text, so a failure prints the order actually walked.
    EXPECT_EQ(testsupport::tabWalkFrom(*f.dtpDateStats, stops), stops.join(u' ').toStdString());
}

TEST(StatsComplUnderX, TabGoesThroughThePickersAndRoundTheWindow)
{
    // The test is named by a string: if it is renamed above, the name here must follow, as the
    // compiler will not notice.
    testsupport::expectPassesUnderX("StatsCompl.TabGoesThroughThePickersAndRoundTheWindow");
}

} // namespace
