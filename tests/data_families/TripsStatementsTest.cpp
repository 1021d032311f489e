// The trips-made update statements, one rule at a time, checking the rows written.
#include "support/FamilyWorld.h"

#include "platform/db/Clock.h"

#include <QDate>
#include <gtest/gtest.h>

using families::World;

namespace {

// A Monday, so it matches reservations made for weekday 2.
const QVariantMap day{{"TmpDateTransport", "2002-12-09"}};

// The order matters to the tests, which read the trips by Notransport: regular legs come first,
// then changed ones, then occasional ones.
void insertTrips(World& w)
{
    w.run("AjoutTransportsEffectues_Reg", day);
    w.run("AjoutTransportsEffectues_ModiReg", day);
    w.run("AjoutTransportsEffectues_Occ", day);
}

TEST(TripsInserts, WriteEachLegOfTheDayInRouteRunAndTimeOrder)
{
    db::Clock::set(QDateTime(QDate(2002, 12, 10), QTime(9, 0)));   // the day after the trips
    World w;
    // The expected order, 3, 2, 1, is the reverse of the order of creation, so neither insertion
    // nor reservation number can produce it by chance. SQLite sorts nulls first, which puts the
    // leg without a route ahead.
    w.addRegular(1, 2, "2002-12-02", {{"HeureRepartition", "08:00:00"}});
    w.addRegular(2, 2, "2002-12-02", {{"HeureRepartition", "07:00:00"}});
    w.addRegular(3, 2, "2002-12-02", {{"Route", QVariant()}, {"Course", QVariant()}});
    w.addRegular(4, 3, "2002-12-02");   // a Tuesday: not due
    insertTrips(w);
    const auto trips = w.select("SELECT * FROM \"TransportsEffectués\" ORDER BY \"Notransport\"");
    ASSERT_EQ(trips.count(), 3);
    EXPECT_EQ(trips.column("NoReservationReg"), (QVariantList{3, 2, 1})) << "no route first, then by time";

    const int r = 2;   // reservation 1
    EXPECT_EQ(trips.at(r, "DateTransport"), "2002-12-09");
    EXPECT_EQ(trips.at(r, "Matricule"), "00001");
    // With no visitor given, the user's own name is written.
    EXPECT_EQ(trips.at(r, "NomVisiteur"), "Tremblay, Marie");
    // The apartment, 3, is kept here, unlike in the reservation lists.
    EXPECT_EQ(trips.at(r, "AdresseDepart"), "12 Rue des Pins 3, MTL");
    EXPECT_EQ(trips.at(r, "MunicipaliteDepart"), "MTL");
    EXPECT_EQ(trips.at(r, "MunicipaliteArrivee"), "LAV");
    // The flag follows the municipality of each end: 0 for MTL, 1 for LAV.
    EXPECT_EQ(trips.at(r, "HorsTerrDepart"), 0);
    EXPECT_EQ(trips.at(r, "HorsTerrArrivee"), 1);
    EXPECT_EQ(trips.at(r, "MunicipaliteUsager"), "MTL");
    EXPECT_EQ(trips.at(r, "DateFinAcc"), "2003-06-30");
    EXPECT_EQ(trips.at(r, "TypeTransport"), "T") << "the user's means of transport until MAJMoyenTransport";
    EXPECT_EQ(trips.at(r, "Route"), "01");
    EXPECT_EQ(trips.at(r, "Embarquement"), 1);
    EXPECT_EQ(trips.at(r, "Montant"), 3.25);
    EXPECT_EQ(trips.at(r, "Operateur"), "OPR");
    EXPECT_EQ(trips.at(r, "CodeImpossibilite"), "");
    EXPECT_EQ(trips.at(r, "NombreUsager"), 1);
    // The date of the fixed clock, not that of the trip.
    EXPECT_EQ(trips.at(r, "DateMAJ"), "2002-12-10");
    EXPECT_TRUE(trips.at(r, "SecteurDepart").isNull());

    // The count is 3 because the leg without a route is updated too: its T is replaced by null.
    EXPECT_EQ(w.run("MAJMoyenTransport", day), 3);
    EXPECT_EQ(w.select("SELECT \"TypeTransport\" FROM \"TransportsEffectués\" ORDER BY \"Notransport\"")
                  .column("TypeTransport"),
              (QVariantList{QVariant(), "MB", "MB"}))
        << "the route's vehicle; no route, no means of transport";
}

TEST(TripsInserts, DispatchChangesAndOccasionalLegs)
{
    World w;
    w.addRegular(1, 2, "2002-12-02");
    // The dispatch row exists but its route is null. That null must win over the reservation's
    // route, so falling back on empty values would be wrong here.
    w.insert("RépartitionRéguliers", {{"NoReservationReg", 1}, {"DateTransport", "2002-12-09"},
                                      {"Route", QVariant()}, {"CodeImpossibilite", "ABS"}});
    w.addRegular(2, 2, "2002-12-02");
    w.addChange(2, "MT", "2002-12-09", {{"Matricule", "ARRET"}, {"#Accompagnteurs", 2}});
    w.addOccasional(5, "2002-12-09", {{"Matricule", "VISIT"}, {"NomVisiteur", "Jean Visiteur"}});
    insertTrips(w);
    w.run("MAJMoyenTransport", day);
    const auto trips = w.select("SELECT * FROM \"TransportsEffectués\" ORDER BY \"Notransport\"");
    // Reservation 2 gives one trip, from its change. A fourth row would mean that the regular
    // insert had written the leg as well.
    ASSERT_EQ(trips.count(), 3);
    EXPECT_TRUE(trips.at(0, "Route").isNull()) << "the dispatch row's empty route";
    EXPECT_TRUE(trips.at(0, "TypeTransport").isNull());
    EXPECT_EQ(trips.at(0, "CodeImpossibilite"), "ABS");
    EXPECT_EQ(trips.at(1, "Matricule"), "ARRET");
    EXPECT_EQ(trips.at(1, "NombreUsager"), 0) << "a stop carries nobody";
    EXPECT_EQ(trips.at(1, "NombreAcc"), 2) << "but keeps its escorts";
    EXPECT_EQ(trips.at(1, "NoReservationReg"), 2);
    // The run comes from the change; a reservation made by addRegular has A01.
    EXPECT_EQ(trips.at(1, "Course"), "B01");
    EXPECT_EQ(trips.at(2, "NomVisiteur"), "Jean Visiteur");
    EXPECT_TRUE(trips.at(2, "NoReservationReg").isNull());
}

TEST(TripsInserts, KeepTheAddressTextsOfTheDispatchView)
{
    World w;
    w.addRegular(1, 2, "2002-12-02");
    w.addRegular(2, 2, "2002-12-02", {{"Route", "02"}});
    w.addChange(2, "MT", "2002-12-09", {{"Route", "02"}});
    w.addOccasional(5, "2002-12-09", {{"Route", "03"}, {"NoAdresseDepart", 2}, {"NoAdresseArrivee", 1}});
    // The move takes effect on 2002-12-05, before the trip, so address 1 must read as the new home
    // on 2002-12-09.
    w.insert("Demenagements", {{"Matricule", "00001"}, {"NoAdresse", 1}, {"NoRue", "7"}, {"Rue", "Rue Neuve"},
                               {"Municipalite", "LAV"}, {"DateEntreeVigueur", "2002-12-05"}});
    const auto shown = w.query("QueryReservationDate", day);
    insertTrips(w);
    const auto trips = w.select("SELECT * FROM \"TransportsEffectués\" ORDER BY \"Notransport\"");
    ASSERT_EQ(trips.count(), 3);
    // Fixes the view's order, regular, occasional, change, on which the index mapping below rests.
    ASSERT_EQ(shown.column("TypeUsager"), (QVariantList{"Rég.", "Occ", "Reg-M"}));
    for (const int t : {0, 1, 2}) {   // the inserts run regular, change, then occasional
        // Trip 1, the change, is row 2 of the view, and trip 2, the occasional one, is row 1.
        const int s = QList<int>{0, 2, 1}[t];
        EXPECT_EQ(trips.at(t, "AdresseDepart"), shown.at(s, "AdresseDepart")) << t;
        EXPECT_EQ(trips.at(t, "AdresseArrivee"), shown.at(s, "AdresseArrivee")) << t;
    }
    // The space before the comma is the one that parts street and apartment; it stays when there
    // is no apartment.
    EXPECT_EQ(trips.at(2, "AdresseArrivee"), "7 Rue Neuve , LAV") << "an occasional trip home after the move";
}

TEST(Cancellations, CountedOncePerRowOnTheDayAndOnTheUsers)
{
    World w;
    // A null count has to be taken as 0, or adding to it would stay null.
    w.setUser({{"Annulations", QVariant()}});
    w.insert("Usagers", {{"Matricule", "00002"}, {"Annulations", 4}});
    // Two equal rows for one user on one day: each must count, so 00001 ends at 2.
    w.insert("AnnulationsOcc", {{"DateAnnulation", "2002-12-09"}, {"Matricule", "00001"}});
    w.insert("AnnulationsOcc", {{"DateAnnulation", "2002-12-09"}, {"Matricule", "00001"}});
    w.insert("AnnulationsOcc", {{"DateAnnulation", "2002-12-10"}, {"Matricule", "00002"}});
    w.addRegular(1, 2, "2002-12-02", {{"Matricule", "00002"}});
    w.addWithdrawal(1, "A", "2002-12-09");
    // An RJ is not a cancellation. On this day just the A adds to the total and to user 00002, who
    // goes from 4 to 5; the occasional row of 2002-12-10 is left out.
    w.addWithdrawal(1, "RJ", "2002-12-09");

    const QVariantMap d{{"DateTransport", "2002-12-09"}};
    w.run("MAJAnnulations", d);
    // A day without cancellations still gets its row, with 0.
    w.run("MAJAnnulations", {{"DateTransport", "2002-12-11"}});
    w.run("MAJAnnulationsUsagersOcc", d);
    w.run("MAJAnnulationsUsagersReg", d);

    const auto stats = w.select("SELECT * FROM \"StatAnnulations\" ORDER BY \"DateAnnulation\"");
    EXPECT_EQ(stats.column("NombreAnnulations"), (QVariantList{3, 0})) << "2 occasional + 1 regular; none";
    EXPECT_EQ(w.select("SELECT \"Annulations\" FROM \"Usagers\" WHERE \"Matricule\" IN ('00001', '00002') "
                       "ORDER BY \"Matricule\"").column("Annulations"),
              (QVariantList{2, 5}));
    // Both bounds are included. The query reads the daily totals: one row for 2002-12-09 despite
    // three cancellations, and none for 2002-12-10, whose total was not run.
    EXPECT_EQ(w.query("QueryAnnulations", {{"TmpDateDebut", "2002-12-09"}, {"TmpDateFin", "2002-12-09"}}).count(), 1);
    EXPECT_EQ(w.query("QueryAnnulations", {{"TmpDateDebut", "2002-12-10"}, {"TmpDateFin", "2002-12-10"}}).count(), 0);
}

TEST(Withdrawals, PermanentOnesRemoveTheirReservationThenThemselves)
{
    World w;
    w.addRegular(1, 2, "2002-12-02");
    w.addRegular(2, 2, "2002-12-02");
    w.addRegular(3, 2, "2002-12-02");
    // Due on the date itself, so reservation 1 goes. The RP of reservation 2 is one day later and
    // must wait.
    w.addWithdrawal(1, "RP", "2002-12-09");
    w.addWithdrawal(2, "RP", "2002-12-10");
    w.addWithdrawal(3, "RJ", "2002-12-09");
    w.addWithdrawal(3, "RJ", "2002-12-10");
    // The two RT rows start on the same day and differ in their end alone, so the purge has to
    // judge them by end date.
    w.addWithdrawal(3, "RT", "2002-12-01", "2002-12-09");
    w.addWithdrawal(3, "RT", "2002-12-01", "2002-12-10");
    w.addWithdrawal(3, "A", "2002-12-09");

    EXPECT_EQ(w.run("MAJRetraitsReg", {{"TmpDate", "2002-12-09"}}), 1);
    EXPECT_EQ(w.select("SELECT \"NoReservationReg\" FROM \"ReservationsUsagersRéguliers\" ORDER BY 1")
                  .column("NoReservationReg"),
              (QVariantList{2, 3}));
    // Runs after the permanent withdrawals are applied: purging the RP of 2002-12-09 first would
    // leave reservation 1 in place.
    w.run("SupprOldRetraitsReg", {{"TmpDate", "2002-12-10"}});
    w.run("SupprOldAnnulationsReg", {{"TmpDate", "2002-12-10"}});
    const auto left = w.select("SELECT \"NoReservation\" || ' ' || \"TypeRetrait\" || ' ' || \"DateDebut\" AS r "
                               "FROM \"RetraitsReg\" ORDER BY \"NoRetrait\"");
    EXPECT_EQ(left.column("r"), (QVariantList{"2 RP 2002-12-10", "3 RJ 2002-12-10", "3 RT 2002-12-01"}));
}

TEST(PermanentChanges, FoldedIntoTheReservationWhichKeepsItsDispatch)
{
    World w;
    w.addRegular(1, 2, "2002-12-02", {{"Intervalle", 1}, {"NomVisiteur", "Garde"}});
    w.insert("Adresses", {{"NoAdresse", 3}, {"TypeAdresse", "P"}, {"NoRue", "1"}});
    // Four changes to choose from: on 2002-12-09 the two MP rows OLD and MED are due, FUT is a
    // week away and TMP is of type MT. The later of the two due must win whole, so Intervalle
    // becomes 2 and not 3.
    w.addChange(1, "MP", "2002-12-02", {{"NoAdresseArrivee", 2}, {"Intervalle", 3}, {"Motif", "OLD"}});
    w.addChange(1, "MP", "2002-12-09", {{"NoAdresseArrivee", 3}, {"Intervalle", 2}, {"DateDebut", "2002-12-09"},
                                       {"DateFin", "2003-01-31"}, {"Motif", "MED"}, {"Route", "09"},
                                       {"HeureRepartition", "11:00:00"}, {"NomVisiteur", "Autre"}});
    w.addChange(1, "MP", "2002-12-16", {{"Motif", "FUT"}});
    w.addChange(1, "MT", "2002-12-09", {{"Motif", "TMP"}});

    EXPECT_EQ(w.run("MAJModiReg", {{"TmpDate", "2002-12-09"}}), 1);
    const auto r = w.select("SELECT * FROM \"ReservationsUsagersRéguliers\"");
    EXPECT_EQ(r.at(0, "Motif"), "MED") << "the latest permanent change due";
    EXPECT_EQ(r.at(0, "Intervalle"), 2);
    EXPECT_EQ(r.at(0, "NoAdresseArrivee"), 3);
    EXPECT_EQ(r.at(0, "DateDebut"), "2002-12-09");
    EXPECT_EQ(r.at(0, "DateFin"), "2003-01-31");
    // Route, run, dispatch time and visitor's name stay the reservation's own, although the change
    // holds 09, 11:00:00 and Autre.
    EXPECT_EQ(r.at(0, "Route"), "01");
    EXPECT_EQ(r.at(0, "Course"), "A01");
    EXPECT_EQ(r.at(0, "HeureRepartition"), "08:00:00");
    EXPECT_EQ(r.at(0, "NomVisiteur"), "Garde");

    // The purge goes by date and not by type, so the MT row leaves too. It must follow the
    // folding, or MED would be lost before being applied.
    w.run("SupprOldModificationsReg", {{"TmpDate", "2002-12-10"}});
    EXPECT_EQ(w.select("SELECT \"Motif\" FROM \"ModificationsReg\"").column("Motif"), (QVariantList{"FUT"}));
}

TEST(ClosedFiles, LoseEveryRegularReservationButKeepOccasionalOnes)
{
    World w;
    // The end date lies years ahead, so the state of the file alone can explain the deletion.
    w.addRegular(1, 2, "2002-12-02", {{"DateFin", "2009-12-31"}});
    w.addOccasional(5, "2009-12-09");
    w.insert("Usagers", {{"Matricule", "00002"}, {"EtatDossier", "A"}});
    w.addRegular(2, 2, "2002-12-02", {{"Matricule", "00002"}});
    // Lower case on purpose of the check: f must close a file just as F does.
    w.setUser({{"EtatDossier", "f"}});
    EXPECT_EQ(w.run("SupprRegFermés"), 1);
    EXPECT_EQ(w.select("SELECT \"NoReservationReg\" FROM \"ReservationsUsagersRéguliers\"").column("NoReservationReg"),
              (QVariantList{2}));
    EXPECT_EQ(w.select("SELECT * FROM \"ReservationsUsagersOccasionnels\"").count(), 1);
}

// Each purge removes the rows dated before its date and keeps that date's.
struct PurgeCase {
    // Also used as the test's name, so it must be unique and hold nothing but ASCII letters,
    // digits and underscores.
    const char* command;
    const char* table;
    const char* dateColumn;
};

class Purges : public ::testing::TestWithParam<PurgeCase> {};

TEST_P(Purges, RemoveOnlyWhatIsBeforeTheDate)
{
    World w;
    const auto& c = GetParam();
    // Two days before the limit and the limit itself: a purge that included its date would empty
    // the table.
    for (const char* d : {"2002-12-08", "2002-12-09", "2002-12-10"})
        w.insert(c.table, {{c.dateColumn, d}});
    w.run(c.command, {{"TmpDate", "2002-12-10"}});
    EXPECT_EQ(w.select(QString("SELECT \"%1\" FROM \"%2\"").arg(c.dateColumn, c.table)).column(c.dateColumn),
              (QVariantList{"2002-12-10"}));
}

INSTANTIATE_TEST_SUITE_P(TripsUpdate, Purges,
                         ::testing::Values(PurgeCase{"SupprOldOccasionnel", "ReservationsUsagersOccasionnels", "DateTransport"},
                                           PurgeCase{"SupprOldRepartition", "RépartitionRéguliers", "DateTransport"},
                                           PurgeCase{"SupprOldAnnulationsOcc", "AnnulationsOcc", "DateAnnulation"},
                                           PurgeCase{"SupprOldModificationsReg", "ModificationsReg", "DateModification"}),
                         [](const auto& info) { return std::string(info.param.command); });

} // namespace
