// Legs due on a date, the list views and the trips-made update, on a generated
// database of realistic size (bench/support/BenchDatabase.h). The update
// benchmarks go forward from the last updated day, one day (or month) per
// iteration; BM_TripsUpdateOneDayAside as the update window runs it, on a thread
// and a connection of its own opened for the run; BM_TripsUpdateWeekFresh runs
// each day of a week in a process of its own, as the window does, and reports the
// worst day beside the mean.
#include "support/BenchDatabase.h"

#include "data/Catalogue.h"
#include "data/VelmoranData.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "trips/MiseAJourTransports.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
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
    const QString date = bench::busiestWeekday().toString("yyyy-MM-dd");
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

data::VelmoranData& catalogue();

// QueryReservationDate on the busiest weekday read into the board's shared
// recordset (range 0: requeried, as the board reads it again; 1: opened), beside
// the same statement stepped to the end by plain SQLite on a connection of its
// own and on the program's connection, the three in turns within each iteration
// (their order rotating), so that a change of load weighs on them alike. The time
// is the recordset's; "x_plain" is its total over the plain loop's, "own_x_plain"
// the program's connection's loop over the plain loop's.
void BM_QueryReservationDateRecordset(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    data::VelmoranData& data = catalogue();
    const QDate day = bench::busiestWeekday();
    const QString& sql = text("QueryReservationDate");
    const QStringList values{day.toString(Qt::ISODate)};
    data.Commands(QStringLiteral("QueryReservationDate")).setParameters({db::Value(day)});
    db::Recordset& rs = data.openQuery(QStringLiteral("QueryReservationDate"));
    const bool reopen = state.range(0) == 1;
    double plain = 0, own = 0, read = 0;
    int turn = 0;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            double ms = 0;
            switch ((turn + i) % 3) {
            case 0: bench::stepAll(database(), sql, values, &ms); plain += ms; break;
            case 1: bench::stepAll(data.VelmoranJet4().handle(), sql, values, &ms); own += ms; break;
            default: {
                const auto start = Clock::now();
                if (reopen) {
                    rs.close();
                    rs.open();
                } else {
                    rs.requery();
                }
                const double took = std::chrono::duration<double>(Clock::now() - start).count();
                read += 1000 * took;
                state.SetIterationTime(took);
            }
            }
        }
        ++turn;
    }
    state.counters["rows"] = rs.recordCount();
    state.counters["sqlite_ms"] = plain / double(state.iterations());
    // The part of the plain loop's time that is the prepare, for comparison with loops that leave it out.
    const auto start = Clock::now();
    for (int i = 0; i < 20; ++i) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(database(), sql.toUtf8().constData(), -1, &s, nullptr);
        sqlite3_finalize(s);
    }
    state.counters["prepare_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / 20;
    state.counters["x_plain"] = read / plain;
    state.counters["own_x_plain"] = own / plain;
}
BENCHMARK(BM_QueryReservationDateRecordset)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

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

// The program's catalogue on the working copy, for the update benchmarks.
data::VelmoranData& catalogue()
{
    static data::VelmoranData data;
    if (!data.VelmoranJet4().isOpen()) {
        data.VelmoranJet4().setDataSource(QString::fromUtf8(sqlite3_db_filename(database(), "main")));
        data.VelmoranJet4().open();
        data.upgradeSchema();   // as the program does at open
    }
    return data;
}

// Each iteration updates the next `days` days after the last update, on a
// connection whose page cache is warm from the iterations before (`aside`: on a
// connection opened for the run, as the window runs it).
void runUpdate(benchmark::State& state, int days, bool aside = false)
{
    trips::MiseAJourTransports maj(catalogue());
    int trips = 0;
    for (auto _ : state) {
        const QDate last = *maj.dateDerniereMAJ();
        if (aside) maj.executeAside(last.addDays(days));
        else maj.execute(last.addDays(days));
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

void BM_TripsUpdateOneDayAside(benchmark::State& state) { runUpdate(state, 1, true); }
BENCHMARK(BM_TripsUpdateOneDayAside)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TripsUpdateOneMonth(benchmark::State& state) { runUpdate(state, 30); }
BENCHMARK(BM_TripsUpdateOneMonth)->Unit(benchmark::kMillisecond)->Iterations(2);

// The child's side of BM_TripsUpdateWeekFresh: a new process opens `file`,
// updates the one day after its last update as the window does (on a connection
// opened for the run, counted) and prints the milliseconds the update took (the
// program's own opening is not counted).
int updateOneDay(const char* file)
{
    data::VelmoranData data;
    data.VelmoranJet4().setDataSource(QString::fromLocal8Bit(file));
    data.VelmoranJet4().open();
    data.upgradeSchema();   // as the program does at open
    trips::MiseAJourTransports maj(data);
    const QDate day = maj.dateDerniereMAJ()->addDays(1);
    const auto start = std::chrono::steady_clock::now();
    maj.executeAside(day);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("%d %.3f\n", day.dayOfWeek() % 7 + 1, took.count());
    return 0;
}

// One week of daily updates, each day in a fresh process: a new connection
// with a cold page cache (the system's file cache stays warm), as the update
// window meets it once a day. The time is the mean of the seven days;
// worst_ms is the slowest day and worst_weekday its weekday (1 Sunday to 7 Saturday).
void BM_TripsUpdateWeekFresh(benchmark::State& state)
{
    const QString copy = QDir::temp().filePath("velmoran-bench-fresh.db");
    const QByteArray self = QByteArray::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string());
    double worst = 0, mean = 0;
    int worstDay = 0;
    for (auto _ : state) {
        for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(copy + suffix);
        if (!QFile::copy(bench::cachedDatabase(), copy)) throw std::runtime_error("cannot copy the bench database");
        double sum = 0;
        for (int i = 0; i < 7; ++i) {
            const QByteArray command = "'" + self + "' --update-one-day '" + copy.toLocal8Bit() + "'";
            FILE* child = popen(command.constData(), "r");
            int weekday = 0;
            double ms = 0;
            const bool read = child && std::fscanf(child, "%d %lf", &weekday, &ms) == 2;
            if (!child || pclose(child) != 0 || !read) throw std::runtime_error("the update process failed");
            sum += ms;
            if (ms > worst) {
                worst = ms;
                worstDay = weekday;
            }
        }
        mean = sum / 7;
        state.SetIterationTime(mean / 1000);
    }
    state.counters["worst_ms"] = worst;
    state.counters["worst_weekday"] = worstDay;
    state.counters["mean_ms"] = mean;
}
BENCHMARK(BM_TripsUpdateWeekFresh)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);   // the update run aside waits in an event loop
    if (argc == 3 && std::strcmp(argv[1], "--update-one-day") == 0) return updateOneDay(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
