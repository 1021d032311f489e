// The purge of closed user files on the generated databases of both sizes (the
// default: 2,000 user files, about 1.5 million trips made; the small one a tenth
// of it, one year of trips): one file, then a selection of a tenth of the files,
// each with its address links, home address and pending moves. Each iteration
// purges inside a transaction that is then rolled back, so every one finds the
// same rows. The work for one file should not grow with the data.
//
//   build/bench/bench_user_maintenance [--benchmark_filter=...]
#include "support/BenchDatabase.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "user_maintenance/FilePurgeWriter.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

// A copy of the generated database of that size (0 small, 1 default) whose first
// tenth of files are closed and free of reservations.
db::Connection& connection(int size)
{
    static std::map<int, std::unique_ptr<db::Connection>> open;
    std::unique_ptr<db::Connection>& conn = open[size];
    if (conn) return *conn;
    const bench::DatabaseSize dims = size == 0 ? bench::DatabaseSize::small() : bench::DatabaseSize();
    const QString copy = QDir::temp().filePath(QStringLiteral("velmoran-bench-purge-%1.mdb").arg(dims.users));
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(copy + suffix);
    if (!QFile::copy(bench::cachedDatabase(dims), copy)) throw std::runtime_error("cannot copy the bench database");
    conn = std::make_unique<db::Connection>();
    conn->setDataSource(copy);
    conn->open();
    conn->execute(QStringLiteral(
        R"(CREATE TEMP TABLE "Fermes" AS SELECT "Matricule" FROM "Usagers" ORDER BY "Matricule" LIMIT ?;)"
        R"(UPDATE "Usagers" SET "EtatDossier" = 'F', "CodeFermeture" = 'DECES', "DateFermeture" = '2000-01-01')"
        R"( WHERE "Matricule" IN (SELECT "Matricule" FROM "Fermes");)"
        R"(DELETE FROM "ReservationsUsagersRéguliers" WHERE "Matricule" IN (SELECT "Matricule" FROM "Fermes");)"
        R"(DELETE FROM "ReservationsUsagersOccasionnels" WHERE "Matricule" IN (SELECT "Matricule" FROM "Fermes");)"
        R"(DELETE FROM "ModificationsReg" WHERE "Matricule" IN (SELECT "Matricule" FROM "Fermes");)"),
        {db::Value(qint64(dims.users / 10))});
    return *conn;
}

QStringList closedFiles(db::Connection& c, int count)
{
    QStringList out;
    auto rs = c.query(QStringLiteral(R"(SELECT "Matricule" FROM "Fermes" LIMIT ?)"), {db::Value(qint64(count))});
    for (; !rs->eof(); rs->moveNext()) out << rs->value(0).toText();
    return out;
}

// Arguments: the files purged (0: a tenth of the database's), the database's size (0 small, 1 default).
void BM_PurgeClosedFiles(benchmark::State& state)
{
    db::Connection& c = connection(int(state.range(1)));
    const QStringList files = closedFiles(c, state.range(0) > 0 ? int(state.range(0)) : 1 << 30);
    for (auto _ : state) {
        db::Transaction around(c);
        const auto r = user_maintenance::FilePurgeWriter(c).write(files);
        if (r.effaces != files.size()) state.SkipWithError("not every file was purged");
        state.PauseTiming();
        around.rollback();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * files.size());
    state.counters["files"] = double(files.size());
    state.counters["trips"] = double(c.query(QStringLiteral(R"(SELECT COUNT(*) FROM "TransportsEffectués")"))->value(0).toLong());
}
BENCHMARK(BM_PurgeClosedFiles)->Args({1, 0})->Args({1, 1})->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
