// The start when compaction is due, on the generated ten-year database: from the
// splash to the login window, against the bare VACUUM of the same file in the
// plain engine (and the start when it is not due); and the check of the file
// that every opening runs. Each run works on a fresh copy of the file (copied
// outside the timing).
// Run with --benchmark_repetitions=5 for min/median/max.
#include "support/BenchDatabase.h"
#include "support/BenchProgram.h"

#include "app/Modules.h"
#include "data/DatabaseFile.h"
#include "data/VelmoranData.h"
#include "platform/settings/Registry.h"
#include "platform/ui/Prompt.h"
#include "services/CatalogueBinding.h"
#include "services/ErrorRoutine.h"
#include "services/Forms.h"
#include "shell/MainWindowSettings.h"
#include "shell/Startup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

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

// The program's start, from the splash to the login window (which is then
// cancelled), as a dispatcher's machine runs it: the settings name the file, and
// the compaction is due (argument 1) or not (0).
void BM_StartToTheLoginWindow(benchmark::State& state)
{
    const bool compactionDue = state.range(0) == 1;
    const QString folder = QDir::temp().filePath(QStringLiteral("velmoran-bench-startup"));
    QDir().mkpath(folder);
    settings::Registry::useFile(QDir(folder).filePath(QStringLiteral("Velmoran.ini")));
    shell::setProgramFolder(folder);
    shell::setProgramEnd([] {});
    services::setProgramEndHook(shell::finDuProgramme);
    modules::installModules();
    int reports = 0;
    for (auto _ : state) {
        const QString path = freshCopy();
        settings::Registry::write(QStringLiteral("Database"), path);
        settings::Registry::write(QStringLiteral("EcartCompactage"), compactionDue ? QStringLiteral("0") : QStringLiteral("-1"));
        settings::Registry::write(QStringLiteral("DateDernierCompactage"), QStringLiteral("2000-01-01"));
        data::VelmoranData::resetInstance();
        services::bindCatalogueRecordsets();
        ui::PromptScript script;
        QElapsedTimer clock;
        qint64 toLogin = -1;
        // The generated file holds admission changes dated before the clock's today.
        script.answer(ui::Answer::Ok, QStringLiteral("modification(s) d'admissions sont entrées en vigueur"));
        script.dialog(QStringLiteral("fenLogin"), [&](QDialog& d) {
            toLogin = clock.nsecsElapsed();
            d.reject();
        });
        script.answer(ui::Answer::Ok, QStringLiteral("Accès refusé!"));
        QString unexpected;
        script.onUnexpected = [&](const QString& what) { unexpected = what; };
        ui::Prompt::setScript(&script);
        clock.start();
        shell::Main();
        ui::Prompt::setScript(nullptr);
        state.SetIterationTime(double(toLogin) / 1e9);
        services::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (toLogin < 0 || !unexpected.isEmpty()) {
            const std::string why = unexpected.isEmpty() ? std::string("the login window was not shown") : unexpected.toStdString();
            state.SkipWithError(why.c_str());
            break;
        }
        ++reports;
    }
    state.counters["starts"] = reports;
    data::VelmoranData::resetInstance();
    settings::Registry::useFile({});
    removeCopy();
}

// As a start finds the file: written since this run last read its pages.
void BM_CheckAtEveryOpening(benchmark::State& state)
{
    const QString path = bench::cachedDatabase();
    QFile file(path);
    for (auto _ : state) {
        state.PauseTiming();
        if (!file.open(QIODevice::ReadWrite) ||
            !file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime))
            state.SkipWithError("cannot stamp the file");
        file.close();
        state.ResumeTiming();
        if (!data::checkDatabaseFile(path).usable()) state.SkipWithError("the generated file was refused");
    }
}

} // namespace

BENCHMARK(BM_BareVacuum)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime()
    ->Apply(bench::minAndMax);
BENCHMARK(BM_StartToTheLoginWindow)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime()
    ->Apply(bench::minAndMax);
BENCHMARK(BM_CheckAtEveryOpening)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Apply(bench::minAndMax);

int main(int argc, char** argv) { return bench::runWindowBenchmarks(argc, argv); }
