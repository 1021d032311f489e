#include "platform/db/PartRead.h"

#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/RowStore.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <thread>

namespace db {

namespace {

constexpr int kMostParts = 8;          // past eight the merge and the threads eat what they save
constexpr int kPartBusyMs = 1000;      // a part that waits for a lock gives way to the whole read

// The integers of the one row of `sql`, read on the raw handle so that nothing lands in the
// connection's error list when the answer is only "do not read in parts".
std::optional<std::vector<sqlite3_int64>> integers(sqlite3* db, const QString& sql, int count)
{
    sqlite3_stmt* s = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &s, nullptr) != SQLITE_OK) return std::nullopt;
    std::optional<std::vector<sqlite3_int64>> out;
    if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_count(s) >= count) {
        out.emplace();
        for (int i = 0; i < count; ++i) {
            if (sqlite3_column_type(s, i) != SQLITE_INTEGER) { out.reset(); break; }
            out->push_back(sqlite3_column_int64(s, i));
        }
    }
    sqlite3_finalize(s);
    return out;
}

std::optional<sqlite3_int64> dataVersion(sqlite3* db)
{
    auto v = integers(db, QStringLiteral("PRAGMA data_version"), 1);
    return v ? std::optional((*v)[0]) : std::nullopt;
}

// The statement without the semicolon that may end it, so that it can stand inside another.
QString body(QString sql)
{
    for (;;) {
        const qsizetype before = sql.size();
        while (!sql.isEmpty() && (sql.back().isSpace() || sql.back() == u';')) sql.chop(1);
        if (sql.size() == before) return sql;
    }
}

struct Part {
    sqlite3_int64 from = 0, last = 0;  // row ids from ≤ id ≤ last (the first and last parts open-ended)
    std::unique_ptr<RowStore> rows;    // nullptr when the part failed
};

} // namespace

int partsThisMachineReads()
{
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, unsigned(kMostParts)));
}

std::shared_ptr<RowStore> readInParts(Command& command, const std::vector<FieldInfo>& fields, int parts,
                                      int minimumRowsPerPart)
{
    const QString column = command.partsColumn();
    Connection& c = command.connection();
    sqlite3* db = c.handle();
    if (column.isEmpty() || parts < 2 || !db || c.transactionDepth() > 0 || !sqlite3_get_autocommit(db)) return nullptr;
    // A statement of this connection still stepping holds an older state of the file than the parts would read.
    for (sqlite3_stmt* other = sqlite3_next_stmt(db, nullptr); other; other = sqlite3_next_stmt(db, other))
        if (sqlite3_stmt_busy(other)) return nullptr;
    const char* path = sqlite3_db_filename(db, "main");
    if (!path || !*path) return nullptr;
    const QString file = QString::fromUtf8(path);
    // A temporary table or view (of the import) is this connection's alone, and may stand for a table of the file.
    const auto temporary = integers(db, QStringLiteral("SELECT count(*) FROM temp.sqlite_schema WHERE type IN ('table', 'view')"), 1);
    if (!temporary || (*temporary)[0] != 0) return nullptr;

    // The column must carry the row id of a table of the file, for its ranges to be searched.
    const auto f = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& i) {
        return i.name.compare(column, Qt::CaseInsensitive) == 0;
    });
    if (f == fields.end() || f->originTable.isEmpty()) return nullptr;
    const TableInfo* table = c.findTableInfo(f->originTable);
    if (!table || !table->integerKey || table->primaryKey.size() != 1
        || table->primaryKey[0].compare(f->originColumn, Qt::CaseInsensitive) != 0)
        return nullptr;
    // Read before the bounds: a write after it, the bounds' included, sends the list to the whole read.
    const auto versionBefore = dataVersion(db);
    if (!versionBefore) return nullptr;
    const auto bounds = integers(db, QStringLiteral("SELECT min(rowid), max(rowid), count(*) FROM main.%1")
                                         .arg(quoteIdentifier(table->name)), 3);
    if (!bounds) return nullptr;
    const sqlite3_int64 first = (*bounds)[0], span = (*bounds)[1] - first + 1, rows = (*bounds)[2];
    parts = int(std::min<sqlite3_int64>(parts, rows / std::max(minimumRowsPerPart, 1)));
    if (parts < 2) return nullptr;

    const QString sql = QStringLiteral("SELECT * FROM (\n%1\n) WHERE %2 >= :PartFrom_ AND %2 <= :PartLast_")
                            .arg(body(command.sql()), quoteIdentifier(f->name));
    std::vector<Part> pieces(static_cast<size_t>(parts));
    for (int i = 0; i < parts; ++i) {
        pieces[size_t(i)].from = i == 0 ? std::numeric_limits<sqlite3_int64>::min() : first + span * i / parts;
        pieces[size_t(i)].last = i == parts - 1 ? std::numeric_limits<sqlite3_int64>::max() : first + span * (i + 1) / parts - 1;
    }
    auto read = [&](Part& p) {
        try {
            Connection reader;
            reader.setDataSource(file);
            reader.open();
            reader.setBusyTimeout(kPartBusyMs);
            Statement s(reader, sql, command.name());
            if (!s.handle() || sqlite3_column_count(s.handle()) != int(fields.size())) return;
            command.bind(s);
            s.bind(s.parameterIndex(QStringLiteral("PartFrom_")), Value(qint64(p.from)));
            s.bind(s.parameterIndex(QStringLiteral("PartLast_")), Value(qint64(p.last)));
            auto rows = std::make_unique<RowStore>(fields);
            rows->readRows(s.handle(), s.step());
            p.rows = std::move(rows);
        } catch (...) {
            p.rows.reset();   // read whole instead, where the failure is reported if it is real
        }
    };
    std::vector<std::thread> others;
    try {
        others.reserve(pieces.size() - 1);
        for (size_t i = 1; i < pieces.size(); ++i) others.emplace_back(read, std::ref(pieces[i]));
    } catch (...) {   // no thread or no memory to be had: the parts not started stay empty
    }
    read(pieces[0]);
    for (std::thread& t : others) t.join();

    if (std::any_of(pieces.begin(), pieces.end(), [](const Part& p) { return !p.rows; })) return nullptr;
    if (dataVersion(db) != versionBefore) return nullptr;
    auto whole = std::make_shared<RowStore>(fields);
    for (Part& p : pieces) whole->appendRows(std::move(*p.rows));
    whole->finishLoad();
    return whole;
}

} // namespace db
