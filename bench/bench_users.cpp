// The users list (FenUsagers) on the generated database (2,000 user files):
// opening it in the main window and showing it the first time, a re-sort by a
// sort tool, and a change of view whose list is already read. Each iteration
// paints the list as the screen would (the first two by QWidget::grab, the change
// of view by the event loop, whose paints it counts). Runs on the offscreen
// platform.
//
//   build/bench/bench_users [--benchmark_filter=...]
#include "support/BenchDatabase.h"
#include "support/BenchProgram.h"
#include "support/PaintCount.h"

#include "data/VelmoranData.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/grid/DataGrid.h"
#include "services/CatalogueBinding.h"
#include "services/CurrentOperator.h"
#include "services/Forms.h"
#include "shell/FenetrePrincipale1.h"
#include "shell/MainWindowSettings.h"
#include "shell/Install.h"
#include "shell/Startup.h"
#include "users/FenUsagers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

using services::Forms;

// The program on a copy of the generated database, logged in with every right.
shell::FenetrePrincipale1& program()
{
    static shell::FenetrePrincipale1* main = [] {
        const QString copy = QDir::temp().filePath("velmoran-bench-users.mdb");
        for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(copy + suffix);
        if (!QFile::copy(bench::cachedDatabase(), copy)) throw std::runtime_error("cannot copy the bench database");
        data::VelmoranData::instance().VelmoranJet4().setDataSource(copy);
        data::VelmoranData::instance().VelmoranJet4().open();
        services::bindCatalogueRecordsets();
        shell::setProgramFolder(QDir::tempPath());
        services::CurrentOperator op;
        op.CodeOp = QStringLiteral("OP1");
        for (auto& r : op.rights) r = true;
        services::setCurrentOperator(op);
        shell::installShell();
        users::installFenUsagers();
        auto& w = Forms::load<shell::FenetrePrincipale1>();
        w.resize(1280, 1000);
        w.show();
        return &w;
    }();
    return *main;
}

void click(const char* tool) { program().ActiveBar_ToolClick(QString::fromUtf8(tool)); }

void paint(users::FenUsagers& list)
{
    QApplication::processEvents();
    benchmark::DoNotOptimize(list.grab());
}

// From nothing loaded and the list's recordset closed, to the list painted on view 1.
void BM_UsersListOpenAndShow(benchmark::State& state)
{
    program();
    for (auto _ : state) {
        state.PauseTiming();
        Forms::unload<users::FenUsagers>();
        QApplication::processEvents();
        data::VelmoranData::instance().Recordsets(QStringLiteral("QueryUsagersPlus")).close();
        program().SetModeAffichage(0);
        state.ResumeTiming();
        click("btnDossiers");
        paint(Forms::load<users::FenUsagers>());
    }
    state.counters["rows"] = Forms::load<users::FenUsagers>().GrilleUsagers->recordset()->recordCount();
}
BENCHMARK(BM_UsersListOpenAndShow)->Unit(benchmark::kMillisecond)->Iterations(10);

// A sort tool of the list's own bar: by name, then by matricule; each click is one re-sort.
void BM_UsersResort(benchmark::State& state)
{
    click("btnDossiers");
    users::FenUsagers& list = Forms::load<users::FenUsagers>();
    paint(list);
    bool byName = false;
    for (auto _ : state) {
        byName = !byName;
        list.ActiveBar().click(byName ? QStringLiteral("btnTriNom") : QStringLiteral("btnTriMatricule"));
        paint(list);
    }
}
BENCHMARK(BM_UsersResort)->Unit(benchmark::kMillisecond);

// Views 1 and 3 (the moves) in turn, both lists already read: the grid rebinds,
// shows its view's columns, re-sorts and repaints. The generated database
// holds no admission modification, so view 2 would measure an empty list.
// The list is painted by the event loop as on the screen ("paints": those of
// its grid a switch); "sqlite_ms" is the two views' statements stepped by plain
// SQLite in the same run, one switch's share.
void BM_UsersViewChange(benchmark::State& state)
{
    click("btnDéménagements");
    click("btnDossiers");
    users::FenUsagers& list = Forms::load<users::FenUsagers>();
    paint(list);
    testsupport::PaintCount paints(*list.GrilleUsagers->viewport());
    bool moves = false;
    for (auto _ : state) {
        moves = !moves;
        click(moves ? "btnDéménagements" : "btnDossiers");
        QApplication::processEvents();
    }
    state.counters["paints"] = double(paints.count) / double(state.iterations());
    state.counters["sqlite_ms"] =
        (bench::plainCatalogueMs("QueryUsagersPlus") + bench::plainCatalogueMs("QueryDemenagements")) / 2;
}
BENCHMARK(BM_UsersViewChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Forms::unloadAll();
    data::VelmoranData::resetInstance();
    return 0;
}
