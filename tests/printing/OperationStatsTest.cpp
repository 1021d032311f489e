/*
 * Checks the printed operation reports, and the query behind one of them, against a few March 2026
 * rows small enough to add up by hand. The fixture starts a print session and fills the tables
 * before a test opens its FenImprimer; each test then picks a report by its key, sets the month
 * and compares slices of the preview's texts in printing order. The expected figures are therefore
 * tied to the inserted rows, and a changed or added row shifts totals in several tests at once.
 * The last test does without the window and reads the statistics query's recordset column by
 * column.
 */
#include "printing/FenImprimer.h"
#include "PrintSession.h"
#include "PreviewTexts.h"
#include "printing/PrintState.h"

#include "data/Catalogue.h"
#include "data/VelmoranData.h"
#include "platform/controls/DatePicker.h"
#include "platform/db/Clock.h"
#include "services/CurrentOperator.h"
#include "services/ListState.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

using printing::FenImprimer;

namespace {

// March 2026 on two routes: a minibus (01) and a taxi (02). Monday the 2nd and
// the 9th, Tuesday the 3rd; a blank trip and an impossibility; the hours of
// service of three days, one of them longer than a day's worth in a sum.
class OperationStats : public testsupport::Test {
protected:
    // As a member it is built before SetUp and destroyed only after TearDown, so the print session
    // begins and ends while the database still exists.
    testsupport::TestDatabase db;

    void SetUp() override
    {
        startPrintSession(QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
        // The rows are chosen to tell rules apart. The impossibilities have no route, so they can
        // enter the daily counts but no route's line. Route 02's only day, the 3rd, falls between
        // route 01's two, and route 01 belongs to establishment 002, so sorting by date, by route
        // and by establishment gives three different orders. The cancellation of 1 April lies just
        // past the period and must stay out of the totals.
        db.exec(QString::fromUtf8(
            "INSERT INTO \"Etablissements\" (\"CodeEtablissement\", \"Etablissement\") VALUES ('001', 'Centre d''accueil'), "
            "('002', 'Hôpital');"
            "INSERT INTO \"MoyenTransports\" VALUES ('MB', 'Minibus', 'M'), ('TX', 'Taxi', 'T');"
            "INSERT INTO \"Routes\" (\"NuméroRoute\", \"NomRoute\", \"Véhicule\") VALUES ('01', 'Nord', 'MB'), ('02', 'Sud', 'TX');"
            "INSERT INTO \"Motifs\" VALUES ('ME', 'Médical', 'M'), ('TR', 'Travail', 'T');"
            "INSERT INTO \"CodesImpossibilite\" VALUES ('AN', 'Annulé sur place'), ('AB', 'Absent');"
            "INSERT INTO \"Usagers\" (\"Matricule\", \"Nom\", \"Prenom\") VALUES ('1001', 'Roy', 'Marie');"
            "INSERT INTO \"TransportsEffectués\" (\"DateTransport\", \"Route\", \"Course\", \"Matricule\", \"Motif\", "
            "\"NombreUsager\", \"NombreAcc\", \"VoyageBlanc\", \"Transfert\", \"CodeImpossibilite\") VALUES "
            "('2026-03-02', '01', 'A', '1001', 'ME', 1, 1, 0, 0, NULL), ('2026-03-02', '01', 'A', '1001', 'TR', 1, 0, 0, 0, NULL),"
            "('2026-03-09', '01', 'B', '1001', 'ME', 1, 0, 0, 0, NULL), ('2026-03-03', '02', 'C', '1001', 'TR', 1, 0, 0, 0, NULL),"
            "('2026-03-02', '01', 'A', '1001', 'ME', 1, 0, 1, 0, NULL), ('2026-03-03', NULL, NULL, '1001', 'ME', 1, 0, 0, 0, 'AN'),"
            "('2026-03-09', NULL, NULL, '1001', 'ME', 1, 0, 0, 0, 'AN'), ('2026-03-03', NULL, NULL, '1001', 'ME', 1, 0, 0, 0, 'AB');"
            "INSERT INTO \"StatsComplementaires\" (\"DateStats\", \"Route\", \"NbKilo\", \"NbKiloHorsTerr\", "
            "\"TotalHeureService\", \"HeureDebut\", \"HeureFin\", \"NomChauffeur\", \"NoVehicule\", \"Etablissement\") VALUES "
            "('2026-03-02', '01', 100, 10, '03:45:00', '06:30:00', '10:15:00', 'Gagnon', 'V1', '002'),"
            "('2026-03-03', '02', 40, 0, '02:30:00', '07:00:00', '09:30:00', 'Lavoie', 'T7', '001'),"
            "('2026-03-09', '01', 250, 30, '20:30:00', '05:00:00', '23:59:00', 'Gagnon', 'V1', '002');"
            "INSERT INTO \"StatAnnulations\" VALUES ('2026-03-02', 4), ('2026-03-03', 2), ('2026-04-01', 9);"));
    }
    void TearDown() override
    {
        // The session ends before the base class tears down, the reverse of the order in which
        // they are set up.
        endPrintSession();
        testsupport::Test::TearDown();
    }

    // The texts of every page of a report of March, with the filter in use when given.
    QStringList run(FenImprimer& w, const char* key, const QString& filter = {})
    {
        // The list state is shared beyond this window, so it is written on every run: an empty
        // filter also clears the one left by an earlier run.
        services::listState().strFiltreTranspEff = filter;
        clickNode(w, key);
        w.dteDateDebut->setValue(QDate(2026, 3, 1));
        w.dteDateFin->setValue(QDate(2026, 3, 31));
        // Set both ways, not just ticked, because the tests call run several times on one window
        // and a tick would otherwise carry over to the next report.
        w.chkFiltre->setChecked(!filter.isEmpty());
        return previewTexts(w);
    }
    // The texts from `first` on, as many as `expected` holds.
    static QStringList from(const QStringList& texts, const QString& first, qsizetype count)
    {
        // Matches a whole text, not a part of one, and stops at the first occurrence. A missing
        // text gives an empty list, so the comparison fails plainly; a slice running past the end
        // just comes back shorter.
        const qsizetype at = texts.indexOf(first);
        return at < 0 ? QStringList() : texts.mid(at, count);
    }
};

} // namespace

TEST_F(OperationStats, OperationStatisticsPrintEachRouteTheTotalsAndTheAveragesByVehicleType)
{
    FenImprimer w;
    const QStringList t = run(w, "S2");
    // Route 01: three trips made of users (the blank one left out), one escort, 2 days' runs.
    const QStringList route1 = from(t, QStringLiteral("01 - Nord"), 4);
    EXPECT_EQ(route1, (QStringList{"01 - Nord", "3", "1", "4"}));
    EXPECT_TRUE(t.contains(QStringLiteral("24:15")));   // route 01's hours of service: 3:45 and 20:30
    // The formulas hold quoted text, hence the inner apostrophes. Hours run on past a day instead
    // of wrapping: 3:45 + 20:30 = 24:15 for the minibus, and with the taxi's 2:30 the whole comes
    // to 26:45.
    EXPECT_EQ(w.Report->formulaText(6), QStringLiteral("'26:45'"));
    EXPECT_EQ(w.Report->formulaText(7), QStringLiteral("'24:15'"));
    EXPECT_EQ(w.Report->formulaText(8), QStringLiteral("'2:30'"));
    EXPECT_EQ(w.Report->formulaText(9), QString::fromUtf8("'—'"));   // no bus: the design's dash
    // The averages under the totals: minibus, taxi, bus; then the hours of every type.
    const QStringList byType = from(t, QStringLiteral("Minibus"), 8);
    // 350 is 100 + 250, route 01's kilometres for its two days; the 10 and 30 out of the territory
    // are already within them and are not added again.
    EXPECT_EQ(byType.mid(0, 6), (QStringList{"Minibus", "3", "1", "4", "350", "24:15"}));
    EXPECT_EQ(from(t, QStringLiteral("Autobus"), 8).mid(5), (QStringList{QString::fromUtf8("—"), QString::fromUtf8("—"),
                                                                          QString::fromUtf8("—")}));
    EXPECT_EQ(from(t, QStringLiteral("Heures de service, tous types"), 2).value(1), QStringLiteral("26:45"));
    // Of the six medical rows only two count here: the blank trip and the three impossibilities
    // are left out. The one escort brings the total to 3.
    EXPECT_EQ(from(t, QString::fromUtf8("Médical"), 4), (QStringList{QString::fromUtf8("Médical"), "2", "1", "3"}));
    EXPECT_EQ(from(t, QStringLiteral("Travail"), 4), (QStringList{"Travail", "2", "0", "2"}));
    EXPECT_EQ(w.Report->formulaText(4), QStringLiteral("'01-03-2026'"));
}

TEST_F(OperationStats, DailyStatisticsGroupTheDaysByWeekdayWithTheirAverageAndTakeTheFilter)
{
    FenImprimer w;
    const QStringList t = run(w, "S3");
    // Mondays: the 2nd (two trips; the blank one is not counted) and the 9th (two);
    // Tuesday the 3rd: three, impossibilities included.
    EXPECT_EQ(from(t, QStringLiteral("lundi"), 11),
              (QStringList{"lundi", "2 mars 2026", "2", "9 mars 2026", "2", "2", "jours", "Total", "Moyenne par jour",
                           "2,0", "4"}));
    EXPECT_EQ(from(t, QStringLiteral("mardi"), 9).mid(3), (QStringList{"1", "jours", "Total", "Moyenne par jour", "3,0", "3"}));
    // The average is taken over the days, 7 / 3 = 2,3, and not over the weekday averages, which
    // would give (2,0 + 3,0) / 2 = 2,5.
    EXPECT_EQ(from(t, QString::fromUtf8("Toute la période"), 4).mid(2), (QStringList{"2,3", "7"}));
    const QStringList filtered = run(w, "S3", QStringLiteral("Motif = 'TR'"));
    EXPECT_TRUE(filtered.contains(QStringLiteral("Motif = 'TR'")));
    // The filter keeps one trip on the 2nd and one on the 3rd. The 9th has none left and drops out
    // of the divisor too: 2 / 2 = 1,0, where three days would print 0,7.
    EXPECT_EQ(from(filtered, QString::fromUtf8("Toute la période"), 4).mid(2), (QStringList{"1,0", "2"}));
}

TEST_F(OperationStats, ComplementaryStatisticsGroupByDateRouteOrEstablishmentWithTheirTotals)
{
    FenImprimer w;
    const QStringList byDate = run(w, "SC1");
    EXPECT_EQ(from(byDate, QStringLiteral("Date : 02-03-2026"), 3),
              (QStringList{"Date : 02-03-2026", "01, Nord", "Gagnon"}));
    const QStringList byRoute = run(w, "SC2");
    // Route 01's two days in date order, then its totals: hours past a day, kilometres.
    EXPECT_EQ(from(byRoute, QStringLiteral("Route : 01, Nord"), 2), (QStringList{"Route : 01, Nord", "02-03-2026"}));
    // The kilometres print as inside the territory, outside it, and both: (100 - 10) + (250 - 30)
    // = 310, then 10 + 30 = 40, then 350.
    EXPECT_EQ(from(byRoute, QStringLiteral("Total : 01, Nord"), 5),
              (QStringList{"Total : 01, Nord", "24:15", "310", "40", "350"}));
    EXPECT_LT(byRoute.indexOf(QStringLiteral("Route : 01, Nord")), byRoute.indexOf(QStringLiteral("Route : 02, Sud")));
    // Route 02 adds 2:30 and 40 kilometres, none of them outside, so 310 becomes 350 and 350
    // becomes 390 while the 40 outside stays.
    EXPECT_EQ(from(byRoute, QStringLiteral("Total de la période"), 5),
              (QStringList{QString::fromUtf8("Total de la période"), "26:45", "350", "40", "390"}));
    const QStringList byPlace = run(w, "SC3");
    // Establishment 001 comes first although its only day is later than the first day of 002,
    // which shows the sort is by establishment and not by date.
    EXPECT_LT(byPlace.indexOf(QString::fromUtf8("Établissement : 001, Centre d'accueil")),
              byPlace.indexOf(QString::fromUtf8("Établissement : 002, Hôpital")));
    EXPECT_EQ(from(byPlace, QString::fromUtf8("Total : 002, Hôpital"), 2).value(1), QStringLiteral("24:15"));
    // After three groupings the shared command must still hold the catalogue's text; a grouping
    // left behind in it would change whatever runs the query next.
    EXPECT_EQ(data::VelmoranData::instance().Commands(QStringLiteral("QueryStatsCompl")).text(),
              data::Catalogue::builtIn().command(QStringLiteral("QueryStatsCompl")).text);
}

TEST_F(OperationStats, CancellationsBlankTripsAndImpossibilitiesPrintTheirTotals)
{
    FenImprimer w;
    const QStringList cancellations = run(w, "S7");
    EXPECT_EQ(from(cancellations, QStringLiteral("lundi 2 mars 2026"), 4),
              (QStringList{"lundi 2 mars 2026", "4", "mardi 3 mars 2026", "2"}));
    // 4 + 2 = 6 over two days gives 3,0; the 9 of 1 April would make it 15.
    EXPECT_EQ(from(cancellations, QStringLiteral("Total des annulations"), 6),
              (QStringList{"Total des annulations", "6", "2", "jours", "Moyenne par jour", "3,0"}));
    const QStringList blank = run(w, "S8");
    EXPECT_EQ(from(blank, QStringLiteral("lundi 2 mars 2026"), 4), (QStringList{"lundi 2 mars 2026", "1001", "Roy, Marie", "1"}));
    EXPECT_EQ(from(blank, QStringLiteral("Total des voyages blancs"), 2).value(1), QStringLiteral("1"));
    const QStringList impossible = run(w, "S9");
    // By code: Absent (one day), then Annulé sur place (two days).
    EXPECT_EQ(from(impossible, QStringLiteral("Absent"), 5),
              (QStringList{"Absent", "mardi 3 mars 2026", "1", "Total : Absent", "1"}));
    // Skips the code's heading and two pairs of day and count, 1 + 2 × 2 = 5 texts, to land on the
    // total.
    EXPECT_EQ(from(impossible, QString::fromUtf8("Annulé sur place"), 7).mid(5),
              (QStringList{QString::fromUtf8("Total : Annulé sur place"), "2"}));
    EXPECT_EQ(from(impossible, QString::fromUtf8("Total des impossibilités"), 2).value(1), QStringLiteral("3"));
}

// Every split of a route's line on one route of two days: registered and
// occasional, out of the territory and local, the escorts' kinds, the devices,
// the purposes, and the blank trips, transfers and runs beside them.
TEST(OperationStatsSplits, EachColumnCountsItsOwnTripsOfTheRoute)
{
    testsupport::TestDatabase db;
    // Each row differs in what should move it from one column to another. The fourth has NULL for
    // both territory flags, the fifth is blank, the sixth a transfer, and the last falls in April,
    // outside the period.
    db.exec(QString::fromUtf8(
        "INSERT INTO \"MoyenTransports\" VALUES ('MB', 'Minibus', 'M');"
        "INSERT INTO \"Routes\" (\"NuméroRoute\", \"NomRoute\", \"Véhicule\") VALUES ('01', 'Nord', 'MB');"
        "INSERT INTO \"Motifs\" VALUES ('ME', 'Médical', 'M'), ('TR', 'Travail', 'T');"
        "INSERT INTO \"Appareils\" (\"CodesAppareils\", \"TypeAppareil\") VALUES ('FR', 'F'), ('MA', 'A');"
        "INSERT INTO \"TransportsEffectués\" (\"DateTransport\", \"Route\", \"Course\", \"Motif\", \"Appareil\", "
        "\"TypeAcc\", \"NoReservationReg\", \"HorsTerrDepart\", \"HorsTerrArrivee\", \"NombreUsager\", \"NombreAcc\", "
        "\"VoyageBlanc\", \"Transfert\", \"CodeImpossibilite\") VALUES "
        "('2026-03-02', '01', 'A', 'ME', 'FR', 'O', 5, 0, 0, 1, 1, 0, 0, NULL),"
        "('2026-03-02', '01', 'A', 'TR', 'MA', 'F', NULL, 1, 0, 1, 2, 0, 0, NULL),"
        "('2026-03-02', '01', 'B', 'ME', NULL, 'AD', NULL, 0, 1, 2, 1, 0, 0, 'AN'),"
        "('2026-03-09', '01', 'A', 'ME', 'FR', NULL, 7, NULL, NULL, 1, 0, 0, 0, NULL),"
        "('2026-03-09', '01', 'A', 'ME', 'FR', NULL, 7, 0, 0, 1, 1, 1, 0, NULL),"
        "('2026-03-09', '01', 'C', 'ME', 'FR', NULL, NULL, 0, 0, 1, 2, 0, 1, NULL),"
        "('2026-04-01', '01', 'A', 'ME', 'FR', 'O', 5, 0, 0, 1, 1, 0, 0, NULL);"));
    data::VelmoranData& d = db.data();
    // An ASSERT, because everything below reads the recordset this run fills.
    ASSERT_EQ(d.run(QStringLiteral("QueryStatExploitation"), {db::Value(QDate(2026, 3, 1)), db::Value(QDate(2026, 3, 31))}), 1);
    const db::Recordset& rs = d.Recordsets(QStringLiteral("QueryStatExploitation"));
    // The first four rows make the main count: 1 + 1 + 2 + 1 = 5 users and 1 + 2 + 1 + 0 = 4
    // escorts. Blank trips and transfers stay in their own columns. A reservation number makes a
    // trip registered, one flag at either end puts it out of the territory, and NULL flags count
    // as local. NbImpossibilite counts rows, so the third gives 1 despite its two users, and that
    // row remains in the main count. Run C counts although only a transfer rode it.
    const std::vector<std::pair<const char*, int>> expected{
        {"NombreTransport", 5}, {"NombreAcc", 4}, {"TotalTranport", 9},
        {"NombreAccObligatoire", 1}, {"NombreAccPayant", 3},
        {"NombreTransportAmbulant", 5}, {"NombreTransportFauteuil", 2},
        {"NombreTransportReg", 2}, {"NombreAccReg", 1}, {"TotalTransportReg", 3},
        {"NombreTransportOcc", 3}, {"NombreAccOcc", 3}, {"TotalTransportOcc", 6},
        {"NombreTransportHors", 3}, {"NombreAccHors", 3}, {"TotalTransportHors", 6},
        {"NombreTransportLocal", 2}, {"NombreAccLocal", 1}, {"TotalTransportLocal", 3},
        {"NombreTransportTransfert", 1}, {"NombreAccTransfert", 2}, {"TotalTransportTransfert", 3},
        {"NombreTransportBlanc", 1}, {"NombreAccBlanc", 1}, {"TotalTransportBlanc", 2},
        {"MinibusNombreTransport", 5}, {"MinibusNombreAcc", 4}, {"MinibusTotalTransport", 9}, {"TaxiNombreTransport", 0},
        {"MedicalNombreTransport", 4}, {"MedicalNbAcc", 2}, {"MedicalTotal", 6},
        {"TravailNombreTransport", 1}, {"TravailNbAcc", 2}, {"TravailTotal", 3}, {"EtudeTotal", 0},
        {"NbImpossibilite", 1}, {"NbCourse", 4}};   // the 2nd's runs A and B, the 9th's A and C
    EXPECT_EQ(rs.value(QStringLiteral("NomRouteCourse")).toText(), QStringLiteral("01 - Nord"));
    // EXPECT with the column's name lets one run of the test report every column that is off, not
    // just the first.
    for (const auto& [column, value] : expected)
        EXPECT_EQ(rs.value(QString::fromLatin1(column)).toLong(), value) << column;
}
