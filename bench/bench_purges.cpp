// The statistics purge on the generated database (bench/support/BenchDatabase.h):
// every trip made, cancellation count and complementary statistic of the ten
// years, as the purge proposes it on a file whose last update is years back.
// "Month by month" is the purge as the program runs it, the trips made one month
// after another with its progress shown between them; "one statement" is each
// table's statement run once up to the limit, the yardstick of the same run.
// Each repetition is rolled back, so that the next one purges the same rows.
//
//   build/bench/bench_purges [--benchmark_filter=...]
//
// Goal: the progress costs no more than about a tenth of the purge.
#include "support/BenchDatabase.h"
#include "support/BenchProgram.h"

#include "data/VelmoranData.h"
#include "platform/db/Transaction.h"
#include "shell/Purges.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

const QDate kLimit(bench::lastUpdateDay().year(), 12, 31);

data::VelmoranData& purgeData()
{
    static data::VelmoranData* d = [] {
        bench::program(QStringLiteral("velmoran-bench-purges.db"), [] {});
        return &data::VelmoranData::instance();
    }();
    return *d;
}

void minMax(benchmark::internal::Benchmark* b)
{
    bench::minAndMax(b->Repetitions(3)->Iterations(1)->Unit(benchmark::kMillisecond));
}

// Times `purge` once an iteration, each time rolled back afterwards.
template <class Purge>
void rolledBack(benchmark::State& state, Purge purge)
{
    data::VelmoranData& data = purgeData();
    for (auto _ : state) {
        db::Transaction outer(data.VelmoranJet4());
        purge(data);
        state.PauseTiming();
        outer.rollback();
        state.ResumeTiming();
    }
}

void BM_PurgeMonthByMonth(benchmark::State& state)
{
    int steps = 0;
    rolledBack(state, [&](data::VelmoranData& data) {
        steps = 0;
        shell::purgeStatistics(data, kLimit, [&](double) {
            ++steps;
            QCoreApplication::processEvents();
        });
    });
    state.counters["steps"] = steps;
}
BENCHMARK(BM_PurgeMonthByMonth)->Apply(minMax);

void BM_PurgeOneStatement(benchmark::State& state)
{
    qint64 rows = 0;
    rolledBack(state, [&](data::VelmoranData& data) {
        rows = 0;
        for (const char* name : {"QueryEpurationAnnulation", "QueryEpurationStats", "QueryEpurationStatsCompl"})
            rows += data.run(QString::fromLatin1(name), {db::Value(kLimit)});
    });
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_PurgeOneStatement)->Apply(minMax);

} // namespace

int main(int argc, char** argv) { return bench::runWindowBenchmarks(argc, argv); }
