// Dispatch on the generated database (bench/support/BenchDatabase.h), the
// board's refresh included: automatic dispatch of 300 selected rows and of every
// row of the dispatch view of the busiest weekday, and a drop of 50 rows onto a
// row of that view and onto a run of the dispatch assistant. "sqlite_ms" is the
// view's statement stepped by plain SQLite in the same run.
//
//   build/bench/bench_dispatch [--benchmark_filter=...]
#include "support/BenchDatabase.h"
#include "support/BenchProgram.h"

#include "board/FenReservation.h"
#include "board/Install.h"
#include "data/VelmoranData.h"
#include "dispatch/BoardDispatch.h"
#include "dispatch/FenAideRepartition.h"
#include "dispatch/Install.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DataGrid.h"
#include "services/Forms.h"
#include "services/ListState.h"
#include "services/RequeryFlags.h"
#include "shell/FenetrePrincipale1.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

using services::Forms;

shell::FenetrePrincipale1& program()
{
    return bench::program(QStringLiteral("velmoran-bench-dispatch.db"), [] {
        board::installBoard();
        dispatch::installDispatch();
    });
}

// The board on the dispatch view of the busiest weekday.
board::FenReservation& dispatchView()
{
    program().AfficheFenetreReservations();
    board::FenReservation& b = *Forms::find<board::FenReservation>();
    if (b.ModeAffichageReservations != 8) {
        b.DateRepartition = bench::busiestWeekday();
        services::RequeryReservationDate = true;
        program().ActiveBar().click(QStringLiteral("btnRepartition"));
        QApplication::processEvents();
    }
    return b;
}

void selectRows(grid::DataGrid& g, int from, int count)
{
    g.selBookmarks().clear();
    db::Recordset& rs = *g.recordset();
    for (int i = from; i < from + count && i < rs.recordCount(); ++i) g.selBookmarks().add(rs.bookmarkAt(i));
}

void forgetDayRows()
{
    data::VelmoranData::instance().VelmoranJet4().execute(QStringLiteral(R"(DELETE FROM "RépartitionRéguliers")"));
}

// Automatic dispatch (routes and runs) of the first `state.range(0)` rows of the view; 0: of every row.
void BM_AutoDispatch(benchmark::State& state)
{
    board::FenReservation& b = dispatchView();
    dispatch::BoardDispatch& d = dispatch::BoardDispatch::of(*b.GrilleVisuaRep);
    int selected = 0;
    for (auto _ : state) {
        state.PauseTiming();
        forgetDayRows();
        const int rows = b.GrilleVisuaRep->recordset()->recordCount();
        selected = state.range(0) > 0 ? std::min(int(state.range(0)), rows) : rows;
        selectRows(*b.GrilleVisuaRep, 0, selected);
        state.ResumeTiming();
        d.AutoRepBookmarks(2);
        b.GrilleVisuaRep->viewport()->repaint();
    }
    db::Connection& c = data::VelmoranData::instance().VelmoranJet4();
    state.counters["selected"] = selected;
    state.counters["dayRows"] = double(c.query(QStringLiteral(R"(SELECT COUNT(*) FROM "RépartitionRéguliers")"))->value(0).toLong());
    state.counters["sqlite_ms"] = bench::plainCatalogueMs("QueryReservationDate", {bench::busiestWeekday().toString(Qt::ISODate)});
}
BENCHMARK(BM_AutoDispatch)->Arg(300)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_Drop50RowsOnARow(benchmark::State& state)
{
    board::FenReservation& b = dispatchView();
    dispatch::BoardDispatch& d = dispatch::BoardDispatch::of(*b.GrilleVisuaRep);
    for (auto _ : state) {
        state.PauseTiming();
        selectRows(*b.GrilleVisuaRep, 100, 50);
        const db::Bookmark target = b.GrilleVisuaRep->recordset()->bookmarkAt(10);
        int cancel = 0;
        d.dragStart(b.GrilleVisuaRep->selBookmarks().item(0), cancel);
        d.dragOver(target, 0, 0, 0);
        state.ResumeTiming();
        d.dragOver(target, 0, 0, 2);
        d.dragDrop(target);
        b.GrilleVisuaRep->viewport()->repaint();
    }
}
BENCHMARK(BM_Drop50RowsOnARow)->Unit(benchmark::kMillisecond);

void BM_Drop50RowsOnARunOfTheAssistant(benchmark::State& state)
{
    board::FenReservation& b = dispatchView();
    auto& a = Forms::load<dispatch::FenAideRepartition>();
    a.show();
    a.TreeRoutes->expandAll();
    QTreeWidgetItem* run = a.node(QStringLiteral("CA03R02"));
    if (!run) {
        state.SkipWithError("no run node");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        selectRows(*b.GrilleVisuaRep, 200, 50);
        a.TreeRoutes->scrollToItem(run);
        const QPoint at = a.TreeRoutes->visualItemRect(run).center() + QPoint(0, 3);
        state.ResumeTiming();
        a.TreeRoutes_DragOver(at, 2);
        a.TreeRoutes_DragDrop();
        b.GrilleVisuaRep->viewport()->repaint();
    }
}
BENCHMARK(BM_Drop50RowsOnARunOfTheAssistant)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::runWindowBenchmarks(argc, argv); }
