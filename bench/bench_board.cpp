// The reservation board on the generated database (bench/support/BenchDatabase.h):
// view 4 (8,000 regular legs) and view 8 on the busiest weekday opened and shown, a
// redisplay that reads nothing, view 9 for one date, a re-sort of view 4 by three
// keys with the colour bands on, and a step of the one-user mode. The views that
// read give "sqlite_ms", their statement stepped by plain SQLite in the same run.
//
//   build/bench/bench_board [--benchmark_filter=...]
#include "support/BenchDatabase.h"
#include "support/BenchProgram.h"

#include "board/FenReservation.h"
#include "board/Install.h"
#include "data/VelmoranData.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/controls/DatePicker.h"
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
    return bench::program(QStringLiteral("velmoran-bench-board.db"), [] {
        board::installBoard();
    });
}

board::FenReservation& shownBoard()
{
    program().AfficheFenetreReservations();
    return *Forms::find<board::FenReservation>();
}

// A click on a view's tool, then the events it posted, its grid's paint among them (one
// paint, as the program's own event loop gives it).
void showView(const char* tool)
{
    program().ActiveBar().click(QString::fromUtf8(tool));
    QApplication::processEvents();
}

// View 4 opened: its rows read again and shown (from view 7, flagged).
void BM_View4Open(benchmark::State& state)
{
    board::FenReservation& b = shownBoard();
    for (auto _ : state) {
        state.PauseTiming();
        showView("btnOccasionnels");
        QApplication::processEvents();   // the paint the earlier view left pending is not this switch's
        services::RequeryReservationReg = true;
        state.ResumeTiming();
        showView("btnReguliers");
    }
    state.counters["rows"] = b.GrilleVisuaRep->recordset()->recordCount();
    state.counters["sqlite_ms"] = bench::plainCatalogueMs("QueryReservationReg");
}
BENCHMARK(BM_View4Open)->Unit(benchmark::kMillisecond);

// View 8 on the busiest weekday, from view 4.
void BM_View8Open(benchmark::State& state)
{
    board::FenReservation& b = shownBoard();
    const QDate busy = bench::busiestWeekday();
    for (auto _ : state) {
        state.PauseTiming();
        showView("btnReguliers");
        b.DateRepartition = busy;
        services::RequeryReservationDate = true;
        state.ResumeTiming();
        showView("btnRepartition");
    }
    state.counters["rows"] = b.GrilleVisuaRep->recordset()->recordCount();
    state.counters["sqlite_ms"] = bench::plainCatalogueMs("QueryReservationDate", {busy.toString(Qt::ISODate)});
}
BENCHMARK(BM_View8Open)->Unit(benchmark::kMillisecond);

// A redisplay that reads nothing (a marking routine for another view).
void BM_RedisplayWithoutReload(benchmark::State& state)
{
    board::FenReservation& b = shownBoard();
    showView("btnReguliers");
    for (auto _ : state) {
        b.AfficheGrilleVisuaRep();
        b.GrilleVisuaRep->viewport()->repaint();
    }
}
BENCHMARK(BM_RedisplayWithoutReload)->Unit(benchmark::kMillisecond);

// View 9 on one date of trips made, the date changed each time.
void BM_View9OneDate(benchmark::State& state)
{
    board::FenReservation& b = shownBoard();
    showView("btnStatistiques");
    int back = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.CDateTransports->setValue(bench::lastUpdateDay().addDays(-(back++ % 20) - 1));
        state.ResumeTiming();
        emit b.CDateTransports->change();
        b.GrilleVisuaRep->viewport()->repaint();
    }
    state.counters["rows"] = b.GrilleVisuaRep->recordset()->recordCount();
}
BENCHMARK(BM_View9OneDate)->Unit(benchmark::kMillisecond);

// View 4 sorted again by three of its keys with the colour bands on.
void BM_View4SortThreeKeysBanded(benchmark::State& state)
{
    board::FenReservation& b = shownBoard();
    showView("btnReguliers");
    auto& list = services::listState();
    list.CouleursTri = true;
    b.ChargeCouleurs();
    const services::ClefsTri defaults = list.ClefsTriReservationReg;
    services::ClefsTri three = {defaults[0], defaults[1], defaults[2], QString(), QString()};
    int turn = 0;
    for (auto _ : state) {
        // Alternate the key order so each pass really sorts.
        list.ClefsTriReservationReg = (turn++ % 2) ? three : services::ClefsTri{three[1], three[0], three[2], {}, {}};
        b.SelectModeTri(4);
        b.GrilleVisuaRep->viewport()->repaint();
    }
    list.ClefsTriReservationReg = defaults;
    list.CouleursTri = false;
    state.counters["rows"] = b.GrilleVisuaRep->recordset()->recordCount();
}
BENCHMARK(BM_View4SortThreeKeysBanded)->Unit(benchmark::kMillisecond);

// One step of the one-user mode: the next user's legs of view 4.
void BM_OneUserStep(benchmark::State& state)
{
    board::FenReservation& b = shownBoard();
    showView("btnReguliers");
    b.SetMode1Usager(true);
    for (auto _ : state) {
        b.ActiveBar->click(QStringLiteral("btnProchainUsager"));
        QApplication::processEvents();
        b.GrilleVisuaRep->viewport()->repaint();
    }
    state.counters["rows"] = b.GrilleVisuaRep->recordset()->recordCount();
    b.SetMode1Usager(false);
}
BENCHMARK(BM_OneUserStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::runWindowBenchmarks(argc, argv); }
