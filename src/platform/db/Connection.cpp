/*
 * Opens a SQLite file, sets up the engine's text functions and collation, and compiles and runs
 * statements with errors turned into DbException. Statements are compiled by
 * Connection::prepare(), during which the engine reports written tables and schema changes to
 * authorize(). prepare() uses the first to add length triggers before a table's first write, and
 * followSchema() uses the second to drop outdated table descriptions and triggers. The
 * descriptions are themselves read with Statement, so prepare() is entered again from within.
 */
#include "platform/db/Connection.h"
#include "platform/db/EngineClock.h"

#include "platform/db/Collation.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowStore.h"

#include <QRegularExpression>
#include <cstring>
#include <sqlite3.h>

namespace db {

namespace {

const QString kSource = QStringLiteral("Velmoran.Connection");
const QString kEngine = QStringLiteral("SQLite");
// raiseEngine() recognises a refused long text by this beginning, so the messages that the length
// triggers raise must start with it.
const QString kTooLong = QStringLiteral("Texte trop long");
// How long a call waits for another connection's lock, here 30 seconds, before it fails with
// SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 30000;

std::string_view view(const unsigned char* p, int n)
{
    return p ? std::string_view(reinterpret_cast<const char*>(p), size_t(n)) : std::string_view();
}

// like(pattern, text[, escape]) as SQL's "text LIKE pattern [ESCAPE escape]".
void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // A Null pattern, text or escape gives Null, as LIKE does in SQL.
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    // The text is asked for before its byte count: the first call may convert the value to UTF-8,
    // and the count must be that of the converted text.
    const unsigned char* p = sqlite3_value_text(argv[0]);
    const int pn = sqlite3_value_bytes(argv[0]);
    const unsigned char* t = sqlite3_value_text(argv[1]);
    const int tn = sqlite3_value_bytes(argv[1]);
    char32_t escape = 0;
    if (argc == 3) {
        const QString e = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[2])));
        const QList<uint> u = e.toUcs4();
        // Counted in code points, so a character that takes two UTF-16 units is still a single
        // escape character.
        if (u.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = u[0];
    }
    sqlite3_result_int(ctx, collation::like(view(p, pn), view(t, tn), escape) ? 1 : 0);
}

void caseFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])),
                                        sqlite3_value_bytes(argv[0]));
    // The user data is only a flag: open() registers upper() with a non-null pointer and lower()
    // with null.
    const bool up = sqlite3_user_data(ctx) != nullptr;
    const QByteArray r = (up ? collation::upper(s) : collation::lower(s)).toUtf8();
    // SQLITE_TRANSIENT makes the engine copy the bytes, since r is gone when this function
    // returns.
    sqlite3_result_text(ctx, r.constData(), int(r.size()), SQLITE_TRANSIENT);
}

QString codeName(int rc)
{
    static const QHash<int, const char*> names = {
        {SQLITE_ERROR, "SQLITE_ERROR"}, {SQLITE_BUSY, "SQLITE_BUSY"}, {SQLITE_LOCKED, "SQLITE_LOCKED"},
        {SQLITE_READONLY, "SQLITE_READONLY"}, {SQLITE_IOERR, "SQLITE_IOERR"}, {SQLITE_CORRUPT, "SQLITE_CORRUPT"},
        {SQLITE_FULL, "SQLITE_FULL"}, {SQLITE_CANTOPEN, "SQLITE_CANTOPEN"}, {SQLITE_MISMATCH, "SQLITE_MISMATCH"},
        {SQLITE_RANGE, "SQLITE_RANGE"}, {SQLITE_NOTADB, "SQLITE_NOTADB"}, {SQLITE_CONSTRAINT, "SQLITE_CONSTRAINT"},
        {SQLITE_CONSTRAINT_CHECK, "SQLITE_CONSTRAINT_CHECK"},
        {SQLITE_CONSTRAINT_FOREIGNKEY, "SQLITE_CONSTRAINT_FOREIGNKEY"},
        {SQLITE_CONSTRAINT_NOTNULL, "SQLITE_CONSTRAINT_NOTNULL"},
        {SQLITE_CONSTRAINT_PRIMARYKEY, "SQLITE_CONSTRAINT_PRIMARYKEY"},
        {SQLITE_CONSTRAINT_TRIGGER, "SQLITE_CONSTRAINT_TRIGGER"},
        {SQLITE_CONSTRAINT_UNIQUE, "SQLITE_CONSTRAINT_UNIQUE"},
        {SQLITE_CONSTRAINT_ROWID, "SQLITE_CONSTRAINT_ROWID"},
        {SQLITE_BUSY_SNAPSHOT, "SQLITE_BUSY_SNAPSHOT"},
    };
    if (const char* n = names.value(rc)) return QString::fromLatin1(n);
    // An extended code keeps its primary code in the low byte. 266 is not in the table, but 266 &
    // 0xFF is 10, which gives "SQLITE_IOERR (266)".
    if (const char* n = names.value(rc & 0xFF)) return QStringLiteral("%1 (%2)").arg(QLatin1String(n)).arg(rc);
    return QStringLiteral("SQLITE %1").arg(rc);
}

// Makes a SQL text literal by doubling the apostrophes: l'eau becomes 'l''eau'.
QString quoteSqlText(const QString& text)
{
    QString q = text;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

QString foldName(const QString& s) { return collation::foldCase(s); }

} // namespace

// Notes the main tables a statement writes to, and whether it changes the main schema.
int Connection::authorize(void* self, int action, const char* a1, const char* a2, const char* dbName, const char*)
{
    auto* c = static_cast<Connection*>(self);
    const bool main = dbName && std::strcmp(dbName, "main") == 0;
    switch (action) {
    case SQLITE_INSERT: case SQLITE_UPDATE:
        // The engine's own sqlite_ tables are left out: a CREATE TABLE also writes to the schema
        // table, which needs no length check.
        if (main && a1 && std::strncmp(a1, "sqlite_", 7) != 0) {
            const QString t = QString::fromUtf8(a1);
            if (!c->written_.contains(t)) c->written_.append(t);
        }
        break;
    case SQLITE_CREATE_TABLE: case SQLITE_DROP_TABLE: case SQLITE_CREATE_VIEW: case SQLITE_DROP_VIEW:
        if (main) {
            // Only a mark is left here, because the engine is in the middle of compiling and must
            // not be called back with new statements. followSchema() does the work later.
            c->schemaChanged_ = true;
            ++c->schemaChanges_;
        }
        break;
    case SQLITE_ALTER_TABLE:   // a1: the database, a2: the table
        if (a1 && std::strcmp(a1, "main") == 0) {
            c->schemaChanged_ = true;
            ++c->schemaChanges_;
        }
        (void)a2;
        break;
    default: break;
    }
    // Nothing is refused: the authorizer serves only to observe.
    return SQLITE_OK;
}

int TableInfo::columnIndex(const QString& column) const
{
    const QString f = foldName(column);
    for (int i = 0; i < columns.size(); ++i)
        if (foldName(columns[i].name) == f) return i;
    return -1;
}

// Doubles inner quotes and adds the outer ones, so that spaces, keywords and quotes in a name are
// taken literally by the engine.
QString quoteIdentifier(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString textTooLongMessage(const QString& column, const QString& table, int maxLength)
{
    return QStringLiteral("%1 pour le champ «%2» de la table «%3» (%4 caractères au plus).")
        .arg(kTooLong, column, table).arg(maxLength);
}

// Finds the value type by looking for words within the declared type, the first match winning.
// maxLength, when asked for, receives the n of a text type: VARCHAR(20) gives 20, while TEXT
// without a length gives 0, meaning no limit. An empty or unrecognised declaration gives Null.
Value::Type typeFromDeclared(const QString& declared, int* maxLength)
{
    const QString d = declared.toUpper();
    if (maxLength) {
        *maxLength = 0;
        static const QRegularExpression len(QStringLiteral("^\\s*(?:VAR)?(?:TEXT|CHAR|CHARACTER|NVARCHAR|VARCHAR)\\s*\\(\\s*(\\d+)\\s*\\)"));
        if (auto m = len.match(d); m.hasMatch()) *maxLength = m.captured(1).toInt();
    }
    auto has = [&](const char* w) { return d.contains(QLatin1String(w)); };
    if (d.isEmpty()) return Value::Type::Null;
    if (has("BOOL") || has("YESNO")) return Value::Type::Boolean;
    if (has("CURRENCY") || has("MONEY")) return Value::Type::Currency;
    // The order matters: DATETIME and TIMESTAMP also contain TIME, and would become Time if that
    // test came first.
    if (has("DATETIME") || has("TIMESTAMP")) return Value::Type::Date;
    if (has("DATE")) return Value::Type::Date;
    if (has("TIME")) return Value::Type::Time;
    // Tested before the integer words, so that LONGTEXT is a text and not a Long.
    if (has("TEXT") || has("CHAR") || has("MEMO") || has("CLOB") || has("STRING")) return Value::Type::Text;
    if (has("INT") || has("LONG") || has("BYTE") || has("COUNTER")) return Value::Type::Long;
    if (has("REAL") || has("DOUB") || has("FLOA") || has("NUMERIC") || has("DECIMAL") || has("SINGLE"))
        return Value::Type::Double;
    return Value::Type::Null;
}

Connection::Connection() = default;

// Closes without the transaction check of close(). sqlite3_close_v2() keeps the engine's handle
// alive until the last unfinished statement is finalized.
Connection::~Connection()
{
    if (db_) sqlite3_close_v2(db_);
}

// Names are matched without case or outer spaces. A new data source takes effect at the next
// open(); "prompt" is accepted and ignored, and property() answers 4 for it whatever was given.
void Connection::setProperty(const QString& name, const QVariant& value)
{
    const QString n = name.trimmed().toLower();
    if (n == u"data source") dataSource_ = value.toString();
    else if (n == u"prompt") {}
    else raise(errc::NoSuchItem, QStringLiteral("Propriété inconnue: %1").arg(name), kSource);
}

QVariant Connection::property(const QString& name) const
{
    const QString n = name.trimmed().toLower();
    if (n == u"data source") return dataSource_;
    if (n == u"prompt") return 4;
    return {};
}

void Connection::open()
{
    if (db_) raise(errc::ObjectOpen, QStringLiteral("La connexion est déjà ouverte."), kSource);
    // The engine's memory figures take a process-wide lock on every allocation and
    // nothing reads them; they can only be turned off before the engine's first use.
    static const int noMemoryFigures = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)noMemoryFigures;
    // One thread uses a connection (a worker that runs statements opens one of its
    // own): the engine's lock around every call is not needed.
    int flags = (readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    // The create flag is valid only together with read-write access, so read-only wins over
    // createIfMissing_.
    if (createIfMissing_ && !readOnly_) flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    const QByteArray path = dataSource_.toUtf8();
    // An empty path is refused here, because SQLite would accept it and open a temporary database.
    int rc = dataSource_.isEmpty() ? SQLITE_CANTOPEN : sqlite3_open_v2(path.constData(), &db, flags, engineClockVfs());
    // Used instead of raiseEngine() because db_ is not set yet. SQLite can return a handle even
    // when opening fails, so the message is read from it first and the handle is then closed.
    auto failOpen = [&](int code) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("unable to open database file");
        if (db) sqlite3_close_v2(db);
        db_ = nullptr;
        errors_.add({errc::EngineError, QStringLiteral("%1: %2").arg(msg, dataSource_), kEngine, codeName(code), code});
        throw DbException(errors_.at(errors_.count() - 1));
    };
    if (rc != SQLITE_OK) failOpen(rc);
    // Without extended codes every constraint failure would be reported as plain
    // SQLITE_CONSTRAINT, and codeName() could not tell a duplicate key from a missing value.
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Switching to WAL may write to the file, so it is left out for a read-only connection.
    // Foreign keys are a setting of the connection, not of the file, and must be turned on at each
    // opening.
    const char* setup = readOnly_ ? "PRAGMA foreign_keys=ON;" : "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON;";
    rc = sqlite3_exec(db, setup, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_create_collation_v2(db, collation::sqlName, SQLITE_UTF8, nullptr, collation::compareSql, nullptr);
    const int fflags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    // SQLite runs "x LIKE y" as like(y, x), so replacing the function changes the operator too.
    // The form with three arguments serves the ESCAPE clause.
    if (rc == SQLITE_OK) rc = sqlite3_create_function_v2(db, "like", 2, fflags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_create_function_v2(db, "like", 3, fflags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_create_function_v2(db, "upper", 1, fflags, this, caseFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_create_function_v2(db, "lower", 1, fflags, nullptr, caseFunction, nullptr, nullptr, nullptr);
    // The engine keeps this pointer and passes it to authorize(), so the Connection object must
    // stay at the same address while it is open.
    if (rc == SQLITE_OK) rc = sqlite3_set_authorizer(db, authorize, this);
    if (rc != SQLITE_OK) failOpen(sqlite3_extended_errcode(db));
    // Set only once the whole setup has succeeded, so a failed open() leaves the connection closed
    // and open() can be tried again.
    db_ = db;
    tables_.clear();
    retired_.clear();
    undos_.clear();
    lengthChecked_.clear();
    schemaChanged_ = false;
    transactionDepth_ = 0;
}

void Connection::close()
{
    if (!db_) return;
    // Raised before anything is released: the connection stays open and the transaction can still
    // be ended.
    if (transactionDepth_ > 0)
        raise(errc::InTransaction, QStringLiteral("Impossible de fermer la connexion pendant une transaction."), kSource);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    tables_.clear();
    retired_.clear();
    undos_.clear();
    lengthChecked_.clear();
}

// Adds the error to the connection's list and throws that same entry. It never returns, and
// callers count on this by using an index or pointer right after the test that raises.
void Connection::raise(long number, const QString& description, const QString& source)
{
    errors_.add({number, description, source, QString(), 0});
    throw DbException(errors_.at(errors_.count() - 1));
}

void Connection::raiseEngine(int rc, const QString& context)
{
    // The connection's extended code is more precise than rc. rc is used when there is no handle
    // or the handle reports no error.
    int code = db_ ? sqlite3_extended_errcode(db_) : rc;
    if (code == SQLITE_OK) code = rc;
    QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
    const long number = msg.startsWith(kTooLong) ? errc::ValueTooLong : errc::EngineError;
    if (!context.isEmpty()) msg += QStringLiteral(" (%1)").arg(context);
    errors_.add({number, msg, kEngine, codeName(code), code});
    throw DbException(errors_.at(errors_.count() - 1));
}

// Makes running statements stop with SQLITE_INTERRUPT, which step() then raises. The connection
// must not be closed during the call.
void Connection::interrupt()
{
    if (db_) sqlite3_interrupt(db_);
}

// Lasts until the connection is opened again, when open() puts back its own delay.
void Connection::setBusyTimeout(int milliseconds)
{
    if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

void Connection::requireOpen()
{
    if (!db_) raise(errc::ConnectionClosed, QStringLiteral("La connexion à la base de données est fermée."), kSource);
}

// Keeps the action with the transaction level it was given at. Outside a transaction there is
// nothing to roll back, and the action is dropped.
void Connection::onRollback(std::function<void()> undo)
{
    if (transactionDepth_ > 0) undos_.push_back({transactionDepth_, std::move(undo)});
}

qint64 Connection::lastInsertId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

sqlite3_stmt* Connection::prepare(const QByteArray& sql, int offset, int* tailOffset, const QString& context)
{
    requireOpen();
    // Comes before the compilation and the lengthChecked_ test below: it drops triggers made for
    // an old schema and forgets which tables were checked.
    followSchema();
    // Names may be left from an earlier statement, since the engine also calls authorize() when it
    // recompiles one during a step.
    written_.clear();
    sqlite3_stmt* stmt = nullptr;
    const char* start = sql.constData() + offset;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db_, start, int(sql.size()) - offset, &stmt, &tail);
    // Taken out into a local list, because addLengthChecks() may prepare statements of its own,
    // and those empty written_.
    const QStringList written = std::exchange(written_, {});
    if (rc != SQLITE_OK) raiseEngine(rc, context);
    *tailOffset = tail ? int(tail - sql.constData()) : int(sql.size());
    try {
        // The statement is already compiled when its triggers are created. The engine notices the
        // changed schema at the first step and recompiles it, so this very statement is checked as
        // well.
        for (const QString& t : written)
            if (!lengthChecked_.contains(foldName(t))) addLengthChecks(t);
    } catch (...) {
        // No Statement owns the handle yet, so it must be released here before the error goes on.
        sqlite3_finalize(stmt);
        throw;
    }
    return stmt;
}

// TEMP triggers on this connection refuse a text longer than its TEXT(n) in
// every INSERT and UPDATE, naming the column; the file itself is not changed.
void Connection::addLengthChecks(const QString& table)
{
    // The mark stays even for a table without limited columns, so its description is not searched
    // again at every write.
    lengthChecked_.insert(foldName(table));
    const TableInfo& info = tableInfo(table);
    QString checksNew, checksUpd;
    for (const ColumnInfo& c : info.columns) {
        if (c.maxLength <= 0) continue;
        const QString col = quoteIdentifier(c.name);
        const QString msg = quoteSqlText(textTooLongMessage(c.name, info.name, c.maxLength));
        checksNew += QStringLiteral("SELECT RAISE(ABORT, %1) WHERE length(NEW.%2) > %3;").arg(msg, col).arg(c.maxLength);
        // An update checks only a text that changes. A row already holding 60 characters in a
        // TEXT(50) column can still have its other columns updated. A Null has no length and
        // passes both checks.
        checksUpd += QStringLiteral("SELECT RAISE(ABORT, %1) WHERE length(NEW.%2) > %3 AND NEW.%2 IS NOT OLD.%2;")
                         .arg(msg, col).arg(c.maxLength);
    }
    if (checksNew.isEmpty()) return;
    const QString tq = quoteIdentifier(info.name);
    const QString sql = QStringLiteral(
        "CREATE TEMP TRIGGER IF NOT EXISTS %1 BEFORE INSERT ON main.%2 BEGIN %3 END;"
        "CREATE TEMP TRIGGER IF NOT EXISTS %4 BEFORE UPDATE ON main.%2 BEGIN %5 END;")
        .arg(quoteIdentifier(QStringLiteral("velmoran_length_ins_") + info.name), tq, checksNew,
             quoteIdentifier(QStringLiteral("velmoran_length_upd_") + info.name), checksUpd);
    const QByteArray u = sql.toUtf8();
    // authorize() is off while the triggers are compiled, so they leave no notes, and it is put
    // back before the result is tested, whether or not the creation failed.
    sqlite3_set_authorizer(db_, nullptr, nullptr);
    const int rc = sqlite3_exec(db_, u.constData(), nullptr, nullptr, nullptr);
    sqlite3_set_authorizer(db_, authorize, this);
    if (rc != SQLITE_OK) {
        // The mark is taken back so that the next write to the table tries again.
        lengthChecked_.remove(foldName(table));
        raiseEngine(rc, info.name);
    }
}

void Connection::followSchema()
{
    if (!schemaChanged_) return;
    schemaChanged_ = false;
    // Callers may still hold references from tableInfo(). The descriptions replaced now are kept
    // alive here until the next schema change, when they are released.
    retired_.clear();
    for (const auto& info : std::as_const(tables_)) retired_.push_back(info);
    tables_.clear();
    // The length triggers are made again from the new description when a statement next writes the table.
    lengthChecked_.clear();
    QByteArrayList triggers;
    auto collect = [](void* out, int, char** row, char**) {
        // The row's text is valid only during the callback; appending it makes a copy.
        static_cast<QByteArrayList*>(out)->append(row[0]);
        return 0;
    };
    sqlite3_set_authorizer(db_, nullptr, nullptr);
    // The escaped underscores match only real ones; a bare "_" would match any character.
    sqlite3_exec(db_, "SELECT name FROM temp.sqlite_schema WHERE type = 'trigger' AND name LIKE 'velmoran\\_length\\_%' ESCAPE '\\'",
                 collect, &triggers, nullptr);
    for (const QByteArray& t : triggers) {
        const QByteArray drop = "DROP TRIGGER IF EXISTS temp." + quoteIdentifier(QString::fromUtf8(t)).toUtf8();
        sqlite3_exec(db_, drop.constData(), nullptr, nullptr, nullptr);   // one left behind still checks the old lengths
    }
    sqlite3_set_authorizer(db_, authorize, this);
}

// Like findTableInfo(), but an unknown table is an error. The reference points into the cache and
// outlives one schema change, not two.
const TableInfo& Connection::tableInfo(const QString& table)
{
    if (const TableInfo* info = findTableInfo(table)) return *info;
    QString name = table.trimmed();
    raise(errc::NoSuchItem, QStringLiteral("Table inconnue: %1").arg(name), kSource);
}

// Returns the cached description of a table or view, reading it from the schema the first time, or
// null when there is none. One pair of quotes, backquotes or brackets around the name is removed,
// and case is ignored.
const TableInfo* Connection::findTableInfo(const QString& table)
{
    requireOpen();
    QString name = table.trimmed();
    if (name.size() >= 2 && ((name.front() == u'"' && name.back() == u'"') || (name.front() == u'`' && name.back() == u'`')
                             || (name.front() == u'[' && name.back() == u']')))
        name = name.mid(1, name.size() - 2);
    // Must come before the lookup, or a description from before a schema change could be returned.
    followSchema();
    const QString key = foldName(name);
    if (auto it = tables_.constFind(key); it != tables_.constEnd()) return it->get();

    auto info = std::make_shared<TableInfo>();
    {
        Statement s(*this, QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE type IN ('table','view') AND name = ?1 COLLATE FRANCAIS"));
        s.bind(1, Value(name));
        if (!s.step()) return nullptr;
        // The name as the schema spells it, not as the caller typed it; messages and triggers use
        // this one.
        info->name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.handle(), 0)));
        const QString ddl = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.handle(), 1)));
        // Looks only at the end of the definition, after the closing parenthesis, so the same
        // words in a column's default or check are not taken for the table option.
        static const QRegularExpression noRowid(QStringLiteral("\\)\\s*WITHOUT\\s+ROWID\\s*;?\\s*$"), QRegularExpression::CaseInsensitiveOption);
        info->withoutRowid = noRowid.match(ddl).hasMatch();
    }
    // hidden = 0 leaves out generated columns and the hidden columns of virtual tables.
    Statement s(*this, QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_xinfo(?1) WHERE hidden = 0"));
    s.bind(1, Value(info->name));
    QList<std::pair<int, QString>> key_;
    while (s.step()) {
        ColumnInfo c;
        auto text = [&](int i) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.handle(), i))); };
        c.name = text(0);
        c.declaredType = text(1);
        c.type = typeFromDeclared(c.declaredType, &c.maxLength);
        c.notNull = sqlite3_column_int(s.handle(), 2) != 0;
        c.defaultSql = text(3);
        c.keyPosition = sqlite3_column_int(s.handle(), 4);
        if (c.keyPosition > 0) key_.append({c.keyPosition, c.name});
        info->columns.append(c);
    }
    // Columns arrive in table order, but pk gives their rank in the key. For columns A, B with
    // PRIMARY KEY (B, A), the ranks are 2 and 1, and the sorted key is B, A.
    std::sort(key_.begin(), key_.end());
    for (const auto& k : key_) info->primaryKey.append(k.second);
    if (info->primaryKey.size() == 1) {
        const ColumnInfo& c = info->columns[info->columnIndex(info->primaryKey[0])];
        // The declared type must be exactly INTEGER, as SQLite requires for a key that stands for
        // the row id; INT does not count.
        info->integerKey = c.declaredType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
    }
    return tables_.insert(key, info)->get();
}

qint64 Connection::execute(const QString& sql, const QList<Value>& values)
{
    Statement s(*this, sql);
    qint64 changed = 0;
    for (;;) {
        if (!s.isEmpty()) {
            // Every statement of the text takes its values from the first one again: two
            // statements with one `?` each both receive values[0]. Surplus values are ignored, and
            // parameters without a value stay Null.
            for (int i = 0; i < s.parameterCount() && i < values.size(); ++i) s.bind(i + 1, values[i]);
            changed += s.run();
        }
        if (!s.hasMore()) break;
        s.next();
    }
    return changed;
}

// Runs body while the engine calls tick about every `steps` of its internal instructions. On a
// closed connection body runs without ticks.
void Connection::watchSteps(int steps, const std::function<void()>& tick, const std::function<void()>& body)
{
    if (!db_) return body();
    auto called = [](void* t) {
        (*static_cast<const std::function<void()>*>(t))();
        // Zero lets the statement go on; any other result would interrupt it.
        return 0;
    };
    sqlite3_progress_handler(db_, steps, called, const_cast<std::function<void()>*>(&tick));
    // Removes the handler on every way out, including an exception from body, since the engine
    // holds a pointer to the caller's tick.
    struct Unwatch {
        sqlite3* db;
        ~Unwatch() { sqlite3_progress_handler(db, 0, nullptr, nullptr); }
    } unwatch{db_};
    body();
}

std::unique_ptr<Recordset> Connection::query(const QString& sql, const QList<Value>& values)
{
    auto rs = std::make_unique<Recordset>(*this, sql, values);
    rs->open();
    return rs;
}

// ---- Statement ----

Statement::Statement(Connection& c, const QString& sql, const QString& context)
    : conn_(c), sql_(sql.toUtf8()), context_(context)
{
    // sql_ is kept for the life of the object because tail_ is an offset into it, from which
    // hasMore() and next() go on.
    stmt_ = conn_.prepare(sql_, 0, &tail_, context_);
}

Statement::~Statement()
{
    if (stmt_) sqlite3_finalize(stmt_);
}

// Tells whether anything but spaces, semicolons and `--` comments follows: "SELECT 1; -- fin" has
// no more. A block comment does count as more; next() then gets no statement from it, and run()
// returns 0.
bool Statement::hasMore() const
{
    for (int i = tail_; i < sql_.size(); ++i) {
        const char c = sql_[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ';') continue;
        if (c == '-' && i + 1 < sql_.size() && sql_[i + 1] == '-') {
            while (i < sql_.size() && sql_[i] != '\n') ++i;
            continue;
        }
        return true;
    }
    return false;
}

void Statement::next()
{
    if (stmt_) sqlite3_finalize(stmt_);
    // Cleared before prepare(), which may throw; otherwise the destructor would finalize the old
    // handle a second time.
    stmt_ = nullptr;
    const int from = tail_;
    stmt_ = conn_.prepare(sql_, from, &tail_, context_);
}

int Statement::parameterCount() const { return stmt_ ? sqlite3_bind_parameter_count(stmt_) : 0; }

// SQLite's parameter names include their prefix, so the three possible ones are tried in turn.
// Positions start at 1, which leaves 0 for "not found". Case counts here.
int Statement::parameterIndex(const QString& name) const
{
    if (!stmt_) return 0;
    for (const char* prefix : {":", "@", "$"}) {
        const QByteArray n = QByteArray(prefix) + name.toUtf8();
        if (int i = sqlite3_bind_parameter_index(stmt_, n.constData())) return i;
    }
    return 0;
}

void Statement::bind(int index, const Value& v)
{
    if (!stmt_) return;
    int rc = SQLITE_OK;
    switch (v.type()) {
    case Value::Type::Null: rc = sqlite3_bind_null(stmt_, index); break;
    case Value::Type::Long: rc = sqlite3_bind_int64(stmt_, index, v.toLong()); break;
    case Value::Type::Boolean: rc = sqlite3_bind_int64(stmt_, index, v.storedInteger()); break;
    case Value::Type::Double: rc = sqlite3_bind_double(stmt_, index, v.toDouble()); break;
    case Value::Type::Currency: rc = sqlite3_bind_double(stmt_, index, v.toDouble()); break;
    case Value::Type::Date: case Value::Type::Time: case Value::Type::Text: {
        const QByteArray u = v.storageText().toUtf8();
        // The engine copies the text, because u ends with this block.
        rc = sqlite3_bind_text(stmt_, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK) conn_.raiseEngine(rc, context_);
}

bool Statement::step()
{
    if (!stmt_) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Ends the failed run and frees its locks. The connection still reports the error afterwards,
    // so raiseEngine() can read its code and message.
    sqlite3_reset(stmt_);
    conn_.raiseEngine(rc, context_);
}

qint64 Statement::run()
{
    if (!stmt_) return 0;
    while (step()) {}
    // sqlite3_changes64() keeps the count of an earlier write, so a statement that only reads must
    // answer 0 itself.
    return sqlite3_stmt_readonly(stmt_) ? 0 : sqlite3_changes64(conn_.handle());
}

// Also clears the bindings: each parameter is Null until it is bound again.
void Statement::reset()
{
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

Value Statement::value(int column) const
{
    if (!stmt_) return {};
    const char* declared = sqlite3_column_decltype(stmt_, column);
    // An expression such as count(*) has no declared type and is read as kind Null. The value
    // belongs to the current row, so step() must have returned true.
    const Value::Type kind = declared ? typeFromDeclared(QString::fromUtf8(declared)) : Value::Type::Null;
    return storedCell(kind, sqlite3_column_value(stmt_, column)).toValue();
}

} // namespace db
