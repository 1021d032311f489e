/*
 * Builds the statements behind the statistics reports and runs them on a test database, comparing
 * labels, counts and row order with figures that can be worked out by hand from the fixtures. A
 * test reads its keys with keyRow, hands them with a catalogue text, a period and a filter to a
 * builder, and passes the resulting statement to run. The SQL and its bound values travel together
 * in that statement, because filter literals are taken out of the text. One fixture holds trips
 * and the other holds changes of admission; both place rows at the ends of the period and just
 * outside it.
 */
#include "printing/StatsQuery.h"
#include "data/Catalogue.h"
#include "platform/db/Recordset.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <QMap>
#include <functional>

using namespace printing;
using testsupport::TestDatabase;

namespace {

// Takes the text from the built-in catalogue and not from a copy, so a change to a command there
// is tested here.
QString catalogueText(const char* name) { return data::Catalogue::builtIn().command(QString::fromUtf8(name)).text; }

// A field-catalogue row of the statistics keys, as the print window reads it.
std::optional<KeyRow> keyRow(TestDatabase& db, int no)
{
    // The columns are read by position below, so their order here and the indexes 0 to 5 must
    // change together.
    const auto r = db.select(QStringLiteral("SELECT \"ChampRapport\", \"CodeChampFiltre\", \"TableChampRapport\", "
                                            "\"ChampJointListe\", \"ChampJointComplet\", \"InfoCodeList\" "
                                            "FROM \"ChampFiltre\" WHERE \"NoChampFiltre\" = ?"),
                             {db::Value(qint64(no))});
    // A number that is not in the catalogue gives no key. The builders treat that differently:
    // statsTransports throws, while cumulTransport groups by payment mode.
    if (r.count() == 0)
        return std::nullopt;
    KeyRow k;
    const QString champ = r.rows[0][0].toString();
    // A row without a report column is grouped by its filter code. Null and empty text both take
    // this way, since toString gives an empty string for each.
    k.column = champ.isEmpty() ? r.rows[0][1].toString() : champ;
    k.table = r.rows[0][2].toString();
    k.joinColumn = r.rows[0][3].toString();
    k.joinComplete = r.rows[0][4].toInt() != 0;
    k.codeColumn = r.rows[0][5].toString();
    return k;
}

// The values must be those of the same statement, in its order, as the SQL holds only their
// places.
testsupport::Rows run(TestDatabase& db, const StatsStatement& s) { return db.select(s.sql, s.values); }

// Both days belong to the period: the trips of 1 March and 31 March are counted, that of 1 April
// is not.
const QDate kFrom(2026, 3, 1), kTo(2026, 3, 31);

// Six trips of March and one outside it: two medical wheelchair trips from
// Alma to Roberval, one without purpose, a blank trip, a transfer.
class StatsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lookup rows come before the trips that name their codes. FR trips are later counted
        // under NombreFauteuilChamp1, CA trips under NombreAmbulantChamp1.
        db.exec(QString::fromUtf8(
            "INSERT INTO \"Motifs\" VALUES ('ME', 'Médical', 'M'), ('TR', 'Travail', 'T');"
            "INSERT INTO \"Appareils\" VALUES ('FR', 'Fauteuil roulant', 'F'), ('CA', 'Canne', 'A');"
            "INSERT INTO \"Municipalités\" (\"CodeMunicipal\", \"Municipalité\") VALUES ('ALM', 'Alma'), ('ROB', 'Roberval');"
            "INSERT INTO \"ModesPaiement\" VALUES ('CO', 'Comptant', 3), ('BI', 'Billet', 2.5);"
            "INSERT INTO \"Etablissements\" (\"CodeEtablissement\", \"Etablissement\") VALUES ('E1', 'Hôpital');"));
        // This trip and the next stand on the first and last day, so a period that left out either
        // end would lose one of them.
        trip("2026-03-01", "ME", "FR", "ALM", "ROB", 1, 1, "CO", "BI", 3, 2.5, "E1");
        trip("2026-03-31", "ME", "FR", "ALM", "ROB", 1, 0, "CO", nullptr, 3, 0, "E1");
        // Its missing purpose and establishment must come out as the group "** Auncun/NIL **" and
        // not drop the trip from the joins.
        trip("2026-03-10", nullptr, "CA", "ROB", "ALM", 1, 2, "BI", "BI", 2.5, 2.5, nullptr);
        trip("2026-03-11", "TR", "CA", "ROB", "ROB", 1, 0, "CO", nullptr, 3, 0, nullptr, /*blank*/ true);
        trip("2026-03-12", "TR", "CA", "ROB", "ROB", 1, 0, "CO", nullptr, 3, 0, nullptr, false, /*transfer*/ true);
        // One day after the period, with 5 users, so that counting it would plainly change the
        // totals.
        trip("2026-04-01", "TR", "CA", "ROB", "ROB", 5, 0, "CO", nullptr, 3, 0, nullptr);
    }
    // Adds one trip. A null pointer for a code stores Null, which is how a test leaves out a
    // purpose, an establishment or a payment mode. Numbers are stored as given, so a trip without
    // escorts has 0 and not Null.
    void trip(const char* date, const char* motif, const char* appareil, const char* from, const char* to, int users,
              int escorts, const char* mode, const char* modeAcc, double fare, double fareAcc, const char* etab,
              bool blank = false, bool transfer = false)
    {
        // The null pointer is tested first, as it must become a Null in the table and not an empty
        // text, which would be a code of its own.
        auto v = [](const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
        db.insert(QString::fromUtf8("TransportsEffectués"),
                  {{"DateTransport", date}, {"Motif", v(motif)}, {"Appareil", v(appareil)},
                   {"MunicipaliteDepart", v(from)}, {"MunicipaliteArrivee", v(to)}, {"NombreUsager", users},
                   {"NombreAcc", escorts}, {"ModePaiement", v(mode)}, {"ModePaieAcc", v(modeAcc)}, {"Montant", fare},
                   {"MontantAcc", fareAcc}, {"Etablissement", v(etab)}, {"VoyageBlanc", blank ? 1 : 0},
                   {"Transfert", transfer ? 1 : 0}});
    }
    // Made anew for each test, since the test framework builds a fixture object for each one;
    // trips added in one test are not seen by another.
    TestDatabase db;
};

} // namespace

// Every trips statement takes the period and the filter: the two medical trips
// of March are the only ones counted with "Motif = 'ME'".
TEST_F(StatsFixture, EveryTripsStatementTakesThePeriodAndTheFilter)
{
    const QString medical = QStringLiteral("Motif = 'ME'");
    // Adds up one column over the rows. When a second column is named, only its "Usager" rows
    // count: the cumulatives give users and escorts separate rows, and by payment mode 1 + 3 + 2
    // would give 6 where the users alone are 3.
    auto sum = [](const testsupport::Rows& rows, const char* column, const char* onlyWhereUsager = nullptr) {
        int total = 0;
        for (int i = 0; i < rows.count(); ++i)
            if (!onlyWhereUsager || rows.at(i, onlyWhereUsager) == QStringLiteral("Usager"))
                total += rows.at(i, column).toInt();
        return total;
    };
    // The statement is a function of the filter, so one case is built twice, without and with it,
    // and compared with the two expected sums.
    struct Case { const char* name; std::function<StatsStatement(const QString&)> statement; const char* count;
                  const char* usersOnly; int all; int filtered; };
    // The sum without filter is 3 for each grouping: one user each on 1, 10 and 31 March. The
    // filter drops the trip of the 10th, which has no purpose, and leaves 2. How the trips are
    // grouped must not change either sum.
    const Case cases[] = {
        {"S1 by one key", [&](const QString& f) { return statsTransports(1, catalogueText("StatsTransports1"), {keyRow(db, 412)}, kFrom, kTo, f); },
         "NombreChamp1", nullptr, 3, 2},
        {"S1 by two keys", [&](const QString& f) { return statsTransports(2, catalogueText("StatsTransports2"), {keyRow(db, 413), keyRow(db, 414)}, kFrom, kTo, f); },
         "NombreChamp1", nullptr, 3, 2},
        {"S1 by three keys", [&](const QString& f) { return statsTransports(3, catalogueText("StatsTransports3"), {keyRow(db, 424), keyRow(db, 425), keyRow(db, 412)}, kFrom, kTo, f); },
         "NombreChamp1", nullptr, 3, 2},
        {"S4 by payment mode", [&](const QString& f) { return cumulTransport(catalogueText("QueryRptCumulTransport"), std::nullopt, kFrom, kTo, f); },
         "NombreChamp1", "Expr1001", 3, 2},
        {"S4 by purpose", [&](const QString& f) { return cumulTransport(catalogueText("QueryRptCumulTransport"), keyRow(db, 412), kFrom, kTo, f); },
         "NombreChamp1", "Expr1001", 3, 2},
    };
    for (const Case& c : cases) {
        // The empty filter leaves only the period as condition.
        EXPECT_EQ(sum(run(db, c.statement({})), c.count, c.usersOnly), c.all) << c.name;
        EXPECT_EQ(sum(run(db, c.statement(medical)), c.count, c.usersOnly), c.filtered) << c.name;
    }
}

// The complementary statistics of the period, labelled and ordered by date, route or establishment.
TEST_F(StatsFixture, ComplementaryStatisticsByDateRouteOrEstablishment)
{
    // The rows are inserted out of date order, so the order checked below is the statement's own.
    // One has Null for the kilometres outside the territory, and the last falls in April.
    db.exec(QString::fromUtf8(
        "INSERT INTO \"Routes\" (\"NuméroRoute\", \"NomRoute\") VALUES ('01', 'Nord'), ('02', 'Sud');"
        "INSERT INTO \"StatsComplementaires\" (\"DateStats\", \"Route\", \"NbKilo\", \"NbKiloHorsTerr\", \"Etablissement\") VALUES "
        "('2026-03-02', '02', 100, 30, 'E1'), ('2026-03-01', '01', 50, NULL, NULL), ('2026-03-03', '01', 10, 0, 'E1'),"
        "('2026-04-01', '01', 99, 0, NULL);"));
    // The first argument picks the order: 0 by date, 1 by route, 2 by establishment.
    const auto byDate = run(db, statsCompl(0, catalogueText("QueryStatsCompl"), kFrom, kTo));
    EXPECT_EQ(byDate.column("NomChamp1"), (QVariantList{"01-03-2026", "02-03-2026", "03-03-2026"}));
    EXPECT_EQ(byDate.column("NomChamp2"), (QVariantList{"01, Nord", "02, Sud", "01, Nord"}));
    // Local kilometres are the total less those outside: 100 - 30 = 70. The Null counts as
    // nothing, so 50 stays 50 and does not become Null.
    EXPECT_EQ(byDate.column("NbKiloLocal"), (QVariantList{50, 70, 10}));
    const auto byRoute = run(db, statsCompl(1, catalogueText("QueryStatsCompl"), kFrom, kTo));
    // The route is now the first label and the date the second, with the dates ascending inside
    // route 01.
    EXPECT_EQ(byRoute.column("NomChamp1"), (QVariantList{"01, Nord", "01, Nord", "02, Sud"}));
    EXPECT_EQ(byRoute.column("NomChamp2"), (QVariantList{"01-03-2026", "03-03-2026", "02-03-2026"}));
    const auto byPlace = run(db, statsCompl(2, catalogueText("QueryStatsCompl"), kFrom, kTo));
    ASSERT_EQ(byPlace.count(), 3);
    // The row without an establishment sorts first, so the two rows of E1 are at positions 1 and
    // 2.
    EXPECT_EQ(byPlace.at(2, "NomChamp1"), QString::fromUtf8("E1, Hôpital"));
    EXPECT_EQ(byPlace.column("NomChamp2"), (QVariantList{"01-03-2026", "02-03-2026", "03-03-2026"}));
}

TEST_F(StatsFixture, OneKeyCountsTheTripsOfThePeriodUnderTheKeysLookupColumn)
{
    const auto rows = run(db, statsTransports(1, catalogueText("StatsTransports1"), {keyRow(db, 412)}, kFrom, kTo, {}));
    ASSERT_EQ(rows.count(), 2);   // the blank trip, the transfer and April's trip are not counted
    // The label for a missing purpose starts with an asterisk and so sorts before the names.
    EXPECT_EQ(rows.column("Champ1"), (QVariantList{"** Auncun/NIL **", QString::fromUtf8("Médical")}));
    // NombreChamp1 adds up users: 1 on the trip without purpose, 1 + 1 on the two medical ones.
    EXPECT_EQ(rows.column("NombreChamp1"), (QVariantList{1, 2}));
    EXPECT_EQ(rows.column("NombreFauteuilChamp1"), (QVariantList{0, 2}));
    EXPECT_EQ(rows.column("NombreAmbulantChamp1"), (QVariantList{1, 0}));
    EXPECT_EQ(rows.column("NombreAccChamp1"), (QVariantList{2, 1}));
    // Users and escorts together: 1 + 2 without purpose, 2 + 1 medical.
    EXPECT_EQ(rows.column("TotalChamp1"), (QVariantList{3, 3}));
}

TEST_F(StatsFixture, TwoKeysOnOneLookupTableGroupByTheirOwnColumns)
{
    // Departure and arrival municipality both read Municipalités.
    const auto rows = run(db, statsTransports(2, catalogueText("StatsTransports2"), {keyRow(db, 413), keyRow(db, 414)},
                                              kFrom, kTo, {}));
    ASSERT_EQ(rows.count(), 2);
    // Champ2 is the departure and Champ1 the arrival: two trips from Alma to Roberval and one
    // back. If both keys read a single join of the table, the two names of a row would be the
    // same.
    EXPECT_EQ(rows.column("Champ2"), (QVariantList{"Alma", "Roberval"}));
    EXPECT_EQ(rows.column("Champ1"), (QVariantList{"Roberval", "Alma"}));
    EXPECT_EQ(rows.column("NombreChamp1"), (QVariantList{2, 1}));
}

TEST_F(StatsFixture, ThreeKeysAndAKeyOnTheStatementsOwnJoin)
{
    // Appareils is joined by StatsTransports1 itself; StatsTransports3 joins it for its key.
    auto one = run(db, statsTransports(1, catalogueText("StatsTransports1"), {keyRow(db, 424)}, kFrom, kTo, {}));
    // The device table must not be joined a second time under the same name, which is what this
    // key would ask for.
    EXPECT_EQ(one.column("Champ1"), (QVariantList{"Canne", "Fauteuil roulant"}));
    auto three = run(db, statsTransports(3, catalogueText("StatsTransports3"),
                                         {keyRow(db, 424), keyRow(db, 425), keyRow(db, 412)}, kFrom, kTo, {}));
    ASSERT_EQ(three.count(), 2);
    // The first key of the list, the device, comes out as Champ3 and is the outermost group; the
    // last, the purpose, is Champ1.
    EXPECT_EQ(three.column("Champ3"), (QVariantList{"Canne", "Fauteuil roulant"}));
    EXPECT_EQ(three.column("Champ2"), (QVariantList{"** Auncun/NIL **", QString::fromUtf8("Hôpital")}));
    // Canne has 1 user and 2 escorts, Fauteuil roulant 2 users and 1 escort, so both totals are 3.
    EXPECT_EQ(three.column("TotalChamp1"), (QVariantList{3, 3}));
}

TEST_F(StatsFixture, AFilterIsCompiledWithBoundValuesAndAnUnknownKeyFailsTheRun)
{
    // The purpose leaves the trips of 1 and 31 March, and the date then leaves only the second.
    const auto s = statsTransports(1, catalogueText("StatsTransports1"), {keyRow(db, 412)}, kFrom, kTo,
                                   QStringLiteral("Motif = 'ME' And DateTransport >= #31-03-2026#"));
    // The literal has moved from the text into the bound values, so a typed filter never becomes
    // part of the SQL as it stands.
    EXPECT_FALSE(s.sql.contains(QStringLiteral("'ME'")));
    const auto rows = run(db, s);
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.at(0, "NombreChamp1"), 1);   // the day-first date is the 31st of March
    // A missing key is refused while the statement is built, before a database is involved.
    EXPECT_THROW(statsTransports(1, catalogueText("StatsTransports1"), {std::nullopt}, kFrom, kTo, {}), StatsQueryError);
}

TEST_F(StatsFixture, CumulativeByPaymentModeOrBySecondKey)
{
    const auto byMode = run(db, cumulTransport(catalogueText("QueryRptCumulTransport"), std::nullopt, kFrom, kTo, {}));
    // Users: Billet 2.50 $, Comptant 3 $ (two trips, and the blank one); escorts: Billet 2.50 $ (three escorts).
    ASSERT_EQ(byMode.count(), 3);
    // Ordered by payment mode and, within a mode, users before escorts.
    EXPECT_EQ(byMode.column("Champ1"), (QVariantList{"Billet", "Billet", "Comptant"}));
    EXPECT_EQ(byMode.column("Expr1001"), (QVariantList{"Usager", "Accompagnateur", "Usager"}));
    // The 3 escorts paid by Billet are the 1 of 1 March and the 2 of 10 March. Comptant has 2
    // users, as the blank trip adds none.
    EXPECT_EQ(byMode.column("NombreChamp1"), (QVariantList{1, 3, 2}));
    QList<double> totals;
    for (const QVariant& v : byMode.column("Total"))
        totals << v.toDouble();
    // 3 escorts at 2.50 make 7.5 and 2 users at 3 make 6. These values are exact in binary, so
    // they can be compared for equality.
    EXPECT_EQ(totals, (QList<double>{2.5, 7.5, 6.0}));
    // The blank trip shows only in this column, on the users' line of its mode, Comptant.
    EXPECT_EQ(byMode.column("NBVoyagesBlancs"), (QVariantList{0, 0, 1}));
    const auto byPurpose = run(db, cumulTransport(catalogueText("QueryRptCumulTransport"), keyRow(db, 412), kFrom, kTo, {}));
    // Travail has no counted trip in March, but its blank trip still gives it a users' line. It
    // has no escorts' line, since that trip had none.
    EXPECT_EQ(byPurpose.column("Champ1"),
              (QVariantList{"** Auncun/NIL **", "** Auncun/NIL **", QString::fromUtf8("Médical"),
                            QString::fromUtf8("Médical"), "Travail"}));
}

// The blank-trip figures of the cumulatives count each blank trip once, on the
// users' line, or on the escorts' line when the users have no payment mode:
// the total and each group's sum equal the blank trips counted straight.
TEST_F(StatsFixture, TheCumulativesCountEachBlankTripOnce)
{
    // Users and escorts both have a payment mode on this trip and the next, so each could be
    // counted on two lines; the users' line alone must take it.
    trip("2026-03-13", "TR", "CA", "ROB", "ROB", 1, 2, "CO", "BI", 3, 2.5, nullptr, /*blank*/ true);
    trip("2026-03-14", "ME", "FR", "ALM", "ROB", 1, 1, "BI", "CO", 2.5, 3, nullptr, /*blank*/ true);
    // The users have no payment mode here, so the escorts' line is the only one that can carry the
    // blank trip.
    trip("2026-03-15", "ME", "FR", "ALM", "ROB", 1, 1, nullptr, "BI", 0, 2.5, nullptr, /*blank*/ true);
    // Blank and a transfer at once: the transfer rules it out, so it must not raise the total.
    trip("2026-03-16", "ME", "FR", "ALM", "ROB", 1, 1, "CO", "BI", 3, 2.5, nullptr, /*blank*/ true, /*transfer*/ true);
    // Counts the blank trips straight from the table, one row a trip, as the figure to compare
    // with. A trip qualifies if its users have a payment mode, or if it has escorts and they have
    // one, which is when the cumulative has a line for it. The group is an SQL expression put in
    // place of %1, and GROUP BY 1 refers to it.
    const auto counted = [&](const QString& group) {
        return db.select(QString::fromUtf8(
                             "SELECT %1, COUNT(*) FROM \"TransportsEffectués\" AS t "
                             "LEFT JOIN \"Motifs\" AS m ON m.\"CodeMotif\" = t.\"Motif\" "
                             "WHERE t.\"VoyageBlanc\" <> 0 AND t.\"Transfert\" = 0 "
                             "AND t.\"DateTransport\" BETWEEN '2026-03-01' AND '2026-03-31' "
                             "AND (t.\"ModePaiement\" IS NOT NULL OR (t.\"NombreAcc\" > 0 AND t.\"ModePaieAcc\" IS NOT NULL)) "
                             "GROUP BY 1 ORDER BY 1")
                             .arg(group));
    };
    struct Case {
        const char* name;
        std::optional<KeyRow> key;
        // The expression must give a trip the same label as Champ1 does, or the lookup by group
        // finds nothing. By payment mode a single group 'tous' is used, since the users and the
        // escorts of one trip can stand under different modes.
        QString group;
    } cases[] = {
        {"by payment mode", std::nullopt, QStringLiteral("'tous'")},
        {"by purpose", keyRow(db, 412), QString::fromUtf8("IFNULL(m.\"Motif\", '** Auncun/NIL **')")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = run(db, cumulTransport(catalogueText("QueryRptCumulTransport"), c.key, kFrom, kTo, {}));
        QMap<QString, int> byGroup;
        int total = 0;
        for (int r = 0; r < rows.count(); ++r) {
            const int blanks = rows.at(r, "NBVoyagesBlancs").toInt();
            // Adds the users' line and the escorts' line of a group together; a trip counted on
            // both would show as one too many.
            byGroup[c.key ? rows.at(r, "Champ1").toString() : QStringLiteral("tous")] += blanks;
            total += blanks;
        }
        // The four are those of 11, 13, 14 and 15 March, two under Travail and two under Médical.
        // Counting the 13th and the 14th on both lines would give 6.
        EXPECT_EQ(total, 4);   // the blank trip of the fixture and three of these; the transfer counts nowhere
        const auto expected = counted(c.group);
        // Only groups that have blank trips appear in the expected rows. A blank trip wrongly
        // given to another group is caught by a shortfall here or by the total above.
        for (int r = 0; r < expected.count(); ++r)
            EXPECT_EQ(byGroup.value(expected.rows[r][0].toString()), expected.rows[r][1].toInt())
                << expected.rows[r][0].toString().toStdString();
    }
}

TEST_F(StatsFixture, OperationStatisticsByRouteAndDailyCountsTakeTheFilter)
{
    const auto daily = run(db, withFilterOnly(catalogueText("QueryMoyenneJournaliere"), kFrom, kTo, {}));
    // The 11th and 12th have no row, as the blank trip and the transfer are not counted.
    EXPECT_EQ(daily.column("DateTransport"), (QVariantList{"2026-03-01", "2026-03-10", "2026-03-31"}));
    // The days of the week count from Sunday as 1: 1 March 2026 is a Sunday, and the 10th and the
    // 31st are Tuesdays, 3.
    EXPECT_EQ(daily.column("JourneeSemaine"), (QVariantList{1, 3, 3}));
    const auto filtered = run(db, withFilterOnly(catalogueText("QueryMoyenneJournaliere"), kFrom, kTo,
                                                 QStringLiteral("Motif = 'ME'")));
    // The medical trips fall on two days, so the row of the 10th goes.
    EXPECT_EQ(filtered.count(), 2);
}

TEST(StatsQueryTexts, TheBoardingListFollowsEachLegsDefiscienceWithItsSens)
{
    TestDatabase db;
    const QString day = catalogueText("QueryReservationDate");
    // Each UNION ALL joins one more SELECT, so n of them mean n + 1 SELECTs, each with its own
    // placeholder. All must be rewritten alike, since the parts of a union need the same number of
    // columns.
    EXPECT_EQ(day.count(QString::fromUtf16(placeholder::kDefiscience)), day.count(QStringLiteral("UNION ALL")) + 1);
    // Only the column names are looked at, so the day needs no legs.
    const auto rows = db.select(boardingListText(day), {db::Value(QDate(2026, 3, 2))});
    const qsizetype at = rows.columns.indexOf(QStringLiteral("Defiscience"));
    // A missing column gives -1, and at + 1 would then point at the first column.
    ASSERT_GE(at, 0);
    EXPECT_EQ(rows.columns.value(at + 1), QStringLiteral("Sens"));
    EXPECT_EQ(formatHundredths(1234.5), QString::fromUtf8("1 234,50"));
    // 0.125 is exact in binary, so this is a true half and shows that it rounds up; rounding to
    // the even digit would give 0,12.
    EXPECT_EQ(formatHundredths(0.125), QString::fromUtf8("0,13"));
}

namespace {

// Four changes of March 2026 on the users' current files (two general
// admissions, one without a type), one on an older file, one of April.
class AdmissionStatsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sex is read from the NAM, whose month is raised by 50 for a woman: 61 in the number
        // of 000002 makes her the one woman, 11 and 01 make 000001 and 000003 men. 000004 has no
        // NAM and so counts for neither.
        db.exec(QString::fromUtf8(
            "INSERT INTO \"Defisciences\" VALUES ('DM', 'Paraplégie', 'M'), ('DI', 'Trisomie', 'I');"
            "INSERT INTO \"Appareils\" VALUES ('FR', 'Fauteuil roulant', 'F'), ('CA', 'Canne', 'A');"
            "INSERT INTO \"MoyenTransports\" VALUES ('M', 'Minibus', 'M'), ('T', 'Taxi', 'T');"
            "INSERT INTO \"Usagers\" (\"Matricule\", \"Nom\", \"NAM\", \"DateReception\") VALUES "
            "('000001', 'Roy', 'ROYL40110112', '2026-01-10'), ('000002', 'Gagné', 'GAGM40610112', '2026-02-01'),"
            "('000003', 'Tremblay', 'TREJ40010112', '2026-02-15'), ('000004', 'Côté', NULL, '2026-02-20');"));
        // The second argument is the reception date of the file the change belongs to. It equals
        // the user's DateReception in Usagers for the first four changes, which makes them changes
        // of the current file.
        change("000001", "2026-01-10", "2026-03-05", "AG", "A", "DM", "FR", "M");
        change("000002", "2026-02-01", "2026-03-20", "AG", "E", "DI", "CA", "T");
        // In force on the last day of the period, and the next change on the first, so both ends
        // must be included. One has Null and the other empty text as its type, which the
        // statistics must put in one group.
        change("000003", "2026-02-15", "2026-03-31", nullptr, "A", "DM", nullptr, "M");
        change("000004", "2026-02-20", "2026-03-01", "", "A", nullptr, nullptr, nullptr);
        change("000001", "2025-05-01", "2026-03-10", "AP6", "A", "DM", "FR", "M");   // an older file
        change("000002", "2026-02-01", "2026-04-01", "AG", "A", "DM", "FR", "M");     // after the period
    }
    // Adds one change to the file given by matricule and reception date; that pair decides whether
    // it is the user's current one.
    void change(const char* matricule, const char* reception, const char* inForce, const char* type,
                const char* decision, const char* defi, const char* appareil, const char* transport)
    {
        // Null and empty text are kept apart here: a null pointer stores Null, while "" stores an
        // empty text.
        auto v = [](const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
        db.insert(QStringLiteral("ModificationsAdmissions"),
                  {{"Matricule", matricule}, {"DateReception", reception}, {"DateEntreeEnVigueur", inForce},
                   {"TypeAdmission", v(type)}, {QString::fromUtf8("TypeDécision"), v(decision)}, {"Defiscience", v(defi)},
                   {"Appareils", v(appareil)}, {"TypeTransport", v(transport)}});
    }
    testsupport::Rows statAdmission(const char* command, const QList<std::optional<KeyRow>>& keys,
                                    const QString& filter = {}, QDate from = kFrom, QDate to = kTo)
    {
        // The qualified name is needed, as this member hides the function of the same name. The
        // list of changes goes along in each call, because keys without a table of their own are
        // read from it.
        return run(db, printing::statAdmission(catalogueText(command), keys, from, to, filter, catalogueText("QueryModiAdmission")));
    }
    TestDatabase db;
};

} // namespace

TEST(StatsQueryTexts, AdmissionPlaceholdersStandWhereTheRewriteLooksForThem)
{
    auto count = [](const QString& text, const char16_t* what) { return text.count(QString::fromUtf16(what)); };
    // The placeholder is searched as exact text, so a different spacing or one occurrence more or
    // less in the catalogue shows here, with the command and the placeholder named in the message.
    struct Case { const char* command; const char16_t* placeholder; qsizetype times; };
    const Case cases[] = {
        {"QueryStatAdmission", placeholder::kTypeAdmission, 3},     {"QueryStatAdmission", placeholder::kAdmissionJoinEnd, 1},
        {"QueryStatAdmission", placeholder::kTrueLower, 1},         {"QueryStatAdmission2", placeholder::kTypeAdmission, 3},
        {"QueryStatAdmission2", placeholder::kTypeDecision, 3},     {"QueryStatAdmission2", placeholder::kAdmissionJoinsEnd, 1},
        {"QueryStatAdmission2", placeholder::kTrueLower, 1},        {"QuerySommaireAdmissions", placeholder::kTrueLower, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(count(catalogueText(c.command), c.placeholder), c.times)
            << c.command << " " << QString::fromUtf16(c.placeholder).toStdString();
}

TEST_F(AdmissionStatsFixture, OneKeyCountsTheChangesOfTheCurrentFilesInForceInThePeriod)
{
    // The stored key (the change's own admission code), then the admission type's name through its join.
    const auto stored = statAdmission("QueryStatAdmission", {});
    EXPECT_EQ(stored.column("Champ1"), (QVariantList{"** Auncun/NIL **", "AG"}));   // Null and "" are one group
    // The two without a type are 000003 and 000004; the two of AG are 000001 and 000002. The
    // change on the older file and the one of April would add to AP6 and AG if they were let in.
    EXPECT_EQ(stored.column("NombreChamp1"), (QVariantList{2, 2}));
    const auto byType = statAdmission("QueryStatAdmission", {keyRow(db, 13)});
    EXPECT_EQ(byType.column("Champ1"), (QVariantList{"** Auncun/NIL **", QString::fromUtf8("Admission générale")}));
    EXPECT_EQ(byType.column("NombreChamp1"), (QVariantList{2, 2}));
    // Keys that name no table, and a join column, read the list of changes: the change's own device.
    EXPECT_EQ(statAdmission("QueryStatAdmission", {keyRow(db, 1)}).count(), 4);
    const auto byName = statAdmission("QueryStatAdmission", {keyRow(db, 2)});
    EXPECT_EQ(byName.column("Champ1"), (QVariantList{QString::fromUtf8("Côté"), QString::fromUtf8("Gagné"), "Roy", "Tremblay"}));
    const auto byDevice = statAdmission("QueryStatAdmission", {keyRow(db, 16)});
    EXPECT_EQ(byDevice.column("Champ1"), (QVariantList{"** Auncun/NIL **", "Canne", "Fauteuil roulant"}));
    // Two changes have no device, one has CA and one has FR: 2 + 1 + 1 covers the four changes.
    EXPECT_EQ(byDevice.column("NombreChamp1"), (QVariantList{2, 1, 1}));
    // With the ends of the period swapped no day lies between them, so the result is empty and not
    // an error.
    EXPECT_EQ(statAdmission("QueryStatAdmission", {keyRow(db, 13)}, {}, kTo, kFrom).count(), 0);
}

TEST_F(AdmissionStatsFixture, TwoKeysGroupByTheSecondThenTheFirstAndTheFilterNamesEitherTable)
{
    // The second key is the outer group here and comes out as Champ2; with statsTransports it is
    // the first key of the list that does.
    const auto rows = statAdmission("QueryStatAdmission2", {keyRow(db, 13), keyRow(db, 30)});
    ASSERT_EQ(rows.count(), 3);
    EXPECT_EQ(rows.column("Champ2"), (QVariantList{"Admis", "Admis", "Non admis"}));
    EXPECT_EQ(rows.column("Champ1"), (QVariantList{"** Auncun/NIL **", QString::fromUtf8("Admission générale"),
                                                   QString::fromUtf8("Admission générale")}));
    // Admis holds the two changes without a type and the one of 000001; Non admis holds that of
    // 000002, whose decision is E.
    EXPECT_EQ(rows.column("NombreChamp1"), (QVariantList{2, 1, 1}));
    // Two keys on one table each read their own row.
    const auto same = statAdmission("QueryStatAdmission2", {keyRow(db, 30), keyRow(db, 30)});
    EXPECT_EQ(same.column("Champ2"), same.column("Champ1"));
    // "Nom" is the user's, "TypeDécision" the change's; the typed text is bound.
    const auto s = printing::statAdmission(catalogueText("QueryStatAdmission2"), {keyRow(db, 13), keyRow(db, 30)}, kFrom,
                                           kTo, QString::fromUtf8("Nom = 'Roy' Or TypeDécision = 'E'"), catalogueText("QueryModiAdmission"));
    EXPECT_FALSE(s.sql.contains(QStringLiteral("'Roy'")));
    const auto filtered = run(db, s);
    // The name lets in the change of 000001 and the decision that of 000002, one in each group.
    // The older file of 000001 stays out although its user's name matches.
    EXPECT_EQ(filtered.column("Champ2"), (QVariantList{"Admis", "Non admis"}));
    EXPECT_EQ(filtered.column("NombreChamp1"), (QVariantList{1, 1}));
}

TEST_F(AdmissionStatsFixture, TheSummaryCountsAndSharesBySexDeficiencyMeansAndDevice)
{
    const auto r = statAdmission("QuerySommaireAdmissions", {});
    ASSERT_EQ(r.count(), 1);
    // Pins the number of columns, as the cases below look at only some of them.
    ASSERT_EQ(r.columns.size(), 28);
    struct Case { const char* column; QVariant value; };
    // A share is taken of its own total, which leaves out changes without a value: 2 men of 3 are
    // 66,67 %. Only two of the four changes have a device, so one wheelchair is 50,00 % and not
    // 25.
    const Case cases[] = {
        {"SommeHomme", 2}, {"SommeFemme", 1}, {"TotalSexe", 3},   // 000004 has no NAM
        {"PercentHomme", QString::fromUtf8("66,67 %")}, {"PercentFemme", QString::fromUtf8("33,33 %")},
        {"SommeDefiMotrice", 2}, {"SommeDefiIntellectuelle", 1}, {"SommeDefiVisuelle", 0}, {"TotalDefisciences", 3},
        {"PercentDefiMotrice", QString::fromUtf8("66,67 %")}, {"PercentDefiVisuelle", QString::fromUtf8("0,00 %")},
        {"SommeVehiculeMinibus", 2}, {"SommeVehiculeTaxi", 1}, {"TotalMoyenTranport", 3},
        {"SommeAppareilFauteuil", 1}, {"SommeAppareilAmbulant", 1}, {"TotalAppareils", 2},
        {"PercentAppareilFauteuil", QString::fromUtf8("50,00 %")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.at(0, QString::fromUtf8(c.column)), c.value) << c.column;
    // The filter means what it means in the list, whose Sexe is read from the NAM ("Femme" without one).
    const auto women = statAdmission("QuerySommaireAdmissions", {}, QStringLiteral("Sexe = 'Femme'"));
    // The filter lets in 000002 and 000004, but the sums by sex count only users with a NAM, so
    // 000004 passes the filter and still adds nothing.
    EXPECT_EQ(women.at(0, "TotalSexe"), 1);
    EXPECT_EQ(women.at(0, "SommeFemme"), 1);
    EXPECT_EQ(women.at(0, "TotalDefisciences"), 1);
    // No change in force: one row of empty sums and shares, totals 0.
    const auto none = statAdmission("QuerySommaireAdmissions", {}, {}, QDate(2030, 1, 1), QDate(2030, 12, 31));
    // An aggregate without groups returns a row even when nothing matches, so the report has one
    // line to read.
    ASSERT_EQ(none.count(), 1);
    // SUM over no rows is Null in SQL, so the sums and the shares made from them are empty and not
    // 0.
    EXPECT_EQ(none.at(0, "SommeHomme"), QVariant());
    EXPECT_EQ(none.at(0, "PercentHomme"), QVariant());
    EXPECT_EQ(none.at(0, "TotalSexe"), 0);
    EXPECT_EQ(none.at(0, "TotalAppareils"), 0);
}

TEST_F(AdmissionStatsFixture, EveryKeyOfTheAdmissionsFieldCatalogueGroupsTheChanges)
{
    const auto keys = db.select(QStringLiteral("SELECT NoChampFiltre FROM ChampFiltre WHERE IsAdmission <> 0"));
    // Without this the loop would pass on an empty list of keys and prove nothing.
    ASSERT_GT(keys.count(), 30);
    for (const QVariant& no : keys.column(QStringLiteral("NoChampFiltre"))) {
        const auto key = keyRow(db, no.toInt());
        // Each key is paired with key 30, so its join is tested beside that of a second key.
        const auto s = printing::statAdmission(catalogueText("QueryStatAdmission2"), {key, keyRow(db, 30)}, kFrom, kTo,
                                               {}, catalogueText("QueryModiAdmission"));
        // Preparing first names the key whose statement is wrong. The statement is run only if it
        // prepares, so one broken key does not hide the others.
        EXPECT_EQ(db.prepareError(s.sql), QString()) << no.toInt();
        if (db.prepareError(s.sql).isEmpty()) {
            qint64 changes = 0;
            for (const QVariant& n : run(db, s).column(QStringLiteral("NombreChamp1")))
                changes += n.toLongLong();
            // Whatever the key, its groups must add up to the four changes: a join that loses rows
            // gives fewer, and one that matches a change twice gives more.
            EXPECT_EQ(changes, 4) << no.toInt();
        }
    }
}
