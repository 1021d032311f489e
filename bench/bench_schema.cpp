// Applying the schema and the seed rows to a new database.
#include "data/Catalogue.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

static void BM_SchemaAndSeed(benchmark::State& state)
{
    const QByteArray schema = data::schemaSql().toUtf8();
    const QByteArray seed = data::seedSql().toUtf8();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open(":memory:", &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(db, schema.constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, seed.constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_SchemaAndSeed)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
