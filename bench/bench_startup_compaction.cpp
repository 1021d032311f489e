// The start when compaction is due, on the generated ten-year database: the
// compaction and the opening that follows it (the check of the file, the
// journal mode, the upgrade), against the bare VACUUM of the same file in the
// plain engine; and the check of the file that every opening runs. Each run
// works on a fresh copy of the file (copied outside the timing).
// Run with --benchmark_repetitions=5 for min/median/max.
#include "support/BenchDatabase.h"
#include "support/BenchProgram.h"

#include "data/DatabaseFile.h"
#include "data/VelmoranData.h"
#include "platform/settings/Registry.h"
#include "shell/Compaction.h"
#include "shell/Startup.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

QString copyPath() { return QDir::temp().filePath(QStringLiteral("velmoran-bench-startup-compaction.db")); }

void removeCopy()
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(copyPath() + QLatin1String(suffix));
}

// A fresh copy of the generated database, as a dispatcher's machine holds it.
QString freshCopy()
{
    removeCopy();
    if (!QFile::copy(bench::cachedDatabase(), copyPath())) throw std::runtime_error("cannot copy the database");
    return copyPath();
}

void BM_BareVacuum(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshCopy();
        state.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        if (sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError("VACUUM failed");
        sqlite3_close(db);
    }
    removeCopy();
}

void BM_StartWithCompactionDue(benchmark::State& state)
{
    settings::Registry::useFile(QDir::temp().filePath(QStringLiteral("velmoran-bench-startup-registry.ini")));
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshCopy();
        // No schedule yet: the first start on a new machine compacts.
        settings::Registry::write(QStringLiteral("EcartCompactage"), QStringLiteral("0"));
        int reports = 0;
        state.ResumeTiming();
        const bool compacted = shell::CompacteBaseDonnees(path, false, [&](double) { ++reports; });
        const QString refusal = shell::openForWriting(data::VelmoranData::instance().VelmoranJet4(), path);
        state.PauseTiming();
        if (!compacted || !refusal.isEmpty()) state.SkipWithError("the compaction or the opening failed");
        state.counters["progress_reports"] = reports;
        data::VelmoranData::resetInstance();
        state.ResumeTiming();
    }
    settings::Registry::useFile({});
    removeCopy();
}

void BM_CheckAtEveryOpening(benchmark::State& state)
{
    const QString path = bench::cachedDatabase();
    for (auto _ : state)
        if (!data::checkDatabaseFile(path).usable()) state.SkipWithError("the generated file was refused");
}

double minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double maximum(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

} // namespace

BENCHMARK(BM_BareVacuum)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime()
    ->ComputeStatistics("min", minimum)->ComputeStatistics("max", maximum);
BENCHMARK(BM_StartWithCompactionDue)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime()
    ->ComputeStatistics("min", minimum)->ComputeStatistics("max", maximum);
BENCHMARK(BM_CheckAtEveryOpening)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->ComputeStatistics("min", minimum)->ComputeStatistics("max", maximum);

int main(int argc, char** argv) { return bench::runWindowBenchmarks(argc, argv); }
