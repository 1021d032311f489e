// The annual admission reports (A3 to A6) of one year on the generated
// database, with ten years of admission changes added to it (about 30,000,
// three a year for each of its 2,000 users, on their current file or an older
// one) and the users' deficiencies, devices, receptions, admission and closing
// dates: the report's statement run through the catalogue, its rows handed to
// the report and its pages laid out, as the print window's preview does.
// Offscreen platform.
//
//   build/bench/bench_admission_reports [--benchmark_filter=...]
//
// Goal: each annual report of one year in under 3 s. The admission statistics
// (A1, A2) of the same year are measured beside them.
// With BENCH_ADMISSIONS_PDF=FOLDER it also writes each report's PDF there, to look at.

#include "support/BenchDatabase.h"
#include "support/BenchProgram.h"

#include "data/VelmoranData.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/report/ReportRenderer.h"
#include "printing/StatsQuery.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

const QDate kFrom(2019, 1, 1), kTo(2019, 12, 31);

// Codes and changes the generator does not make, written once into the copy.
const char* const kAdmissions = R"SQL(
INSERT OR IGNORE INTO "Defisciences" VALUES ('DM1', 'Paraplégie', 'M'), ('DM2', 'Hémiplégie', 'M'),
    ('DI1', 'Déficience intellectuelle', 'I'), ('DP1', 'Trouble psychique', 'P'), ('DV1', 'Cécité', 'V'),
    ('DA1', 'Autre déficience', 'A');
INSERT OR IGNORE INTO "Appareils" VALUES ('FR', 'Fauteuil roulant', 'F'), ('FM', 'Fauteuil motorisé', 'F'),
    ('MA', 'Marchette', 'A'), ('CA', 'Canne', 'A');
UPDATE "Usagers" SET
    "Defiscience" = CASE rowid % 6 WHEN 0 THEN 'DM1' WHEN 1 THEN 'DM2' WHEN 2 THEN 'DI1' WHEN 3 THEN 'DP1' WHEN 4 THEN 'DV1' ELSE 'DA1' END,
    "Appareil" = CASE rowid % 5 WHEN 0 THEN 'FR' WHEN 1 THEN 'FM' WHEN 2 THEN 'MA' WHEN 3 THEN 'CA' ELSE NULL END,
    "DateReception" = '2018-06-01',
    "DateAdmission" = date('2009-01-01', '+' || (rowid * 7 % 3650) || ' days'),
    "DateFermeture" = CASE WHEN "DateFermeture" IS NOT NULL THEN date('2015-01-01', '+' || (rowid * 13 % 1826) || ' days') END;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 29999)
INSERT INTO "ModificationsAdmissions" ("Matricule", "DateReception", "DateEntreeEnVigueur", "RaisonModification",
    "TypeDécision", "TypeAdmission", "Accompagnement", "Appareils", "Defiscience", "TypeTransport", "RestreintTransport?")
SELECT u."Matricule",
       CASE WHEN n.i % 4 = 0 THEN '2018-06-01' ELSE date('2010-01-01', '+' || (n.i * 37 % 3650) || ' days') END,
       date('2010-01-20', '+' || (n.i * 37 % 3650) || ' days'),
       CASE n.i % 9 WHEN 0 THEN 'DA' WHEN 1 THEN 'PA' WHEN 2 THEN 'USA' WHEN 3 THEN 'COM' WHEN 4 THEN 'DEM'
                    WHEN 5 THEN 'STA' WHEN 6 THEN 'BUR' WHEN 7 THEN 'DA' ELSE NULL END,
       substr('ABCDEFGAE', n.i % 9 + 1, 1),
       CASE n.i % 11 WHEN 0 THEN 'AP6' WHEN 1 THEN 'AP18' WHEN 2 THEN 'AG' WHEN 3 THEN 'PA' WHEN 4 THEN 'AS'
                     WHEN 5 THEN 'AN' WHEN 6 THEN 'AD' WHEN 7 THEN 'AE' WHEN 8 THEN 'TA' WHEN 9 THEN 'AG' ELSE 'VIS' END,
       CASE n.i % 7 WHEN 0 THEN 'O' WHEN 1 THEN 'F' WHEN 2 THEN 'AD' WHEN 3 THEN 'NA' WHEN 4 THEN 'RP' WHEN 5 THEN 'T' ELSE NULL END,
       u."Appareil", u."Defiscience", CASE n.i % 3 WHEN 0 THEN 'M' WHEN 1 THEN 'T' ELSE 'A' END, n.i % 5 = 0
FROM n JOIN "Usagers" AS u ON u.rowid = n.i % 2000 + 1;
)SQL";

data::VelmoranData& database()
{
    static data::VelmoranData* d = [] {
        const QString copy = QDir::temp().filePath("velmoran-bench-admissions.db");
        for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(copy + suffix);
        if (!QFile::copy(bench::cachedDatabase(), copy)) throw std::runtime_error("cannot copy the bench database");
        data::VelmoranData& v = data::VelmoranData::instance();
        v.VelmoranJet4().setDataSource(copy);
        v.VelmoranJet4().open();
        v.VelmoranJet4().execute(QString::fromUtf8(kAdmissions));
        return &v;
    }();
    return *d;
}

struct AnnualReport {
    const char* command;
    const char* definition;
    bool withStart;
};

// The statement, the rows handed to the report, the pages; returns the page count.
int runReport(const AnnualReport& a)
{
    data::VelmoranData& d = database();
    QList<db::Value> values{db::Value(kTo)};
    if (a.withStart)
        values.prepend(db::Value(kFrom));
    d.run(QString::fromUtf8(a.command), values);
    report::Report r = report::Report::create(QString::fromUtf8(a.definition));
    r.setFormulaText(1, report::formulaConstant(QString::fromUtf8("Transport adapté de l'Érable")));
    r.setFormulaText(4, report::formulaConstant((a.withStart ? kFrom : kTo).toString(QStringLiteral("dd-MM-yyyy"))));
    if (a.withStart)
        r.setFormulaText(5, report::formulaConstant(kTo.toString(QStringLiteral("dd-MM-yyyy"))));
    r.setDataSource(d.Recordsets(QString::fromUtf8(a.command)));
    const report::PageModel m = r.layout();
    if (const QByteArray folder = qgetenv("BENCH_ADMISSIONS_PDF"); !folder.isEmpty())
        report::writePdf(m, QDir(QString::fromUtf8(folder)).filePath(QString::fromUtf8(a.definition) + ".pdf"));
    return m.pageCount();
}

void BM_AnnualReport(benchmark::State& state)
{
    static const AnnualReport reports[] = {
        {"QueryRapportAnnuel", "crpRapportAnnuel", true},
        {"QueryRapportAnnuelDetails", "crpRapportAnnuelDetail", true},
        {"QueryRapportAnnuelResume", "crpRapportAnnuelResume", false},
        {"QueryRapportAnnuelFermes", "crpRapportAnnuelFermes", true},
    };
    const AnnualReport& a = reports[state.range(0)];
    state.SetLabel(a.definition);
    database();
    int pages = 0;
    for (auto _ : state)
        pages = runReport(a);
    state.counters["pages"] = pages;
}
BENCHMARK(BM_AnnualReport)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// A1 by admission type (and decision) and A2, with a filter on the list's own
// columns or without one: the statement made for the run, and its rows read.
void BM_AdmissionStatistics(benchmark::State& state)
{
    data::VelmoranData& d = database();
    const printing::KeyRow type{QStringLiteral("CodesAdmission.TypeAdmission"), QStringLiteral("CodesAdmission"),
                                QStringLiteral("TypeAdmission"), false, QStringLiteral("CodeAdmission")};
    const printing::KeyRow decision{QStringLiteral("CodesDecision.Description"), QStringLiteral("CodesDecision"),
                                    QString::fromUtf8("TypeDécision"), false, QStringLiteral("Code")};
    const int keys = int(state.range(0));
    const QString filter = state.range(1) ? QStringLiteral("Sexe = 'Homme' And Age >= 65") : QString();
    const char* command = keys == 0 ? "QuerySommaireAdmissions" : keys == 1 ? "QueryStatAdmission" : "QueryStatAdmission2";
    QList<std::optional<printing::KeyRow>> rows;
    if (keys > 0) rows << type;
    if (keys > 1) rows << decision;
    state.SetLabel(QStringLiteral("%1%2").arg(QString::fromUtf8(command), filter.isEmpty() ? QString() : QStringLiteral(" filtered"))
                       .toStdString());
    int count = 0;
    for (auto _ : state) {
        const printing::StatsStatement s = printing::statAdmission(
            d.Commands(QString::fromUtf8(command)).storedText(), rows, kFrom, kTo, filter,
            d.Commands(QStringLiteral("QueryModiAdmission")).storedText());
        db::Recordset rs(d.VelmoranJet4(), s.sql, s.values);
        rs.open();
        count = rs.recordCount();
    }
    state.counters["rows"] = count;
}
BENCHMARK(BM_AdmissionStatistics)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::runWindowBenchmarks(argc, argv); }
