// Dated admission changes, address moves, copies, purges and catalogue fixes.
#include "support/FamilyWorld.h"

#include "platform/db/Criterion.h"

#include <gtest/gtest.h>

using families::World;

namespace {

// Builds a ModificationsAdmissions row for matricule 00001, the same user that userField reads
// back. The officer is filled so that a test can tell whether it reaches the user's file.
QVariantMap admission(const QString& date, const QString& decision, const QString& type, const QString& officer)
{
    return {{"Matricule", "00001"}, {"DateEntreeEnVigueur", date}, {"TypeDécision", decision},
            {"TypeAdmission", type}, {"Officier", officer}, {"Appareils", "FR"}, {"MoisSaison", "OOOOOOOOOOOO"}};
}

// The column name is spliced in as a quoted identifier, because an SQL placeholder can stand for a
// value but not for a column. Row 0 is read directly, so user 00001 must exist in the world.
QVariant userField(World& w, const QString& column)
{
    return w.select(QString("SELECT \"%1\" FROM \"Usagers\" WHERE \"Matricule\" = '00001'").arg(column)).at(0, column);
}

TEST(AdmissionChanges, TheLatestDueChangeWinsAndTheFirstAdmittingOneDatesTheAdmission)
{
    World w;
    // This date is the lower bound for changes: the row of 2001-06-01 falls before it and must not
    // date the admission, although its decision is A like that of 2002-06-01.
    w.setUser({{"DateEntreeEnVigueur", "2002-01-01"}, {"TypeAdmission", "AA"}});
    w.insert("ModificationsAdmissions", admission("2002-06-01", "A", "AP6", "first"));
    w.insert("ModificationsAdmissions", admission("2002-09-01", "B", "AS", "second"));
    // Due after 2002-12-09, so the first run has to pass over it. The four rows are stored out of
    // date order, which keeps the order of insertion from giving the right answer by chance.
    w.insert("ModificationsAdmissions", admission("2002-12-31", "A", "AD", "future"));
    w.insert("ModificationsAdmissions", admission("2001-06-01", "A", "NA", "older"));

    // The count is of users, not of changes: two rows, of June and September, fall between the
    // user's date and TmpDate, yet the result is 1.
    EXPECT_EQ(w.run("MAJModiAdmissions", {{"TmpDate", "2002-12-09"}}), 1) << "one user changed";
    EXPECT_EQ(userField(w, "TypeAdmission"), "AS");
    EXPECT_EQ(userField(w, "DateEntreeEnVigueur"), "2002-09-01");
    EXPECT_EQ(userField(w, "Appareil"), "FR");
    // The type and effective date come from the September change and the admission date from the
    // June one, so a single run draws on two different rows.
    EXPECT_EQ(userField(w, "DateAdmission"), "2002-06-01");
    EXPECT_TRUE(userField(w, "Officier").isNull()) << "the officer is not among the columns copied";

    // The user's effective date is now 2002-09-01, and no stored change lies after it up to
    // 2002-12-09, so a repeat finds nothing to apply.
    EXPECT_EQ(w.run("MAJModiAdmissions", {{"TmpDate", "2002-12-09"}}), 0) << "applied once";
    // TmpDate equals the date of the remaining change, which shows that the upper bound is
    // inclusive.
    EXPECT_EQ(w.run("MAJModiAdmissions", {{"TmpDate", "2002-12-31"}}), 1);
    EXPECT_EQ(userField(w, "TypeAdmission"), "AD");
    EXPECT_EQ(userField(w, "DateAdmission"), "2002-06-01") << "set only when empty";
}

// A pair of decision and admission type, with whether applying it fills an empty DateAdmission
// with the change's own date.
struct AdmissionDateCase {
    const char* decision;
    const char* type;
    bool setsDate;
};

class AdmissionDate : public ::testing::TestWithParam<AdmissionDateCase> {};

// The change of 2002-06-01 lies between the user's date and TmpDate in each case, so it is due and
// the decision and type alone make the difference. DateAdmission is not set here, as the rule
// concerns an empty one.
TEST_P(AdmissionDate, SetWhenEmptyByAdmittingDecisions)
{
    World w;
    w.setUser({{"DateEntreeEnVigueur", "2002-01-01"}});
    w.insert("ModificationsAdmissions", admission("2002-06-01", GetParam().decision, GetParam().type, "x"));
    w.run("MAJModiAdmissions", {{"TmpDate", "2002-12-09"}});
    // A default QVariant means the column stayed null; an empty text would not satisfy the refused
    // cases.
    EXPECT_EQ(userField(w, "DateAdmission"), GetParam().setsDate ? QVariant("2002-06-01") : QVariant());
}

// Neither column decides alone: PA sets the date under decision A but not under B, while AA sets
// it under B and D but not under C.
INSTANTIATE_TEST_SUITE_P(Decisions, AdmissionDate,
                         ::testing::Values(AdmissionDateCase{"A", "PA", true}, AdmissionDateCase{"B", "AA", true},
                                           AdmissionDateCase{"D", "AA", true}, AdmissionDateCase{"B", "PA", false},
                                           AdmissionDateCase{"C", "AA", false}));

// The user keeps the state World gives it, with no call to setUser for DateEntreeEnVigueur. The
// same kind of change that is applied elsewhere then updates 0 rows, so a user needs a starting
// date before dated changes can reach it.
TEST(AdmissionChanges, UserWithoutEffectiveDateReceivesNone)
{
    World w;
    w.insert("ModificationsAdmissions", admission("2002-06-01", "A", "AS", "x"));
    EXPECT_EQ(w.run("MAJModiAdmissions", {{"TmpDate", "2002-12-09"}}), 0);
}

// Applies a due move in four steps that share one date. The deletion comes last because the move
// row is the source of the new address values; removed earlier, it would leave the updates nothing
// to copy.
TEST(Moves, FileHomeAddressAndDispatchChangeTogether)
{
    World w;
    w.addRegular(1, 2, "2002-12-02");                                  // leaves from home (1)
    // Starts and ends at address 2, so it serves as the control: a move of address 1 must leave
    // its dispatch alone.
    w.addRegular(2, 2, "2002-12-02", {{"NoAdresseDepart", 2}, {"NoAdresseArrivee", 2}});
    // Dated exactly on TmpDate, so the move is due on its own day. It also carries a sector, S2,
    // which must reach neither the user's file nor the address.
    w.insert("Demenagements", {{"Matricule", "00001"}, {"NoAdresse", 1}, {"NoRue", "7"}, {"Rue", "Rue Neuve"},
                               {"Residence", "Les Pins"}, {"Municipalite", "LAV"}, {"Secteur", "S2"},
                               {"NoTel1", "(450) 555-1234"}, {"DateEntreeVigueur", "2002-12-09"}});
    // One day too late to be due: its number 99 must not show up in the file or the address, and
    // the row must survive the deletion.
    w.insert("Demenagements", {{"Matricule", "00001"}, {"NoAdresse", 1}, {"NoRue", "99"},
                               {"DateEntreeVigueur", "2002-12-10"}});
    const QVariantMap d{{"TmpDate", "2002-12-09"}};
    EXPECT_EQ(w.run("MAJDemenagements", d), 1);
    w.run("MAJRCSDemenagements", d);
    w.run("MAJAdressesDemenagements", d);
    w.run("SupprOldDemenagements", d);

    EXPECT_EQ(userField(w, "Rue"), "Rue Neuve");
    EXPECT_EQ(userField(w, "NomResidence"), "Les Pins");
    EXPECT_EQ(userField(w, "NoTel1"), "(450) 555-1234");
    EXPECT_EQ(userField(w, "Secteur"), QVariant()) << "the file's sector is not among the columns";
    const auto home = w.select("SELECT * FROM \"Adresses\" WHERE \"NoAdresse\" = 1");
    EXPECT_EQ(home.at(0, "NoRue"), "7");
    EXPECT_EQ(home.at(0, "Municipalite"), "LAV");
    EXPECT_EQ(home.at(0, "Secteur"), "S1") << "the address keeps its sector";
    EXPECT_EQ(home.at(0, "TypeAdresse"), "D");
    const auto legs = w.select("SELECT * FROM \"ReservationsUsagersRéguliers\" ORDER BY 1");
    // The leg from the replaced address loses its run and its boarding, so it has to be dispatched
    // again from the new place.
    EXPECT_TRUE(legs.at(0, "Route").isNull());
    EXPECT_TRUE(legs.at(0, "Embarquement").isNull());
    EXPECT_EQ(legs.at(1, "Route"), "01") << "a leg that does not use the replaced address keeps its run";
    EXPECT_EQ(w.select("SELECT \"NoRue\" FROM \"Demenagements\"").column("NoRue"), (QVariantList{"99"}));
}

TEST(Copies, RegularKeepsEverythingButNumberAndWeekday)
{
    World w;
    // The interval, end date and visitor name are given explicit values so that a column forgotten
    // by the copy shows up as a difference.
    w.addRegular(1, 2, "2002-12-02", {{"Intervalle", 2}, {"DateFin", "2003-01-31"}, {"NomVisiteur", "Garde"}});
    w.run("CopieReservationReg", {{"TmpNoReservationCopie", 2}, {"TmpJourneeDeLaSemaine", 4},
                                  {"TmpNoReservationAncien", 1}});
    const auto r = w.select("SELECT * FROM \"ReservationsUsagersRéguliers\" ORDER BY 1");
    ASSERT_EQ(r.count(), 2);
    // Goes through the columns the table really has instead of a fixed list, so a column added
    // later is compared too. The two skipped are the ones the copy receives as parameters.
    for (const QString& c : r.columns) {
        if (c == "NoReservationReg" || c == "JourneeDeLaSemaine") continue;
        EXPECT_EQ(r.at(1, c), r.at(0, c)) << c.toStdString();
    }
    EXPECT_EQ(r.at(1, "JourneeDeLaSemaine"), 4);
}

TEST(Copies, OccasionalDoesNotCarryTheEscortRefusal)
{
    World w;
    // The refusal is set to 1 so that the 0 expected on the copy cannot come from the source.
    w.addOccasional(5, "2002-12-09", {{"RefusAcc", 1}, {"CodeImpossibilite", "ABS"}, {"Indice", 2.5}});
    w.run("CopieReservationOcc", {{"NoReservationDestination", 6}, {"TmpDateTransport", "2002-12-11"},
                                  {"NoReservationSource", 5}});
    const auto r = w.select("SELECT * FROM \"ReservationsUsagersOccasionnels\" WHERE \"NoReservationOcc\" = 6");
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.at(0, "DateTransport"), "2002-12-11");
    EXPECT_EQ(r.at(0, "RefusAcc"), 0) << "the column's default";
    EXPECT_EQ(r.at(0, "CodeImpossibilite"), "ABS");
    EXPECT_EQ(r.at(0, "Indice"), 2.5);
}

TEST(OneCancellation, CountsFromZeroOnAnEmptyCounter)
{
    World w;
    // Starts from null on purpose: in SQL null plus one stays null, so the query has to treat an
    // empty counter as zero. The two runs then give 1 and 2.
    w.setUser({{"Annulations", QVariant()}});
    w.run("MAJUneAnnulationUsager", {{"TmpMatricule", "00001"}});
    w.run("MAJUneAnnulationUsager", {{"TmpMatricule", "00001"}});
    EXPECT_EQ(userField(w, "Annulations"), 2);
}

TEST(StatisticsPurge, RemovesTheDateAndBeforeKeepsAfter)
{
    World w;
    // Gives each table a row for the day before, the day itself and the day after, so one purge
    // date tests both sides of the limit: with 2002-12-09, the 10th alone remains.
    for (const char* d : {"2002-12-08", "2002-12-09", "2002-12-10"}) {
        w.insert("StatAnnulations", {{"DateAnnulation", d}, {"NombreAnnulations", 1}});
        w.insert("TransportsEffectués", {{"DateTransport", d}});
        w.insert("StatsComplementaires", {{"DateStats", d}});
    }
    const QVariantMap d{{"TmpDate", "2002-12-09"}};
    w.run("QueryEpurationAnnulation", d);
    w.run("QueryEpurationStats", d);
    w.run("QueryEpurationStatsCompl", d);
    EXPECT_EQ(w.select("SELECT \"DateAnnulation\" FROM \"StatAnnulations\"").column("DateAnnulation"),
              (QVariantList{"2002-12-10"}));
    EXPECT_EQ(w.select("SELECT \"DateTransport\" FROM \"TransportsEffectués\"").column("DateTransport"),
              (QVariantList{"2002-12-10"}));
    EXPECT_EQ(w.select("SELECT \"DateStats\" FROM \"StatsComplementaires\"").column("DateStats"),
              (QVariantList{"2002-12-10"}));
}

TEST(CatalogueFixes, RewriteTheirRowsAndRunTwice)
{
    World w;
    // The second pass meets rows that are already corrected, and the checks below must hold all
    // the same, with no row added or lost.
    for (int i = 0; i < 2; ++i) {
        w.run("updateBugRouteCourses");
        w.run("updateBugCourses");
        w.run("updateBugCodeImpossibilite");
        w.run("updateBugJourneeSemaine");
    }
    // Sorted by number, so indexes 0 to 3 below stand for fields 221, 224, 229 and 230.
    const auto r = w.select("SELECT * FROM \"ChampFiltre\" WHERE \"NoChampFiltre\" IN (221, 224, 229, 230) ORDER BY 1");
    ASSERT_EQ(r.count(), 4);
    EXPECT_EQ(r.at(0, "TableChampRapport"), "Courses");
    EXPECT_EQ(r.at(0, "IsStatistiques"), 1);
    EXPECT_EQ(r.at(0, "ChampJointComplet"), 1);
    EXPECT_EQ(r.at(1, "ChampRapport"), "Courses.DescriptionCourse");
    EXPECT_EQ(r.at(2, "NomChampFiltre"), "Jour de la semaine");
    EXPECT_EQ(r.at(2, "IsStatistiques"), 1);
    EXPECT_EQ(r.at(3, "InfoTypeChampFiltre"), "QueryCodesImpossibilite");

    // The printed name runs on a trip made as it is; the number is a filter field,
    // compared with a weekday code as the filter dialog writes the clause.
    w.insert("TransportsEffectués", {{"DateTransport", "2002-12-09"}});
    // ChampRapport holds an SQL expression, so it is spliced into the statement and evaluated by
    // the database. The trip's date is a Monday, hence lundi.
    const auto day = w.select(QString("SELECT %1 AS n FROM \"TransportsEffectués\"").arg(r.at(2, "ChampRapport").toString()));
    EXPECT_EQ(day.at(0, "n"), "lundi");
    // Monday has weekday code 2, so '2' finds the single trip and '3' finds none. The codes are
    // quoted, so the field must compare properly with a text value.
    for (const auto& [code, trips] : {std::pair{"'2'", 1}, std::pair{"'3'", 0}}) {
        // The criterion is split into a condition and its values, which are passed on separately;
        // the condition alone would not be enough to run the count.
        const db::Criterion::Sql c = db::Criterion::parse(r.at(2, "CodeChampFiltre").toString() + " = " + code).toSql();
        EXPECT_EQ(w.scalar("SELECT count(*) FROM \"TransportsEffectués\" WHERE " + c.condition, c.values).toLong(), trips) << code;
    }
}

} // namespace
