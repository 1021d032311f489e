// Applying the schema and the seed rows to a new database.
#include "data/Catalogue.h"
#include "platform/db/Collation.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

// Times two things straight through the sqlite3 API: building a database from the catalogue's
// schema and seed texts, and running the catalogue's lookup queries. The build case makes and
// discards a database in each iteration. The lookup cases share one in-memory database, filled on
// first use and then only read, so their order does not matter. Query text comes from the built-in
// catalogue by command name.
static void BM_SchemaAndSeed(benchmark::State& state)
{
    const QByteArray schema = data::schemaSql().toUtf8();
    const QByteArray seed = data::seedSql().toUtf8();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open(":memory:", &db);
        // One transaction spans both scripts; without it each statement would commit on its own
        // and the commits would be timed too.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(db, schema.constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, seed.constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_SchemaAndSeed)->Unit(benchmark::kMillisecond);


// Opening each lookup query (all rows read) on 2,000 users and 20,000 addresses.
static sqlite3* lookupDatabase()
{
    // Filled once, by the first lookup case to run, and kept open until the process ends.
    // BM_Lookup calls this ahead of its timing loop, so the filling is not measured.
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        sqlite3_open(":memory:", &d);
        // The program's comparison, which the statements that sort free text name.
        sqlite3_create_collation(d, db::collation::sqlName, SQLITE_UTF8, nullptr, db::collation::compareSql);
        const QByteArray schema = data::schemaSql().toUtf8(), seed = data::seedSql().toUtf8();
        sqlite3_exec(d, schema.constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(d, seed.constData(), nullptr, nullptr, nullptr);
        // The 50 test comes before the 7 test, so address 350 is a 'P' with code P350, not an 'A';
        // rows outside the multiples of 50 get a NULL code. Each generated user links to three
        // addresses: Matricule 1500 gets 5001, 5002 and 5003 at ranks 0, 1 and 2. A Matricule
        // without leading digits casts to 0 and gets no links.
        sqlite3_exec(d, R"(
            WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)
            INSERT INTO "Adresses" ("NoAdresse", "CodeAdresse", "TypeAdresse", "NoRue", "Rue", "Municipalite")
            SELECT i, CASE WHEN i % 50 = 0 THEN 'P' || i END, CASE WHEN i % 50 = 0 THEN 'P' WHEN i % 7 = 0 THEN 'A' ELSE 'D' END,
                   i % 900, 'rue ' || (i % 300), 'M' || (i % 20) FROM n;
            WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)
            INSERT INTO "Usagers" ("Matricule", "Nom", "Prenom", "NAM", "NoTel1", "NomEnfant1", "DateNaissEnfant1")
            SELECT 1000 + i, 'Nom' || i, 'Prénom' || i, 'ABCD1201010' || (i % 10), '(514) 555-' || i, 'Enfant', '2018-01-01' FROM n;
            INSERT INTO "AdressesUsagers" ("Matricule", "NoAdresse", "RangAdresse")
            SELECT "Matricule", (CAST("Matricule" AS INTEGER) - 1000) * 10 + r, r - 1 FROM "Usagers",
                   (SELECT 1 AS r UNION ALL SELECT 2 UNION ALL SELECT 3) WHERE CAST("Matricule" AS INTEGER) > 0;
        )", nullptr, nullptr, nullptr);
        return d;
    }();
    return db;
}

static void BM_Lookup(benchmark::State& state, const char* name)
{
    sqlite3* db = lookupDatabase();
    const data::CommandDef& d = data::Catalogue::builtIn().command(QString::fromUtf8(name));
    const QByteArray sql = d.text.toUtf8();
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        // Prepared anew in each iteration, so the time includes compiling the SQL as well as
        // reading the rows.
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        // Parameters count from 1, and a query without any skips the loop. The value 1500 matches
        // a generated Matricule (1000 + 500).
        for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i)
            sqlite3_bind_text(stmt, i, "1500", -1, SQLITE_STATIC);
        int rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            ++rows;
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(rows);
    }
}
// The second argument only labels the case in the results; the string is the command looked up in
// the catalogue.
BENCHMARK_CAPTURE(BM_Lookup, QueryAdresseUsager, "QueryAdresseUsager")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lookup, QueryAdresses, "QueryAdresses")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lookup, QueryAdressesParUsagers, "QueryAdressesParUsagers")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lookup, QueryUsagers, "QueryUsagers")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lookup, QueryTelephones, "QueryTelephones")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lookup, QueryEnfants, "QueryEnfants")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lookup, QueryUsagersMatricules, "QueryUsagersMatricules")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
