// DataGrid over 100,000 rows: binding and painting the first page, and
// scrolling page by page and to the end. Runs on the offscreen platform.
//
//   build/bench/bench_grid [--benchmark_filter=...]
//
// Counter "statements": SQLite statements run while scrolling (the rows are the
// recordset's; a grid that read the database as it scrolls would show them here).
//
// The styled grid (BM_Styled*): the board's look over the same rows, two columns
// asking a style for each painted cell, two merged columns, a row style handler,
// a pattern style and two panes; and the save and load of its layout.

#include "platform/controls/RecordsetResolver.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DataGrid.h"

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kRows = 100000;

struct Fixture {
    QTemporaryDir dir;
    db::Connection conn;
    std::unique_ptr<db::Recordset> rs;
    int statements = 0;

    Fixture()
    {
        conn.setDataSource(dir.filePath(QStringLiteral("grid.db")));
        conn.setCreateIfMissing(true);
        conn.open();
        conn.execute(QStringLiteral(R"(
            CREATE TABLE "Liste" ("No" INTEGER PRIMARY KEY, "Matricule" TEXT(6) COLLATE NOCASE,
                "Nom" TEXT(30) COLLATE NOCASE, "Prenom" TEXT(20) COLLATE NOCASE, "DateDebut" DATE, "HeureDepart" TIME,
                "Route" TEXT(2) COLLATE NOCASE, "Montant" CURRENCY, "Transfert" BOOLEAN, "Adresse" TEXT(50) COLLATE NOCASE);
            WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
            INSERT INTO "Liste" SELECT i, printf('%06d', i), 'Nom ' || (i * 7919 % 5000), 'Prénom ' || (i % 97),
                date('2002-01-01', '+' || (i % 730) || ' days'), printf('%02d:%02d:00', 6 + i % 14, i % 4 * 15),
                printf('%02d', i % 20), (i % 1000) / 100.0, i % 5 = 0, i || ', rue Principale' FROM n;)")
                         .arg(kRows));
        rs = std::make_unique<db::Recordset>(conn, QStringLiteral(R"(SELECT * FROM "Liste")"));
        rs->open();
        controls::setRecordsetResolver([this](const QString&) { return rs.get(); });
        sqlite3_trace_v2(conn.handle(), SQLITE_TRACE_STMT,
                         [](unsigned, void* self, void*, void*) {
                             ++static_cast<Fixture*>(self)->statements;
                             return 0;
                         },
                         this);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// A grid as the lists design it: named columns with formats.
std::unique_ptr<grid::DataGrid> makeGrid()
{
    auto g = std::make_unique<grid::DataGrid>();
    g->resize(1200, 800);
    for (const char* f : {"Matricule", "Nom", "Prenom", "DateDebut", "HeureDepart", "Route", "Montant", "Transfert", "Adresse"})
        g->addColumn(QString::fromUtf8(f), QString::fromUtf8(f));
    g->column(6).setNumberFormat(QStringLiteral("Currency"));
    g->column(7).setNumberFormat(QStringLiteral("Yes/No"));
    return g;
}

void firstPage(benchmark::State& state, bool closed)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        if (closed) f.rs->close();   // binding opens it: the rows are read from the database
        auto g = makeGrid();
        g->setDataMember(QStringLiteral("Liste"));
        g->show();
        benchmark::DoNotOptimize(g->grab());   // paints the whole grid, headers and first page
    }
    state.counters["rows"] = f.rs->recordCount();
}

// The list already open, as the lists keep it.
void BM_FirstPage(benchmark::State& state) { firstPage(state, false); }
BENCHMARK(BM_FirstPage)->Unit(benchmark::kMillisecond);

// The list read from the database by the binding.
void BM_FirstPageOpeningTheList(benchmark::State& state) { firstPage(state, true); }
BENCHMARK(BM_FirstPageOpeningTheList)->Unit(benchmark::kMillisecond);

void scroll(benchmark::State& state, bool toEnd)
{
    Fixture& f = fixture();
    auto g = makeGrid();
    g->setDataMember(QStringLiteral("Liste"));
    g->show();
    g->grab();
    QScrollBar* bar = g->verticalScrollBar();
    f.statements = 0;
    for (auto _ : state) {
        if (toEnd) bar->setValue(bar->value() == 0 ? bar->maximum() : 0);
        else bar->setValue(bar->value() + bar->pageStep() > bar->maximum() ? 0 : bar->value() + bar->pageStep());
        benchmark::DoNotOptimize(g->viewport()->grab());
    }
    state.counters["statements"] = f.statements;
}

void BM_ScrollOnePage(benchmark::State& state) { scroll(state, false); }
BENCHMARK(BM_ScrollOnePage)->Unit(benchmark::kMillisecond);

void BM_ScrollFirstToLast(benchmark::State& state) { scroll(state, true); }
BENCHMARK(BM_ScrollFirstToLast)->Unit(benchmark::kMillisecond);

// Moving the recordset's current row across the whole list: the grid follows.
void BM_FollowRecordset(benchmark::State& state)
{
    Fixture& f = fixture();
    auto g = makeGrid();
    g->setDataMember(QStringLiteral("Liste"));
    g->show();
    for (auto _ : state) {
        if (f.rs->absolutePosition() == 1) f.rs->moveLast();
        else f.rs->moveFirst();
        benchmark::DoNotOptimize(g->viewport()->grab());
    }
}
BENCHMARK(BM_FollowRecordset)->Unit(benchmark::kMillisecond);

// Two band columns styled cell by cell (as the board's colour bands do, from a table by
// bookmark), the route and run merged, the first row of each route in bold, two panes.
std::unique_ptr<grid::DataGrid> makeStyledGrid()
{
    Fixture& f = fixture();
    auto g = makeGrid();
    g->setDataMember(QStringLiteral("Liste"));
    f.rs->setSort(QStringLiteral("Route, DateDebut"));
    g->style(QStringLiteral("Tri1A")).backColor = QColor(255, 230, 200);
    g->style(QStringLiteral("Tri1B")).backColor = QColor(200, 230, 255);
    g->style(QStringLiteral("RouteCourse")).foreColor = Qt::red;
    auto bands = std::make_shared<std::vector<bool>>(size_t(f.rs->recordCount()) + 2);
    for (int row = 0; row < f.rs->recordCount(); ++row) (*bands)[f.rs->bookmarkAt(row).id()] = row / 3 % 2;
    grid::DataGrid* grid = g.get();
    for (int col : {3, 5}) {
        g->column(col).setColumnStyle(QStringLiteral("Tri1A"));
        g->column(col).setCellStyleRequests(true);
        g->column(col).setMerge(true);
    }
    g->setCellStyleRequest([grid, bands](int state, int, db::Bookmark b, int, grid::GridStyle& s) {
        if (state == grid::Plain && !(*bands)[b.id()]) s = grid->style(QStringLiteral("Tri1B"));
    });
    g->setRowStyleRequest([bands](db::Bookmark b, grid::GridStyle& s) { s.bold = b.id() % 7 == 0; });
    g->addSplit();
    g->split(1).addPatternCellStyle(5, QStringLiteral("RouteCourse"), -1, QStringLiteral("00"));
    g->show();
    g->grab();
    return g;
}

// One page of both panes painted again, as a repaint after a style's colour changed.
void BM_StyledPageRepaint(benchmark::State& state)
{
    auto g = makeStyledGrid();
    QWidget* pane = g->split(1).view().viewport();
    for (auto _ : state) {
        g->style(QStringLiteral("Tri1A")).backColor = QColor(255, 230, 200 + int(state.iterations() % 50));
        benchmark::DoNotOptimize(g->viewport()->grab());
        benchmark::DoNotOptimize(pane->grab());
    }
    state.counters["rows"] = g->model()->rowCount();
}
BENCHMARK(BM_StyledPageRepaint)->Unit(benchmark::kMillisecond);

void BM_StyledScrollOnePage(benchmark::State& state)
{
    Fixture& f = fixture();
    auto g = makeStyledGrid();
    QWidget* pane = g->split(1).view().viewport();
    QScrollBar* bar = g->verticalScrollBar();
    f.statements = 0;
    for (auto _ : state) {
        bar->setValue(bar->value() + bar->pageStep() > bar->maximum() ? 0 : bar->value() + bar->pageStep());
        benchmark::DoNotOptimize(g->viewport()->grab());
        benchmark::DoNotOptimize(pane->grab());
    }
    state.counters["statements"] = f.statements;
}
BENCHMARK(BM_StyledScrollOnePage)->Unit(benchmark::kMillisecond);

void BM_SaveLayout(benchmark::State& state)
{
    Fixture& f = fixture();
    auto g = makeStyledGrid();
    g->setLayoutFileName(f.dir.filePath(QStringLiteral("Grille.grx")));
    for (int i = 0; i < 20; ++i) g->saveLayout(QStringLiteral("Usager%1").arg(i));   // a file of many names
    for (auto _ : state) benchmark::DoNotOptimize(g->saveLayout(QStringLiteral("Res1")));
}
BENCHMARK(BM_SaveLayout)->Unit(benchmark::kMillisecond);

void BM_LoadLayout(benchmark::State& state)
{
    Fixture& f = fixture();
    auto g = makeStyledGrid();
    g->setLayoutFileName(f.dir.filePath(QStringLiteral("Grille.grx")));
    for (int i = 0; i < 20; ++i) g->saveLayout(QStringLiteral("Usager%1").arg(i));
    for (auto _ : state) benchmark::DoNotOptimize(g->loadLayout(QStringLiteral("Usager7")));
}
BENCHMARK(BM_LoadLayout)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fixture();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
