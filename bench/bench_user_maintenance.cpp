// The purge of closed user files on the generated database (2,000 user files,
// about 1.5 million trips made): one file, then a selection of 200, each with
// its address links, home address and pending moves. Each iteration purges
// inside a transaction that is then rolled back, so every one finds the same rows.
//
//   build/bench/bench_user_maintenance [--benchmark_filter=...]
#include "support/BenchDatabase.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "user_maintenance/EpureDossiers.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>

namespace {

// A copy of the generated database whose first 200 files are closed and free of reservations.
db::Connection& connection()
{
    static std::unique_ptr<db::Connection> c = [] {
        const QString copy = QDir::temp().filePath("velmoran-bench-purge.mdb");
        for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(copy + suffix);
        if (!QFile::copy(bench::cachedDatabase(), copy)) throw std::runtime_error("cannot copy the bench database");
        auto conn = std::make_unique<db::Connection>();
        conn->setDataSource(copy);
        conn->open();
        conn->execute(QStringLiteral(
            R"(CREATE TEMP TABLE "Fermes" AS SELECT "Matricule" FROM "Usagers" ORDER BY "Matricule" LIMIT 200;)"
            R"(UPDATE "Usagers" SET "EtatDossier" = 'F', "CodeFermeture" = 'DECES', "DateFermeture" = '2000-01-01')"
            R"( WHERE "Matricule" IN (SELECT "Matricule" FROM "Fermes");)"
            R"(DELETE FROM "ReservationsUsagersRéguliers" WHERE "Matricule" IN (SELECT "Matricule" FROM "Fermes");)"
            R"(DELETE FROM "ReservationsUsagersOccasionnels" WHERE "Matricule" IN (SELECT "Matricule" FROM "Fermes");)"
            R"(DELETE FROM "ModificationsReg" WHERE "Matricule" IN (SELECT "Matricule" FROM "Fermes");)"));
        return conn;
    }();
    return *c;
}

QStringList closedFiles(int count)
{
    QStringList out;
    auto rs = connection().query(QStringLiteral(R"(SELECT "Matricule" FROM "Fermes" LIMIT ?)"), {db::Value(qint64(count))});
    for (; !rs->eof(); rs->moveNext()) out << rs->value(0).toText();
    return out;
}

void BM_PurgeClosedFiles(benchmark::State& state)
{
    db::Connection& c = connection();
    const QStringList files = closedFiles(int(state.range(0)));
    for (auto _ : state) {
        db::Transaction around(c);
        const auto r = user_maintenance::EpureDossiers(c).efface(files);
        if (r.effaces != files.size()) state.SkipWithError("not every file was purged");
        state.PauseTiming();
        around.rollback();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * files.size());
}
BENCHMARK(BM_PurgeClosedFiles)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
