// Which legs QueryReservationDate lists on a date, and the columns it gives
// them. December 2002: Sunday the 1st, Mondays 2, 9, 16, 23 and 30.
#include "support/FamilyWorld.h"

#include <functional>
#include <gtest/gtest.h>

using families::World;

namespace {

// One rule about due legs: the world to set up, the date to ask for, and the labels expected in
// listing order. A label joins the row kind and the reservation number, as in "Rég. 1", "Reg-M 1"
// for a changed leg or "Occ 5".
struct DueCase {
    const char* name;
    std::function<void(World&)> setup;
    const char* date;
    QStringList expected;
};

// The common starting point: leg 1, weekday 2, from Monday 2002-12-02. Weekday codes count Sunday
// as 1, so 2 is Monday.
void weekly(World& w) { w.addRegular(1, 2, "2002-12-02"); }

// Start and end dates are inclusive, whereas a file closed on the date asked for is already out.
// Intervals count week boundaries, not days: from Wednesday the 4th with an interval of 2, Monday
// the 9th is one boundary away and skipped, and Monday the 16th is two away and listed after only
// 12 days. Admission types, season marks and withdrawal codes are matched in either case.
const DueCase dueCases[] = {
    {"WeeklyOnItsWeekday", weekly, "2002-12-09", {"Rég. 1"}},
    {"WeeklyNotOnAnotherWeekday", weekly, "2002-12-10", {}},
    {"FirstDayIncluded", [](World& w) { w.addRegular(1, 2, "2002-12-09"); }, "2002-12-09", {"Rég. 1"}},
    {"BeforeFirstDay", [](World& w) { w.addRegular(1, 2, "2002-12-10"); }, "2002-12-09", {}},
    {"LastDayIncluded", [](World& w) { w.addRegular(1, 2, "2002-12-02", {{"DateFin", "2002-12-09"}}); },
     "2002-12-09", {"Rég. 1"}},
    {"AfterLastDay", [](World& w) { w.addRegular(1, 2, "2002-12-02", {{"DateFin", "2002-12-08"}}); },
     "2002-12-09", {}},
    {"IntervalTwoOneWeekBoundary", [](World& w) { w.addRegular(1, 2, "2002-12-04", {{"Intervalle", 2}}); },
     "2002-12-09", {}},
    {"IntervalTwoTwoWeekBoundaries", [](World& w) { w.addRegular(1, 2, "2002-12-04", {{"Intervalle", 2}}); },
     "2002-12-16", {"Rég. 1"}},
    {"EmptyIntervalNeverDue", [](World& w) { w.addRegular(1, 2, "2002-12-02", {{"Intervalle", QVariant()}}); },
     "2002-12-09", {}},
    {"ZeroIntervalNeverDue", [](World& w) { w.addRegular(1, 2, "2002-12-02", {{"Intervalle", 0}}); },
     "2002-12-09", {}},
    {"OneDayWithdrawalOnItsDate", [](World& w) { weekly(w); w.addWithdrawal(1, "RJ", "2002-12-09"); },
     "2002-12-09", {}},
    {"OneDayWithdrawalOtherDate", [](World& w) { weekly(w); w.addWithdrawal(1, "RJ", "2002-12-09"); },
     "2002-12-16", {"Rég. 1"}},
    {"CancellationOnItsDate", [](World& w) { weekly(w); w.addWithdrawal(1, "A", "2002-12-09"); },
     "2002-12-09", {}},
    {"TemporaryWithdrawalLastDay", [](World& w) { weekly(w); w.addWithdrawal(1, "RT", "2002-12-03", "2002-12-09"); },
     "2002-12-09", {}},
    {"TemporaryWithdrawalOver", [](World& w) { weekly(w); w.addWithdrawal(1, "RT", "2002-12-03", "2002-12-09"); },
     "2002-12-16", {"Rég. 1"}},
    {"PermanentWithdrawalEveryDayAfter", [](World& w) { weekly(w); w.addWithdrawal(1, "rp", "2002-12-09"); },
     "2002-12-23", {}},
    {"PermanentWithdrawalNotBefore", [](World& w) { weekly(w); w.addWithdrawal(1, "RP", "2002-12-10"); },
     "2002-12-09", {"Rég. 1"}},
    {"FirstStoredWithdrawalOfAGroupDecides",
     [](World& w) {
         weekly(w);
         w.addWithdrawal(1, "RT", "2002-12-03", "2002-12-05");
         // Taken alone, this withdrawal would remove the leg on the 9th. The RT row stored before
         // it decides for the group, and that one ended on the 5th, so the leg is listed.
         w.addWithdrawal(1, "RP", "2002-12-03");
     },
     "2002-12-09", {"Rég. 1"}},
    {"TemporaryChangeReplacesOnItsDate", [](World& w) { weekly(w); w.addChange(1, "MT", "2002-12-09"); },
     "2002-12-09", {"Reg-M 1"}},
    {"TemporaryChangeNextDateBack", [](World& w) { weekly(w); w.addChange(1, "MT", "2002-12-09"); },
     "2002-12-16", {"Rég. 1"}},
    {"TemporaryChangeWhateverTheWithdrawal",
     [](World& w) { weekly(w); w.addChange(1, "MT", "2002-12-09"); w.addWithdrawal(1, "RJ", "2002-12-09"); },
     "2002-12-09", {"Reg-M 1"}},
    {"PermanentChangeStandsInFromItsDate",
     [](World& w) {
         weekly(w);
         // The change carries its own first day and weekday, as a regular leg does. It is dated
         // the 9th and asked for on the 23rd, which shows that MP keeps replacing the leg on later
         // Mondays, where MT does so on its date alone.
         w.addChange(1, "MP", "2002-12-09", {{"DateDebut", "2002-12-02"}, {"JourneeDeLaSemaine", 2}});
     },
     "2002-12-23", {"Reg-M 1"}},
    {"PermanentChangeNotBeforeItsDate",
     [](World& w) {
         weekly(w);
         // Dated a week after the day asked for, so the original leg must still be the one listed.
         w.addChange(1, "MP", "2002-12-16", {{"DateDebut", "2002-12-02"}, {"JourneeDeLaSemaine", 2}});
     },
     "2002-12-09", {"Rég. 1"}},
    {"PermanentChangeWithdrawnThatDay",
     [](World& w) {
         weekly(w);
         w.addChange(1, "MP", "2002-12-09", {{"DateDebut", "2002-12-02"}, {"JourneeDeLaSemaine", 2}});
         // The withdrawal falls on a day when the change already stands in for the leg, and it
         // hides the change too. The MT case above differs: there the changed leg is listed
         // despite a withdrawal on the same date.
         w.addWithdrawal(1, "RJ", "2002-12-16");
     },
     "2002-12-16", {}},
    {"ChangeWithoutArrivalAddressHidesBoth",
     [](World& w) { weekly(w); w.addChange(1, "MT", "2002-12-09", {{"NoAdresseArrivee", 99}}); },
     "2002-12-09", {}},
    {"FileClosedOnTheDate", [](World& w) { weekly(w); w.setUser({{"DateFermeture", "2002-12-09"}}); },
     "2002-12-09", {}},
    {"FileClosedTheDayAfter", [](World& w) { weekly(w); w.setUser({{"DateFermeture", "2002-12-10"}}); },
     "2002-12-09", {"Rég. 1"}},
    {"SeasonalOutOfSeason",
     [](World& w) { weekly(w); w.setUser({{"TypeAdmission", "AS"}, {"MoisSaison", "OOOOOOOOOOON"}}); },
     "2002-12-09", {}},
    {"SeasonalInSeason",
     [](World& w) { weekly(w); w.setUser({{"TypeAdmission", "as"}, {"MoisSaison", "NNNNNNNNNNNO"}}); },
     "2002-12-09", {"Rég. 1"}},
    {"SeasonalMonthMarkInAnyCase",
     [](World& w) { weekly(w); w.setUser({{"TypeAdmission", "AS"}, {"MoisSaison", "nnnnnnnnnnno"}}); },
     "2002-12-09", {"Rég. 1"}},
    {"TemporaryAdmissionLastDay",
     [](World& w) { weekly(w); w.setUser({{"TypeAdmission", "AP6"}, {"DateFinAdmission", "2002-12-09"}}); },
     "2002-12-09", {"Rég. 1"}},
    {"TemporaryAdmissionOver",
     [](World& w) { weekly(w); w.setUser({{"TypeAdmission", "AP18"}, {"DateFinAdmission", "2002-12-08"}}); },
     "2002-12-09", {}},
    {"UnknownUserNeverDue", [](World& w) { w.addRegular(1, 2, "2002-12-02", {{"Matricule", "99999"}}); },
     "2002-12-09", {}},
    {"OccasionalOnItsDate", [](World& w) { w.addOccasional(5, "2002-12-09"); }, "2002-12-09", {"Occ 5"}},
    {"OccasionalOfAClosedFile",
     [](World& w) { w.addOccasional(5, "2002-12-09"); w.setUser({{"DateFermeture", "2002-12-01"}}); },
     "2002-12-09", {}},
    {"RegularThenOccasionalThenChanges",
     [](World& w) {
         // Leg 1 has the lowest number but is expected last, because its change moves it to the
         // third group. The order is by kind of row first: regular, occasional, changed.
         w.addRegular(1, 2, "2002-12-02");
         w.addChange(1, "MT", "2002-12-09");
         w.addRegular(2, 2, "2002-12-02");
         w.addOccasional(5, "2002-12-09");
     },
     "2002-12-09", {"Rég. 2", "Occ 5", "Reg-M 1"}},
};

// Shared by the two tests below, so a case added to the table is checked against both the listing
// and the trips made.
class DueOnDate : public ::testing::TestWithParam<DueCase> {};

TEST_P(DueOnDate, ListsTheLegsOfTheRule)
{
    World w;
    GetParam().setup(w);
    // The lists are compared in order, so a right set of legs in the wrong sequence fails.
    EXPECT_EQ(w.dueOn(GetParam().date), GetParam().expected);
}

// The trips-made inserts repeat the three selections: the same legs become trips.
TEST_P(DueOnDate, TripsMadeTakeTheSameLegs)
{
    World w;
    GetParam().setup(w);
    const QString date = QString::fromUtf8(GetParam().date);
    QStringList due;
    // Reduces each label to what a made trip can still tell: "Rég. 1" and "Reg-M 1" both become
    // "1", and "Occ 5" becomes "Occ", since a trip from an occasional leg has no regular number.
    for (const QString& leg : w.dueOn(date))
        due << (leg.startsWith("Occ ") ? QStringLiteral("Occ") : leg.section(' ', 1));
    // Each insert covers one kind of leg, so all three must run before the trips can be compared
    // with the full listing.
    for (const char* insert : {"AjoutTransportsEffectues_Reg", "AjoutTransportsEffectues_ModiReg", "AjoutTransportsEffectues_Occ"})
        w.run(insert, {{"TmpDateTransport", date}});
    QStringList made;
    for (const QVariant& no : w.select("SELECT \"NoReservationReg\" FROM \"TransportsEffectués\"").column("NoReservationReg"))
        made << (no.isNull() ? QStringLiteral("Occ") : no.toString());
    // The inserts run in another order than the listing, and the select above asks for none, so
    // both sides are sorted. In the last case 2, Occ, 1 on the due side becomes 1, 2, Occ.
    due.sort();
    made.sort();
    EXPECT_EQ(made, due);
}

// The case name becomes the suffix of the test name. GoogleTest requires these to be unique within
// the suite and made of ASCII letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rules, DueOnDate, ::testing::ValuesIn(dueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReservationDate, RegularRowColumns)
{
    World w;
    // The visitor name is empty text, not null, and the row must still show the user's own name,
    // Tremblay, Marie.
    w.addRegular(1, 2, "2002-12-02", {{"NomVisiteur", ""}});
    const auto rows = w.query("QueryReservationDate", {{"TmpDateTransport", "2002-12-09"}});
    ASSERT_EQ(rows.count(), 1);
    // The count and the two outer names pin the shape of the result, so a column added, dropped or
    // placed at either end is noticed.
    EXPECT_EQ(rows.columns.size(), 59);
    EXPECT_EQ(rows.columns.first(), "TypeUsager");
    EXPECT_EQ(rows.columns.last(), "SecteurArrivee");
    EXPECT_EQ(rows.at(0, "AdresseDepart"), "12 Rue des Pins 3, MTL");
    // This address has nothing where the home address shows its 3, and the space before the comma
    // stays. The other address texts in these tests rely on the same spacing.
    EXPECT_EQ(rows.at(0, "AdresseArrivee"), "500 Boul. Nord , LAV");
    EXPECT_EQ(rows.at(0, "NomMunicipaliteArrivee"), "Laval");
    EXPECT_EQ(rows.at(0, "NomSecteurDepart"), "Centre");
    EXPECT_EQ(rows.at(0, "HeureAffichee"), "08:00");
    EXPECT_EQ(rows.at(0, "NomPrenom"), "Tremblay, Marie");
    EXPECT_EQ(rows.at(0, "NomJournee"), "lundi");
    EXPECT_EQ(rows.at(0, "DateTransport"), "2002-12-09");
    // Without a dispatch row for the date, the two impossibility columns are empty text while
    // RefusAcc is null, so a reader has to tell the two apart.
    EXPECT_EQ(rows.at(0, "CodeImpossibilite"), "");
    EXPECT_EQ(rows.at(0, "NomImpossibilite"), "");
    EXPECT_TRUE(rows.at(0, "RefusAcc").isNull());
}

TEST(ReservationDate, DispatchRowOverridesEvenWithEmptyValues)
{
    World w;
    w.addRegular(1, 2, "2002-12-02");
    // Gives leg 1 its own dispatch for the 9th and leaves Course out, to see whether the gap falls
    // back on the leg's standing run, A01.
    w.insert("RépartitionRéguliers", {{"NoReservationReg", 1}, {"DateTransport", "2002-12-09"}, {"Route", "02"},
                                      {"Embarquement", 5}, {"Debarquement", 6}, {"HeureRepartition", "08:30:00"},
                                      {"CodeImpossibilite", "ABS"}, {"RefusAcc", 1}});
    auto rows = w.query("QueryReservationDate", {{"TmpDateTransport", "2002-12-09"}});
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.at(0, "Route"), "02");
    EXPECT_TRUE(rows.at(0, "Course").isNull()) << "the dispatch row's empty run wins";
    EXPECT_EQ(rows.at(0, "Embarque"), 5);
    EXPECT_EQ(rows.at(0, "Debarque"), 6);
    EXPECT_EQ(rows.at(0, "HeureRepartition"), "08:30:00");
    // Follows the dispatch row's time, cut to hours and minutes, in place of the leg's usual
    // 08:00.
    EXPECT_EQ(rows.at(0, "HeureAffichee"), "08:30");
    EXPECT_EQ(rows.at(0, "CodeImpossibilite"), "ABS");
    EXPECT_EQ(rows.at(0, "NomImpossibilite"), "Absent");
    EXPECT_EQ(rows.at(0, "RefusAcc"), 1);

    // There is no dispatch row for the 16th, so the leg's own values come back, including the run
    // that was empty on the 9th.
    rows = w.query("QueryReservationDate", {{"TmpDateTransport", "2002-12-16"}});
    EXPECT_EQ(rows.at(0, "Route"), "01") << "another date keeps the standing dispatch";
    EXPECT_EQ(rows.at(0, "Course"), "A01");
}

TEST(ReservationDate, HomeAddressOfAMoveInForceShowsTheNewTextButOldCodes)
{
    World w;
    w.addRegular(1, 2, "2002-12-02");
    w.insert("Demenagements", {{"Matricule", "00001"}, {"NoAdresse", 1}, {"NoRue", "7"}, {"Rue", "Rue Neuve"},
                               {"Municipalite", "LAV"}, {"DateEntreeVigueur", "2002-12-05"}});
    // Also in force on the 9th and more recent than the first move, but stored after it. The
    // expected text shows that storage order decides, not the latest date.
    w.insert("Demenagements", {{"Matricule", "00001"}, {"NoAdresse", 1}, {"NoRue", "9"}, {"Rue", "Autre"},
                               {"Municipalite", "LAV"}, {"DateEntreeVigueur", "2002-12-06"}});
    auto rows = w.query("QueryReservationDate", {{"TmpDateTransport", "2002-12-09"}});
    EXPECT_EQ(rows.at(0, "AdresseDepart"), "7 Rue Neuve , LAV") << "the first stored move in force";
    // The text above ends in LAV while this code stays MTL: the move replaces the address text,
    // and the codes and their names still come from the stored address.
    EXPECT_EQ(rows.at(0, "MunicipaliteDepart"), "MTL");
    EXPECT_EQ(rows.at(0, "NomMunicipaliteDepart"), "Montréal");
    EXPECT_EQ(rows.at(0, "AdresseArrivee"), "500 Boul. Nord , LAV") << "not a home address";

    // The 2nd comes before both moves, so the stored address is shown whole.
    rows = w.query("QueryReservationDate", {{"TmpDateTransport", "2002-12-02"}});
    EXPECT_EQ(rows.at(0, "AdresseDepart"), "12 Rue des Pins 3, MTL") << "before the move";
}

TEST(ReservationDate, EveryKindOfLegFromHomeShowsTheMoveInForce)
{
    // Sets up one leg of each kind on the same date, because the move has to show in all three
    // parts of the listing.
    World w;
    w.addRegular(1, 2, "2002-12-02");
    w.addRegular(2, 2, "2002-12-02");
    w.addChange(2, "MT", "2002-12-09");
    // Runs the other way, from address 2 to home, so that the arrival side is tested as well.
    w.addOccasional(5, "2002-12-09", {{"NoAdresseDepart", 2}, {"NoAdresseArrivee", 1}});
    w.insert("Demenagements", {{"Matricule", "00001"}, {"NoAdresse", 1}, {"NoRue", "7"}, {"Rue", "Rue Neuve"},
                               {"Municipalite", "LAV"}, {"DateEntreeVigueur", "2002-12-05"}});
    const auto rows = w.query("QueryReservationDate", {{"TmpDateTransport", "2002-12-09"}});
    ASSERT_EQ(rows.count(), 3);
    EXPECT_EQ(rows.column("TypeUsager"), (QVariantList{"Rég.", "Occ", "Reg-M"}));
    // The occasional leg sits in the middle and leaves from address 2, so its departure keeps the
    // stored text while its neighbours show the move.
    EXPECT_EQ(rows.column("AdresseDepart"), (QVariantList{"7 Rue Neuve , LAV", "500 Boul. Nord , LAV", "7 Rue Neuve , LAV"}));
    EXPECT_EQ(rows.at(1, "AdresseArrivee"), "7 Rue Neuve , LAV") << "an occasional leg going home";
    EXPECT_EQ(rows.at(1, "MunicipaliteArrivee"), "MTL") << "the codes keep the stored address";
}

TEST(ReservationDate, ALegKeepsItsBookmarkWhenItsDispatchChanges)
{
    World w;
    w.addRegular(1, 2, "2002-12-02");
    // Has the same number as the regular leg, so the number alone cannot identify the row; the
    // bookmark must also depend on its kind.
    w.addOccasional(1, "2002-12-09");
    // The parameter is set by position and has to be in place before the query is opened on the
    // next line.
    w.data().Commands("QueryReservationDate").setParameter(0, db::Value(QStringLiteral("2002-12-09")));
    db::Recordset& rs = w.data().openQuery("QueryReservationDate");
    // Occasional legs come after regular ones, so the last of the two rows is the one to bookmark.
    rs.moveLast();
    const db::Bookmark occasional = rs.bookmark();
    // Changes the dispatch while the recordset is open. After the requery the bookmark must still
    // find the leg, so it cannot rest on the run or the time.
    w.exec("UPDATE \"ReservationsUsagersOccasionnels\" SET \"Route\" = '02', \"HeureRepartition\" = '09:30:00'");
    rs.requery();
    ASSERT_TRUE(rs.contains(occasional)) << "the reservation and the row kind tell the legs apart";
    rs.setBookmark(occasional);
    EXPECT_EQ(rs.value("TypeUsager").toText(), "Occ");
    EXPECT_EQ(rs.value("Route").toText(), "02");
}

TEST(ReservationDate, OccasionalAndVisitorRows)
{
    World w;
    w.addOccasional(5, "2002-12-09");
    // Has no dispatch time and belongs to a visitor, so it tests the empty displayed time and the
    // visitor's name at once.
    w.addOccasional(6, "2002-12-09", {{"HeureRepartition", QVariant()}, {"Matricule", "VISIT"},
                                      {"NomVisiteur", "Jean Visiteur"}});
    const auto rows = w.query("QueryReservationDate", {{"TmpDateTransport", "2002-12-09"}});
    ASSERT_EQ(rows.count(), 2);
    EXPECT_EQ(rows.at(0, "HeureAffichee"), "<09:10>");
    // An occasional leg has a single day, so its transport date is given as the first day, the
    // last day is empty text, and the weekday follows from the date.
    EXPECT_EQ(rows.at(0, "DateDebut"), "2002-12-09");
    EXPECT_EQ(rows.at(0, "DateFin"), "");
    EXPECT_EQ(rows.at(0, "JourneeDeLaSemaine"), 2);
    EXPECT_EQ(rows.at(0, "NomJournee"), "lundi");
    // Without a time the whole value is null, not a pair of empty brackets.
    EXPECT_TRUE(rows.at(1, "HeureAffichee").isNull());
    EXPECT_EQ(rows.at(1, "NomPrenom"), "Jean Visiteur");
}

TEST(TranspEff, LabelsAndDisplayedTime)
{
    World w;
    w.insert("TransportsEffectués", {{"DateTransport", "2002-12-09"}, {"Matricule", "00001"},
                                     {"NoReservationReg", 4}, {"HeureRepartition", "08:00:00"},
                                     {"Embarquement", 3}});
    // A reservation number of 0 has to be read like a missing one: this row and the next are both
    // labelled occasional.
    w.insert("TransportsEffectués", {{"DateTransport", "2002-12-09"}, {"Matricule", "00001"},
                                     {"NoReservationReg", 0}, {"HeureRepartition", "09:15:00"}});
    // The matricule is that of Marie Tremblay, but the name stored with the trip takes precedence
    // over the one in her file.
    w.insert("TransportsEffectués", {{"DateTransport", "2002-12-09"}, {"Matricule", "00001"},
                                     {"NomVisiteur", "Ancien Nom, Marie"}});
    // Made on the following day, so the query must leave it out: four trips stored, three listed.
    w.insert("TransportsEffectués", {{"DateTransport", "2002-12-10"}, {"Matricule", "00001"}});
    const auto rows = w.query("QueryTranspEff", {{"TmpDateTransport", "2002-12-09"}});
    ASSERT_EQ(rows.count(), 3);
    EXPECT_EQ(rows.columns.size(), 53);
    // The occasional label ends with a point here, while QueryReservationDate writes "Occ" without
    // one; code that compares labels cannot share one text for both.
    EXPECT_EQ(rows.column("TypeUsager"), (QVariantList{"Rég.", "Occ.", "Occ."}));
    EXPECT_EQ(rows.column("HeureAffichee"), (QVariantList{"08:00", "<09:15>", QVariant()}));
    EXPECT_EQ(rows.at(0, "Embarque"), 3);
    EXPECT_EQ(rows.column("NomPrenom"), (QVariantList{"Tremblay, Marie", "Tremblay, Marie", "Ancien Nom, Marie"}));
}

} // namespace
