// Recordset speed and size on 100,000 reservation-like rows of 28 columns, beside
// a bare sqlite3_step loop reading the same columns of the same statement.
//
//   build/bench/bench_recordset [--benchmark_filter=...] [--benchmark_repetitions=5]
//
// BM_OpenOverStepLoop runs the bare loop and the open in turns within each
// iteration (their order alternating), so a change of load on the machine
// weighs on both alike. Its time is the open's; "open/step" is the ratio of the
// two. "bytes/values" is the recordset's steady memory over the size of its
// values (8 bytes per number or date, the UTF-8 length of each text, 0 for
// Null); "peak/values" is the most memory the open held at once (C++
// allocations, counted by the operator new below) over the same size.

#include "support/BenchDatabase.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <random>
#include <sqlite3.h>

// Live and peak bytes of the C++ heap (the recordset's rows live there; SQLite's memory does not).
namespace heap {
size_t live = 0;
size_t peak = 0;
} // namespace heap

// Replaces the allocator of the whole program. The size counted is what malloc really set aside,
// not what was asked for, and delete reads the same figure, so the two balance. A request for 0
// bytes becomes 1, because new must not return null.
void* operator new(size_t n)
{
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    heap::live += malloc_usable_size(p);
    if (heap::live > heap::peak) heap::peak = heap::live;
    return p;
}
// The array and sized forms below all pass through the two plain ones, so that a block is counted
// once whichever form is used.
void* operator new[](size_t n) { return operator new(n); }
void operator delete(void* p) noexcept
{
    // Deleting null is legal and must leave the count alone. For other pointers the size has to be
    // read before free, after which the block may no longer be looked at.
    if (!p) return;
    heap::live -= malloc_usable_size(p);
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

using namespace db;

namespace {

// BM_FindNearTheEnd looks for a number just below this one; with fewer than 99,990 rows it would
// find nothing.
constexpr int kRows = 100000;

// Shared by the bare loop and the recordset, so that both read the same 28 columns.
const char* kSelect = R"(SELECT "NoReservationReg", "Matricule", "Nom", "Prenom", "DateDebut", "DateFin", "HeureDepart",
    "Route", "Course", "AdresseDepart", "Montant", "Transfert", "Embarquement", "Remarque", "NoCivique", "Ville",
    "CodePostal", "Telephone", "AdresseArrivee", "HeureArrivee", "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi",
    "Samedi", "Dimanche", "DateMAJ" FROM "ReservationsUsagersRéguliers")";

// The order of the members matters: they are destroyed from last to first, so the recordset goes
// before its connection, and the connection before the folder that holds its file.
struct Fixture {
    QTemporaryDir dir;
    Connection conn;
    std::unique_ptr<Recordset> rs;
    QList<Bookmark> marks;

    Fixture()
    {
        conn.setDataSource(dir.filePath(QStringLiteral("bench.db")));
        conn.setCreateIfMissing(true);
        conn.open();
        // The insert below names no columns, so the order here fixes the bind numbers 1 to 28.
        conn.execute(R"(CREATE TABLE "ReservationsUsagersRéguliers" ("NoReservationReg" INTEGER PRIMARY KEY,
            "Matricule" TEXT(6) COLLATE NOCASE, "Nom" TEXT(30) COLLATE NOCASE, "Prenom" TEXT(20) COLLATE NOCASE,
            "DateDebut" DATE, "DateFin" DATE, "HeureDepart" TIME, "Route" TEXT(2) COLLATE NOCASE, "Course" TEXT(2) COLLATE NOCASE,
            "AdresseDepart" TEXT(50) COLLATE NOCASE, "Montant" CURRENCY, "Transfert" BOOLEAN, "Embarquement" INTEGER, "Remarque" MEMO,
            "NoCivique" INTEGER, "Ville" TEXT(30) COLLATE NOCASE, "CodePostal" TEXT(7) COLLATE NOCASE,
            "Telephone" TEXT(14) COLLATE NOCASE, "AdresseArrivee" TEXT(50) COLLATE NOCASE, "HeureArrivee" TIME,
            "Lundi" BOOLEAN, "Mardi" BOOLEAN, "Mercredi" BOOLEAN, "Jeudi" BOOLEAN, "Vendredi" BOOLEAN, "Samedi" BOOLEAN,
            "Dimanche" BOOLEAN, "DateMAJ" DATETIME))");
        static const char* noms[] = {"Tremblay", "Gagnon", "Roy", "Côté", "Bouchard", "Gauthier", "Morin", "Lavoie",
                                     "Fortin", "Gagné", "Ouellet", "Pelletier", "Bélanger", "Lévesque", "Bergeron", "Leblanc",
                                     "Paquette", "Girard", "Simard", "Boucher", "École", "Émond", "Éthier", "Zoé"};
        static const char* prenoms[] = {"Marie", "Jean", "Anne", "Luc", "Hélène", "René", "Josée", "André", "Céline", "Éric"};
        static const char* villes[] = {"Québec", "Lévis", "Sainte-Foy", "Charlesbourg", "Beauport", "Sillery"};
        // The fixed seed gives the same rows on each run of a build. The draws share one sequence,
        // so adding or removing one changes the values that come after it.
        std::mt19937 rng(42);
        // One transaction holds all the inserts; without it SQLite would commit each of the
        // 100,000 rows on its own.
        Transaction t(conn);
        Statement ins(conn, QStringLiteral(R"(INSERT INTO "ReservationsUsagersRéguliers" VALUES
            (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?))"));
        for (int i = 1; i <= kRows; ++i) {
            // SQLite refuses new values on a statement that has been stepped and not reset. A
            // reset keeps the old bindings, which is why the columns that may be Null are bound to
            // an empty Value and not skipped.
            sqlite3_reset(ins.handle());
            const QDate start = QDate(2002, 1, 1).addDays(int(rng() % 730));
            ins.bind(1, Value(i));
            // Padded to six digits and unique: row 42 gets "000042".
            ins.bind(2, Value(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'))));
            ins.bind(3, Value(QString::fromUtf8(noms[rng() % 24])));
            ins.bind(4, Value(QString::fromUtf8(prenoms[rng() % 10])));
            ins.bind(5, Value(start));
            ins.bind(6, Value(start.addDays(int(rng() % 365))));
            ins.bind(7, Value(QTime(6 + int(rng() % 14), int(rng() % 4) * 15)));
            // One row in ten has no route; the others get "01" to "20".
            ins.bind(8, rng() % 10 ? Value(QStringLiteral("%1").arg(int(rng() % 20) + 1, 2, 10, QLatin1Char('0'))) : Value());
            ins.bind(9, Value(QStringLiteral("%1").arg(int(rng() % 9) + 1, 2, 10, QLatin1Char('0'))));
            ins.bind(10, Value(QStringLiteral("%1, rue Principale, app. %2").arg(rng() % 9000 + 1).arg(rng() % 40)));
            ins.bind(11, Value::currency(double(rng() % 1000) / 100.0));
            ins.bind(12, Value(rng() % 5 == 0));
            ins.bind(13, rng() % 3 ? Value(int(rng() % 12)) : Value());
            ins.bind(14, rng() % 4 ? Value() : Value(QStringLiteral("Fauteuil roulant; appeler avant l'arrivée")));
            ins.bind(15, Value(int(rng() % 9000) + 1));
            ins.bind(16, Value(QString::fromUtf8(villes[rng() % 6])));
            ins.bind(17, Value(QStringLiteral("G%1V %2A%3").arg(rng() % 9 + 1).arg(rng() % 9 + 1).arg(rng() % 9 + 1)));
            ins.bind(18, rng() % 8 ? Value(QStringLiteral("(418) %1-%2").arg(rng() % 900 + 100).arg(rng() % 9000 + 1000)) : Value());
            ins.bind(19, Value(QStringLiteral("%1, boulevard Laurier").arg(rng() % 3000 + 1)));
            ins.bind(20, Value(QTime(7 + int(rng() % 14), int(rng() % 4) * 15)));
            // Columns 21 to 25 are Monday to Friday, true about three times in four; 26 and 27 are
            // the weekend, true about once in six.
            for (int day = 21; day <= 27; ++day) ins.bind(day, Value(day <= 25 ? rng() % 4 != 0 : rng() % 6 == 0));
            ins.bind(28, Value(QDateTime(start.addDays(-int(rng() % 30)), QTime(8 + int(rng() % 9), int(rng() % 60), int(rng() % 60)))));
            ins.run();
        }
        t.commit();
        rs = std::make_unique<Recordset>(conn, QString::fromUtf8(kSelect));
        rs->open();
        // Taken while the recordset has neither sort nor filter, so there is one for each row;
        // BM_BookmarkMove uses them.
        marks = rs->bookmarks();
    }
};

// Built on the first call and then shared by the benchmarks, so each must leave the recordset
// unsorted and unfiltered for the next. They call it ahead of their loop, which keeps the building
// out of the measured time.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Reads every column of every row the way any caller of the C API must.
size_t stepLoop(sqlite3* db, size_t* valueBytes)
{
    return size_t(bench::stepAll(db, QString::fromUtf8(kSelect), {}, nullptr, 1, valueBytes));
}

void BM_OpenOverStepLoop(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Fixture& f = fixture();
    size_t valueBytes = 0;
    // Run once untimed for the size of the values, the divisor of the two memory ratios below.
    stepLoop(f.conn.handle(), &valueBytes);
    size_t memory = 0, peak = 0;
    double stepSeconds = 0, openSeconds = 0;
    bool stepFirst = true;
    for (auto _ : state) {
        // Timed with its own clock and summed apart, so it never enters the time reported for the
        // open.
        auto step = [&] {
            const auto t0 = Clock::now();
            benchmark::DoNotOptimize(stepLoop(f.conn.handle(), nullptr));
            stepSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        };
        // The first iteration runs the loop and then the open, the second the open and then the
        // loop, and so on.
        if (stepFirst) step();
        const size_t before = heap::live;
        // The peak is brought down to the present level, so that the difference taken after the
        // open is its own share: 50 MB live before and a peak of 90 MB give 40 MB.
        heap::peak = before;
        const auto t0 = Clock::now();
        {
            // The block ends the recordset's life before a loop that runs second, and gives its
            // memory back before the next iteration takes its starting level.
            Recordset rs(f.conn, QString::fromUtf8(kSelect));
            rs.open();
            benchmark::DoNotOptimize(rs.recordCount());
            const double open = std::chrono::duration<double>(Clock::now() - t0).count();
            openSeconds += open;
            // In seconds, as UseManualTime expects; it was read before the memory figures, so they
            // cost the open nothing.
            state.SetIterationTime(open);
            memory = rs.memoryUsage();
            peak = heap::peak - before;
        }
        if (!stepFirst) step();
        stepFirst = !stepFirst;
    }
    state.counters["stepMs"] = 1000 * stepSeconds / double(state.iterations());
    // A ratio of two sums over the same number of iterations, which therefore cancels out: 3 s of
    // opens over 2 s of loops gives 1.5.
    state.counters["open/step"] = openSeconds / stepSeconds;
    state.counters["MB"] = double(memory) / 1e6;
    state.counters["valuesMB"] = double(valueBytes) / 1e6;
    state.counters["bytes/values"] = double(memory) / double(valueBytes);
    state.counters["peak/values"] = double(peak) / double(valueBytes);
}
// The two seconds are counted in manual time, that is in opens alone; the run itself lasts longer
// because of the loops.
BENCHMARK(BM_OpenOverStepLoop)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

void BM_SortTwoTexts(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        f.rs->setSort(QStringLiteral("Nom, Prenom"));
        state.PauseTiming();
        // Undone with the timer stopped, so that each iteration sorts from the unsorted state and
        // only the sort is measured.
        f.rs->setSort(QString());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SortTwoTexts)->Unit(benchmark::kMillisecond);

void BM_SortRouteDateTime(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        // Three keys with the middle one descending; the first is Null in about one row in ten.
        f.rs->setSort(QStringLiteral("[Route], DateDebut DESC, HeureDepart"));
        state.PauseTiming();
        f.rs->setSort(QString());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SortRouteDateTime)->Unit(benchmark::kMillisecond);

void BM_FilterCompare(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        f.rs->setFilter(QStringLiteral("( Route = '07' ) And ( DateDebut >= #01-06-2003# ) Or ( Nom = 'Côté' And Transfert = true )"));
        state.PauseTiming();
        f.rs->setFilter(QString());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FilterCompare)->Unit(benchmark::kMillisecond);

void BM_FilterLike(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        // The apartments run from 0 to 39, so the pattern fits 3 and 30 to 39: 11 of 40, or about
        // 27% of the rows.
        f.rs->setFilter(QStringLiteral("AdresseDepart Like '*app. 3*'"));
        state.PauseTiming();
        f.rs->setFilter(QString());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FilterLike)->Unit(benchmark::kMillisecond);

void BM_SortedAndFiltered(benchmark::State& state)
{
    Fixture& f = fixture();
    // Set once, outside the loop: the time is that of filtering a recordset already sorted, not of
    // the sort.
    f.rs->setSort(QStringLiteral("Nom, Prenom"));
    for (auto _ : state) {
        f.rs->setFilter(QStringLiteral("Route = '07'"));
        state.PauseTiming();
        f.rs->setFilter(QString());
        state.ResumeTiming();
    }
    // The recordset is shared, so the sort must not stay on for the benchmarks that follow.
    f.rs->setSort(QString());
}
BENCHMARK(BM_SortedAndFiltered)->Unit(benchmark::kMillisecond);

void BM_FindNearTheEnd(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        // Each search must start from the first row, since the last one left the position near the
        // end. The number sought belongs to the 99,990th row inserted, so nearly the whole
        // recordset is passed over.
        f.rs->moveFirst();
        if (!f.rs->find(QStringLiteral("Matricule = '099990'"))) state.SkipWithError("not found");
    }
}
BENCHMARK(BM_FindNearTheEnd)->Unit(benchmark::kMillisecond);

void BM_BookmarkMove(benchmark::State& state)
{
    Fixture& f = fixture();
    std::mt19937 rng(7);
    size_t i = 0;
    std::vector<Bookmark> order(f.marks.begin(), f.marks.end());
    // Shuffled so that the moves jump about the recordset instead of following its order; the
    // fixed seed repeats the same jumps on each run.
    std::shuffle(order.begin(), order.end(), rng);
    for (auto _ : state) {
        // The remainder starts the list again when there are more iterations than bookmarks: with
        // 100,000 of them, move 100,001 uses the first once more.
        f.rs->setBookmark(order[i++ % order.size()]);
        benchmark::DoNotOptimize(f.rs->absolutePosition());
    }
}
BENCHMARK(BM_BookmarkMove);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
