// Dispatch on the generated database (bench/support/BenchDatabase.h), the
// board's refresh included: automatic dispatch of 300 selected rows of the
// dispatch view of a busy date, and a drop of 50 rows onto a row of that view
// and onto a run of the dispatch assistant.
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

// The board on the dispatch view of a busy weekday after the last update.
board::FenReservation& dispatchView()
{
    program().AfficheFenetreReservations();
    board::FenReservation& b = *Forms::find<board::FenReservation>();
    if (b.ModeAffichageReservations != 8) {
        b.DateRepartition = bench::lastUpdateDay().addDays(2);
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

void BM_AutoDispatch300Rows(benchmark::State& state)
{
    board::FenReservation& b = dispatchView();
    dispatch::BoardDispatch& d = dispatch::BoardDispatch::of(*b.GrilleVisuaRep);
    for (auto _ : state) {
        state.PauseTiming();
        forgetDayRows();
        selectRows(*b.GrilleVisuaRep, 0, 300);
        state.ResumeTiming();
        d.AutoRepBookmarks(2);
        b.GrilleVisuaRep->viewport()->repaint();
    }
    state.counters["rows"] = b.GrilleVisuaRep->recordset()->recordCount();
    state.counters["dayRows"] = double(data::VelmoranData::instance().VelmoranJet4()
                                           .query(QStringLiteral(R"(SELECT COUNT(*) FROM "RépartitionRéguliers")"))
                                           ->value(0)
                                           .toLong());
}
BENCHMARK(BM_AutoDispatch300Rows)->Unit(benchmark::kMillisecond);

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
