// The users' list report U1 of the print window on the generated database
// (2,000 user files): the header and data steps as a preview runs them (the
// users list's recordset open as its window leaves it, cloned and sorted by
// name), the page model, and with the PDF of those pages; the same with the
// list closed, so that the data step reads the files first; U4's labels alike.
// Offscreen platform.
//
//   build/bench/bench_user_lists [--benchmark_filter=...]
//
// Goal: U1 of 2,000 files, PDF included, under 2 s.
#include "support/BenchProgram.h"

#include "data/VelmoranData.h"
#include "platform/controls/DataCombo.h"
#include "platform/db/Recordset.h"
#include "platform/report/ReportRenderer.h"
#include "printing/FenImprimer.h"
#include "printing/Install.h"

#include <QDir>
#include <benchmark/benchmark.h>

namespace {

// The print window on U1 or U4, sorted by name, over the users list as its window leaves it.
std::unique_ptr<printing::FenImprimer> window(const char* key)
{
    bench::program(QStringLiteral("velmoran-bench-user-lists.mdb"), [] { printing::installPrinting(); });
    db::Recordset& list = data::VelmoranData::instance().Recordsets(QStringLiteral("QueryUsagersPlus"));
    if (!list.isOpen()) {
        list.open();
        list.setFilter(QStringLiteral("EtatDossier = 'A'"));
        list.setSort(QStringLiteral("Matricule"));
    }
    auto w = std::make_unique<printing::FenImprimer>();
    w->jumpTo(QString::fromUtf8(key));
    w->cmbChampTri[0]->setBoundText(QStringLiteral("4"));   // "Nom, prénom"
    return w;
}

// One run of the report: the steps, then the pages; with a file name, the PDF too.
int run(printing::FenImprimer& w, const QString& pdf)
{
    w.InitTypeRapport();
    if (!w.ChangeEnteteRapport() || !w.MAJRequeteRapport())
        throw std::runtime_error("the report's steps failed");
    const report::PageModel pages = w.Report->layout();
    if (!pdf.isEmpty())
        report::writePdf(pages, pdf);
    return pages.pageCount();
}

void measure(benchmark::State& state, const char* key, bool pdf)
{
    auto w = window(key);
    const QString file = pdf ? QDir::temp().filePath(QStringLiteral("velmoran-bench-%1.pdf").arg(QLatin1String(key))) : QString();
    int pages = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(pages = run(*w, file));
    state.counters["pages"] = pages;
    state.counters["rows"] = w->Report->sourceRowCount();
}

void BM_U1Pages(benchmark::State& state) { measure(state, "U1", false); }
// The users list never opened: the data step reads the 2,000 files first.
void BM_U1PdfListClosed(benchmark::State& state)
{
    auto w = window("U1");
    db::Recordset& list = data::VelmoranData::instance().Recordsets(QStringLiteral("QueryUsagersPlus"));
    const QString file = QDir::temp().filePath(QStringLiteral("velmoran-bench-U1.pdf"));
    for (auto _ : state) {
        state.PauseTiming();
        list.close();
        state.ResumeTiming();
        benchmark::DoNotOptimize(run(*w, file));
    }
    state.counters["rows"] = w->Report->sourceRowCount();
}
void BM_U1Pdf(benchmark::State& state) { measure(state, "U1", true); }
void BM_U4LabelsPdf(benchmark::State& state) { measure(state, "U4", true); }
BENCHMARK(BM_U1Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_U1Pdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_U1PdfListClosed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_U4LabelsPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::runWindowBenchmarks(argc, argv); }
