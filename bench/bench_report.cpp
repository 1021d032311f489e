// The report engine over 5,000 detail rows in 50 groups (a group header, a
// footer with a count and a sum, page numbers "Page n de N"): laying out the
// page model, and writing the PDF of the laid-out pages. Offscreen platform.
//
//   build/bench/bench_report [--benchmark_filter=...]
//
// Goals: the page model in under 1 s, the PDF in under 2 s.
// With BENCH_REPORT_PDF=FILE it also keeps one PDF of the sample there, to look at.

#include "support/BenchProgram.h"
#include "platform/report/Report.h"
#include "platform/report/ReportRenderer.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 5000;

const char* const Definition = R"({
  "name": "crpBanc", "table": "VelmoranData_QueryBanc", "title": "Transports par route",
  "fields": [ {"name": "Route", "type": "text", "length": 2}, {"name": "NomPrenom", "type": "text", "length": 60},
              {"name": "DateTransport", "type": "date"}, {"name": "HeureDepart", "type": "date"},
              {"name": "Adresse", "type": "text", "length": 60}, {"name": "Montant", "type": "currency"} ],
  "formulas": [ "'Centre d''accueil'", "" ],
  "groups": [ {"field": "Route"} ],
  "sections": [
    {"name": "EnteteGroupe", "kind": "groupHeader", "group": 0, "height": 16, "objects": [
       {"expr": "'Route ' & {Route}", "w": 200, "bold": true} ]},
    {"name": "PiedGroupe", "kind": "groupFooter", "group": 0, "height": 16, "objects": [
       {"count": true, "w": 40}, {"sum": "Montant", "x": 470, "w": 60, "format": "0.00", "align": "right"} ]}
  ],
  "list": ["NomPrenom", "DateTransport", "HeureDepart", "Adresse", "Montant"] })";

report::Report sample()
{
    report::Report r(report::ReportDefinition::fromJson(Definition));
    std::vector<std::vector<db::Value>> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        rows.push_back({db::Value(QStringLiteral("%1").arg(i / 100, 2, 10, QChar(u'0'))),
                        db::Value(QStringLiteral("Tremblay-Côté, Marie-Ève %1").arg(i)),
                        db::Value(QDate(2002, 3, 1).addDays(i % 28)),
                        db::Value(QTime(6, 0).addSecs(60 * (i % 780))),
                        db::Value(QStringLiteral("%1, rue des Érables, Saint-Jérôme").arg(i % 900)),
                        db::Value::currency(2.5 + i % 7)});
    }
    r.setRows(std::move(rows));
    return r;
}

void BM_PageModel(benchmark::State& state)
{
    const report::Report r = sample();
    int pages = 0;
    for (auto _ : state) {
        const report::PageModel m = r.layout();
        pages = m.pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PageModel)->Unit(benchmark::kMillisecond);

void BM_Pdf(benchmark::State& state)
{
    const report::PageModel m = sample().layout();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("banc.pdf"));
    for (auto _ : state)
        benchmark::DoNotOptimize(report::writePdf(m, path));
    if (qEnvironmentVariableIsSet("BENCH_REPORT_PDF"))
        report::writePdf(m, qEnvironmentVariable("BENCH_REPORT_PDF"));
    state.counters["pages"] = m.pageCount();
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_Pdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::runWindowBenchmarks(argc, argv); }
