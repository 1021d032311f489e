// A filter of three clauses, built as the search bar builds it and applied to
// the list it filters: the users list (view 1, 2,000 user files) and the
// regular reservations (view 4, 8,000 rows), on the generated database
// (bench/support/BenchDatabase.h, normal size).
//
//   build/bench/bench_search [--benchmark_filter=...]
//
// Counter "rows": the rows the filter keeps.
#include "support/BenchDatabase.h"

#include "data/VelmoranData.h"
#include "platform/db/Recordset.h"
#include "search/ClauseText.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

using search::ClauseInput;
using search::FieldType;

// The program's catalogue on a working copy of the generated database.
data::VelmoranData& catalogue()
{
    static data::VelmoranData* data = [] {
        const QString copy = QDir::temp().filePath("velmoran-bench-search.db");
        for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(copy + suffix);
        if (!QFile::copy(bench::cachedDatabase(), copy)) throw std::runtime_error("cannot copy the bench database");
        auto& d = data::VelmoranData::instance();
        d.VelmoranJet4().setDataSource(copy);
        d.VelmoranJet4().open();
        return &d;
    }();
    return *data;
}

ClauseInput clause(FieldType type, const char* code, const char* op, const char* value = "", bool checked = false)
{
    ClauseInput in;
    in.type = type;
    in.code = QString::fromUtf8(code);
    in.op = QString::fromUtf8(op);
    in.text = in.listCode = QString::fromUtf8(value);
    in.checked = checked;
    in.time = QTime(8, 30);
    return in;
}

// Builds the three clauses, joins them (Or, And), checks the whole filter and applies it.
void filterOnce(db::Recordset& rs, const ClauseInput (&clauses)[3], benchmark::State& state)
{
    const search::ClauseHost host = search::ClauseHost::bar();
    search::FilterJoin join;
    join.add(search::buildClause(clauses[0], host).text);
    join.add(search::buildClause(clauses[1], host).text, true);
    join.add(search::buildClause(clauses[2], host).text, false);
    if (search::filterError(join.text())) state.SkipWithError("the filter does not read");
    rs.setFilter(join.text());
    benchmark::DoNotOptimize(rs.recordCount());
}

void run(benchmark::State& state, const char* command, const ClauseInput (&clauses)[3])
{
    db::Recordset& rs = catalogue().openQuery(QString::fromUtf8(command));
    state.counters["listRows"] = rs.recordCount();
    for (auto _ : state) {
        filterOnce(rs, clauses, state);
        state.PauseTiming();
        state.counters["rows"] = rs.recordCount();
        rs.clearFilter();
        state.ResumeTiming();
    }
}

void BM_FilterUsersThreeClauses(benchmark::State& state)
{
    const ClauseInput clauses[3] = {
        clause(FieldType::Text, "Nom", "Like", "*on*"),
        clause(FieldType::Int, "Annulations", ">=", "2"),
        clause(FieldType::Check, "[AideChauffeur?]", "=", "", false),
    };
    run(state, "QueryUsagersPlus", clauses);
}
BENCHMARK(BM_FilterUsersThreeClauses)->Unit(benchmark::kMillisecond);

void BM_FilterRegularReservationsThreeClauses(benchmark::State& state)
{
    const ClauseInput clauses[3] = {
        clause(FieldType::List, "Route", "=", "03"),
        clause(FieldType::Time, "HeureDepart", ">="),
        clause(FieldType::Text, "Matricule", "<>", "000123"),
    };
    run(state, "QueryReservationReg", clauses);
}
BENCHMARK(BM_FilterRegularReservationsThreeClauses)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
