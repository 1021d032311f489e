// Recordset speed and size on 100,000 reservation-like rows, beside a bare
// sqlite3_step loop reading the same columns of the same statement.
//
//   build/bench/bench_recordset [--benchmark_filter=...]
//
// Counters: "bytes/values" is the recordset's memory over the size of its
// values (8 bytes per number or date, the UTF-8 length of each text, 0 for Null).

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>
#include <sqlite3.h>

using namespace db;

namespace {

constexpr int kRows = 100000;

const char* kSelect = R"(SELECT "NoReservationReg", "Matricule", "Nom", "Prenom", "DateDebut", "DateFin", "HeureDepart",
    "Route", "Course", "AdresseDepart", "Montant", "Transfert", "Embarquement", "Remarque" FROM "ReservationsUsagersRéguliers")";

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
        conn.execute(R"(CREATE TABLE "ReservationsUsagersRéguliers" ("NoReservationReg" INTEGER PRIMARY KEY,
            "Matricule" TEXT(6) COLLATE NOCASE, "Nom" TEXT(30) COLLATE NOCASE, "Prenom" TEXT(20) COLLATE NOCASE,
            "DateDebut" DATE, "DateFin" DATE, "HeureDepart" TIME, "Route" TEXT(2) COLLATE NOCASE, "Course" TEXT(2) COLLATE NOCASE,
            "AdresseDepart" TEXT(50) COLLATE NOCASE, "Montant" CURRENCY, "Transfert" BOOLEAN, "Embarquement" INTEGER, "Remarque" MEMO))");
        static const char* noms[] = {"Tremblay", "Gagnon", "Roy", "Côté", "Bouchard", "Gauthier", "Morin", "Lavoie",
                                     "Fortin", "Gagné", "Ouellet", "Pelletier", "Bélanger", "Lévesque", "Bergeron", "Leblanc",
                                     "Paquette", "Girard", "Simard", "Boucher", "École", "Émond", "Éthier", "Zoé"};
        static const char* prenoms[] = {"Marie", "Jean", "Anne", "Luc", "Hélène", "René", "Josée", "André", "Céline", "Éric"};
        std::mt19937 rng(42);
        Transaction t(conn);
        Statement ins(conn, QStringLiteral(R"(INSERT INTO "ReservationsUsagersRéguliers" VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?))"));
        for (int i = 1; i <= kRows; ++i) {
            sqlite3_reset(ins.handle());
            const QDate start = QDate(2002, 1, 1).addDays(int(rng() % 730));
            ins.bind(1, Value(i));
            ins.bind(2, Value(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'))));
            ins.bind(3, Value(QString::fromUtf8(noms[rng() % 24])));
            ins.bind(4, Value(QString::fromUtf8(prenoms[rng() % 10])));
            ins.bind(5, Value(start));
            ins.bind(6, Value(start.addDays(int(rng() % 365))));
            ins.bind(7, Value(QTime(6 + int(rng() % 14), int(rng() % 4) * 15)));
            ins.bind(8, rng() % 10 ? Value(QStringLiteral("%1").arg(int(rng() % 20) + 1, 2, 10, QLatin1Char('0'))) : Value());
            ins.bind(9, Value(QStringLiteral("%1").arg(int(rng() % 9) + 1, 2, 10, QLatin1Char('0'))));
            ins.bind(10, Value(QStringLiteral("%1, rue Principale, app. %2").arg(rng() % 9000 + 1).arg(rng() % 40)));
            ins.bind(11, Value::currency(double(rng() % 1000) / 100.0));
            ins.bind(12, Value(rng() % 5 == 0));
            ins.bind(13, rng() % 3 ? Value(int(rng() % 12)) : Value());
            ins.bind(14, rng() % 4 ? Value() : Value(QStringLiteral("Fauteuil roulant; appeler avant l'arrivée")));
            ins.run();
        }
        t.commit();
        rs = std::make_unique<Recordset>(conn, QString::fromUtf8(kSelect));
        rs->open();
        marks = rs->bookmarks();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Reads every column of every row the way any caller of the C API must.
size_t stepLoop(sqlite3* db, size_t* valueBytes)
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, kSelect, -1, &s, nullptr);
    size_t rows = 0, bytes = 0;
    std::int64_t sum = 0;
    const int n = sqlite3_column_count(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(s, c)) {
            case SQLITE_INTEGER: sum += sqlite3_column_int64(s, c); bytes += 8; break;
            case SQLITE_FLOAT: sum += std::int64_t(sqlite3_column_double(s, c)); bytes += 8; break;
            case SQLITE_NULL: break;
            default: {
                const unsigned char* t = sqlite3_column_text(s, c);
                const int len = sqlite3_column_bytes(s, c);
                sum += len ? t[0] : 0;
                bytes += size_t(len);
            }
            }
        }
    }
    sqlite3_finalize(s);
    benchmark::DoNotOptimize(sum);
    if (valueBytes) *valueBytes = bytes;
    return rows;
}

void BM_BareStepLoop(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(stepLoop(f.conn.handle(), nullptr));
}
BENCHMARK(BM_BareStepLoop)->Unit(benchmark::kMillisecond);

void BM_RecordsetOpen(benchmark::State& state)
{
    Fixture& f = fixture();
    size_t valueBytes = 0;
    stepLoop(f.conn.handle(), &valueBytes);
    size_t memory = 0;
    for (auto _ : state) {
        Recordset rs(f.conn, QString::fromUtf8(kSelect));
        rs.open();
        memory = rs.memoryUsage();
        benchmark::DoNotOptimize(rs.recordCount());
    }
    state.counters["MB"] = double(memory) / 1e6;
    state.counters["valuesMB"] = double(valueBytes) / 1e6;
    state.counters["bytes/values"] = double(memory) / double(valueBytes);
}
BENCHMARK(BM_RecordsetOpen)->Unit(benchmark::kMillisecond);

void BM_SortTwoTexts(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        f.rs->setSort(QStringLiteral("Nom, Prenom"));
        state.PauseTiming();
        f.rs->setSort(QString());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SortTwoTexts)->Unit(benchmark::kMillisecond);

void BM_SortRouteDateTime(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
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
    f.rs->setSort(QStringLiteral("Nom, Prenom"));
    for (auto _ : state) {
        f.rs->setFilter(QStringLiteral("Route = '07'"));
        state.PauseTiming();
        f.rs->setFilter(QString());
        state.ResumeTiming();
    }
    f.rs->setSort(QString());
}
BENCHMARK(BM_SortedAndFiltered)->Unit(benchmark::kMillisecond);

void BM_FindNearTheEnd(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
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
    std::shuffle(order.begin(), order.end(), rng);
    for (auto _ : state) {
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
