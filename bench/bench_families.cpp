// Legs due on a date, the list views and the trips-made update, on a generated
// database of realistic size (bench/support/BenchDatabase.h). The update
// benchmarks go forward from the last updated day, one day (or month) per
// iteration, as the update window would.
#include "support/BenchDatabase.h"

#include "data/Catalogue.h"
#include "platform/db/Connection.h"
#include "trips/MiseAJourTransports.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// A working copy of the generated database, opened once for every benchmark.
sqlite3* database()
{
    static sqlite3* db = [] {
        const QString source = bench::cachedDatabase();
        const QString copy = QDir::temp().filePath("velmoran-bench-families.db");
        QFile::remove(copy);
        QFile::remove(copy + "-wal");
        QFile::remove(copy + "-shm");
        if (!QFile::copy(source, copy)) throw std::runtime_error("cannot copy the bench database");
        sqlite3* h = nullptr;
        if (sqlite3_open(copy.toUtf8().constData(), &h) != SQLITE_OK) throw std::runtime_error("cannot open");
        sqlite3_busy_timeout(h, 5000);
        return h;
    }();
    return db;
}

const QString& text(const char* name) { return data::Catalogue::builtIn().command(QString::fromLatin1(name)).text; }

// Reads every row and column, as a recordset's snapshot does; returns the rows.
int readAll(sqlite3* db, const QString& sql, const char* param = nullptr, const QString& value = {})
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    if (param)
        sqlite3_bind_text(s, sqlite3_bind_parameter_index(s, param), value.toUtf8().constData(), -1, SQLITE_TRANSIENT);
    int rows = 0;
    const int cols = sqlite3_column_count(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int c = 0; c < cols; ++c) benchmark::DoNotOptimize(sqlite3_column_text(s, c));
        ++rows;
    }
    sqlite3_finalize(s);
    return rows;
}

void printPlan(sqlite3* db, const QString& sql, const char* param, const QString& value)
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData(), -1, &s, nullptr);
    sqlite3_bind_text(s, sqlite3_bind_parameter_index(s, param), value.toUtf8().constData(), -1, SQLITE_TRANSIENT);
    std::printf("EXPLAIN QUERY PLAN QueryReservationDate (%s):\n", value.toUtf8().constData());
    int scans = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        const char* detail = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
        std::printf("  %s\n", detail);
        if (QString::fromUtf8(detail).startsWith("SCAN")) ++scans;
    }
    std::printf("  -> %d full scans\n", scans);
    sqlite3_finalize(s);
}

void BM_QueryReservationDate(benchmark::State& state)
{
    sqlite3* db = database();
    const QString date = bench::lastUpdateDay().addDays(3).toString("yyyy-MM-dd");   // a Monday
    static bool printed = false;
    if (!printed) {
        printPlan(db, text("QueryReservationDate"), ":TmpDateTransport", date);
        printed = true;
    }
    int rows = 0;
    for (auto _ : state) rows = readAll(db, text("QueryReservationDate"), ":TmpDateTransport", date);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_QueryReservationDate)->Unit(benchmark::kMillisecond);

void BM_QueryTranspEff(benchmark::State& state)
{
    const QString date = bench::lastUpdateDay().addDays(-1).toString("yyyy-MM-dd");
    int rows = 0;
    for (auto _ : state) rows = readAll(database(), text("QueryTranspEff"), ":TmpDateTransport", date);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_QueryTranspEff)->Unit(benchmark::kMillisecond);

void BM_ListView(benchmark::State& state, const char* command)
{
    int rows = 0;
    for (auto _ : state) rows = readAll(database(), text(command));
    state.counters["rows"] = rows;
}
BENCHMARK_CAPTURE(BM_ListView, QueryUsagersPlus, "QueryUsagersPlus")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListView, QueryModiAdmission, "QueryModiAdmission")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListView, QueryDemenagements, "QueryDemenagements")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListView, QueryReservationReg, "QueryReservationReg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListView, QueryModiReg, "QueryModiReg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListView, QueryRetraitsReg, "QueryRetraitsReg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListView, QueryReservationOcc, "QueryReservationOcc")->Unit(benchmark::kMillisecond);

// Each iteration updates the next `days` days after the last update.
void runUpdate(benchmark::State& state, int days)
{
    static db::Connection conn;
    if (!conn.isOpen()) {
        conn.setDataSource(QString::fromUtf8(sqlite3_db_filename(database(), "main")));
        conn.open();
    }
    trips::MiseAJourTransports maj(conn);
    int trips = 0;
    for (auto _ : state) {
        const QDate last = *maj.dateDerniereMAJ();
        maj.execute(last.addDays(days));
        state.PauseTiming();
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(database(), "SELECT COUNT(*) FROM \"TransportsEffectués\" WHERE \"DateTransport\" > ?", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, last.toString("yyyy-MM-dd").toUtf8().constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(s);
        trips = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        state.ResumeTiming();
    }
    state.counters["trips"] = trips;
}

void BM_TripsUpdateOneDay(benchmark::State& state) { runUpdate(state, 1); }
BENCHMARK(BM_TripsUpdateOneDay)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TripsUpdateOneMonth(benchmark::State& state) { runUpdate(state, 30); }
BENCHMARK(BM_TripsUpdateOneMonth)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
