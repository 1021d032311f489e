#include "platform/db/PartRead.h"

#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/RowStore.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <sched.h>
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
    // The cores this process may run on now (taskset, a container's share), not the machine's.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0
                          ? CPU_COUNT(&allowed)
                          : int(std::thread::hardware_concurrency());
    // On two cores or fewer the parts take turns with the program's own thread: their
    // connections and merge then cost more than they save.
    return cores <= 2 ? 1 : std::min(cores, kMostParts);
}

bool readsInRowIdOrder(const QString& sql)
{
    // The words outside every parenthesis, string, quoted name and comment: those of the
    // statement itself, not of its subqueries.
    QStringList words;
    int depth = 0;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar ch = sql[i];
        if (ch == u'\'' || ch == u'"' || ch == u'`' || ch == u'[') {
            const QChar close = ch == u'[' ? QChar(u']') : ch;
            for (++i; i < n; ++i)
                if (sql[i] == close) {
                    if (close != u']' && i + 1 < n && sql[i + 1] == close) { ++i; continue; }
                    break;
                }
            ++i;
        } else if (ch == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n') ++i;
        } else if (ch == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (ch == u'(') {
            ++depth, ++i;
        } else if (ch == u')') {
            --depth, ++i;
        } else if (ch.isLetter() || ch == u'_') {
            const qsizetype start = i;
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == u'_' || sql[i] == u'$')) ++i;
            if (depth == 0) words.append(sql.mid(start, i - start).toUpper());
        } else {
            ++i;
        }
    }
    for (qsizetype w = 0; w < words.size(); ++w) {
        const QString& word = words[w];
        if (word == u"DISTINCT" || word == u"LIMIT" || word == u"UNION" || word == u"INTERSECT"
            || word == u"EXCEPT" || word == u"WINDOW" || word == u"OVER")
            return false;
        if ((word == u"ORDER" || word == u"GROUP") && w + 1 < words.size() && words[w + 1] == u"BY") return false;
    }
    return true;
}

std::shared_ptr<RowStore> readInParts(Command& command, const std::vector<FieldInfo>& fields, int parts,
                                      int minimumRowsPerPart)
{
    const QString column = command.partsColumn();
    Connection& c = command.connection();
    sqlite3* db = c.handle();
    if (column.isEmpty() || parts < 2 || !db || c.transactionDepth() > 0 || !sqlite3_get_autocommit(db)
        || !readsInRowIdOrder(command.sql()))
        return nullptr;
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
    // Read before the bounds: a write after it, the bounds' included, sends the list to the whole
    // read. The file's version counts other connections' commits only; this connection's own
    // (the trips-made update writes through it from its worker) are counted by its changes.
    const sqlite3_int64 changesBefore = sqlite3_total_changes64(db);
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
            reader.setReadOnly(true);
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
    if (dataVersion(db) != versionBefore || sqlite3_total_changes64(db) != changesBefore) return nullptr;
    auto whole = std::make_shared<RowStore>(fields);
    for (Part& p : pieces) whole->appendRows(std::move(*p.rows));
    whole->finishLoad();
    return whole;
}

} // namespace db
