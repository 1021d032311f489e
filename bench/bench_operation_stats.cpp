// The operation statistics S2 of one year on the generated database
// (bench/support/BenchDatabase.h), through the print window's own steps: the
// heading step (the averages by vehicle type), the data step (the year's trips
// by route) and the page model, as the preview shows its first page.
// "sqlite_ms" is the two steps' statements stepped by plain SQLite in the same
// run. Offscreen platform.
//
//   build/bench/bench_operation_stats [--benchmark_filter=...]
//
// Goal: under 0.5 s for a year. Each benchmark runs five times and gives its
// min, median and max.
#include "support/BenchDatabase.h"
#include "support/BenchProgram.h"

#include "data/VelmoranData.h"
#include "platform/controls/DatePicker.h"
#include "platform/report/Report.h"
#include "platform/ui/Prompt.h"
#include "printing/FenImprimer.h"
#include "printing/Install.h"
#include "services/Forms.h"

#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

// The last whole year of trips made.
const QDate kFrom(bench::lastUpdateDay().year() - 1, 1, 1), kTo(bench::lastUpdateDay().year() - 1, 12, 31);

// The print window on S2 for the year.
printing::FenImprimer& window()
{
    static printing::FenImprimer* w = [] {
        bench::program(QStringLiteral("velmoran-bench-operation-stats.db"), [] { printing::installPrinting(); });
        static ui::PromptScript quiet;
        quiet.onUnexpected = [](const QString&) {};
        ui::Prompt::setScript(&quiet);
        auto* f = &services::Forms::load<printing::FenImprimer>();
        f->jumpTo(QStringLiteral("S2"));
        f->dteDateDebut->setValue(kFrom);
        f->dteDateFin->setValue(kTo);
        return f;
    }();
    return *w;
}

void minMax(benchmark::internal::Benchmark* b)
{
    bench::minAndMax(b->Repetitions(5)->Iterations(1)->Unit(benchmark::kMillisecond));
}

void BM_OperationStatisticsOfAYear(benchmark::State& state)
{
    printing::FenImprimer& w = window();
    int pages = 0;
    for (auto _ : state) {
        w.InitTypeRapport();
        if (!w.ChangeEnteteRapport() || !w.MAJRequeteRapport())
            throw std::runtime_error("the operation statistics' steps failed");
        pages = w.Report->layout().pageCount();
    }
    state.counters["rows"] = w.Report->sourceRowCount();
    state.counters["pages"] = pages;
    // The yardstick: the heading step's and the data step's statements stepped by plain SQLite.
    const QStringList period{kFrom.toString(Qt::ISODate), kTo.toString(Qt::ISODate)};
    state.counters["sqlite_ms"] = bench::plainCatalogueMs("QueryStatExploitation_Moyennes", period)
                                  + bench::plainCatalogueMs("QueryStatExploitation", period);
}
BENCHMARK(BM_OperationStatisticsOfAYear)->Apply(minMax);

} // namespace

int main(int argc, char** argv) { return bench::runWindowBenchmarks(argc, argv); }
