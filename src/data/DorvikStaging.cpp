/*
 * Loads DBF tables into a temporary database attached as dorvik, where SQL can join them with the
 * program's own tables. A statement's text decides what is loaded: tablesRead finds the tables it
 * names, directly or through a shared view, and stage copies those not yet present from the
 * current folder. prepareImportConnection must have run first, as it registers the dv_ conversion
 * functions, attaches the database and creates the views; the DorvikStaging constructor calls it.
 * The set of staged tables is what prevents a second load, until setFolder switches to another
 * folder and empties them.
 */
#include "data/DorvikStaging.h"

#include "data/NewDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <limits>
#include <sqlite3.h>

namespace data {

namespace {

struct SourceTable {
    QString name;
    QStringList fields;
};

// Parsed once from the resource, one table a line: the name, a tab, then the fields separated by
// commas, as in "T<tab>A,B". Blank lines and those starting with # are skipped. A line needs at
// least one field, because stagedTable cannot create a table without columns and stage takes an
// empty field list to mean an unknown table.
const QList<SourceTable>& sourceTables()
{
    static const QList<SourceTable> tables = [] {
        QList<SourceTable> out;
        const QStringList lines = resourceText(QStringLiteral(":/data/dorvik_tables.tsv")).split(u'\n');
        for (const QString& line : lines) {
            if (line.isEmpty() || line.startsWith(u'#')) continue;
            const QStringList cells = line.split(u'\t');
            out << SourceTable{cells.value(0), cells.value(1).split(u',', Qt::SkipEmptyParts)};
        }
        return out;
    }();
    return tables;
}

// Columns joined on by the statements, indexed once staged.
const QHash<QString, QStringList>& stagedIndexes()
{
    // Each string makes one index and goes into the SQL unquoted, so it may hold several columns:
    // DV_USAG gets two indexes of one column, DV_DADM a single index over DA_NO and DA_DATE.
    static const QHash<QString, QStringList> indexes = {
        {QStringLiteral("DV_USAG"), {QStringLiteral("US_MAT"), QStringLiteral("US_NODOS")}},
        {QStringLiteral("DV_DADM"), {QStringLiteral("DA_NO, DA_DATE")}},
        {QStringLiteral("DV_REG"), {QStringLiteral("RE_NOTR")}},
    };
    return indexes;
}

QString text(sqlite3_value* v)
{
    // The text is fetched before its length because sqlite3_value_text may convert the value, and
    // sqlite3_value_bytes then measures the converted form. SQL NULL gives a null QString.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return bytes ? QString::fromUtf8(bytes, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray utf8 = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which are destroyed when this function
    // returns.
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

QString timeText(int hours, int minutes)
{
    return QStringLiteral("%1:%2:00").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
}

// The value of the leading digits, after leading blanks and a sign; none: 0.
void dvVal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    case SQLITE_INTEGER: sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0])); return;
    // The cast drops the fraction towards zero: 12.9 gives 12 and -12.9 gives -12.
    case SQLITE_FLOAT: sqlite3_result_int64(ctx, sqlite3_int64(sqlite3_value_double(argv[0]))); return;
    default: break;
    }
    // Text is read up to the first character that is not a digit: " -7B" gives -7, "12A" gives 12
    // and "ABC" gives 0. A null pointer passes through the loops and gives 0 as well.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    while (p && (*p == ' ' || *p == '\t')) ++p;
    bool negative = false;
    if (p && (*p == '-' || *p == '+')) negative = *p++ == '-';
    sqlite3_int64 v = 0;
    for (; p && *p >= '0' && *p <= '9'; ++p) {
        // Stops while v * 10 + 9 still fits in 64 bits; the digits after that point are ignored
        // and the prefix read so far is the result.
        if (v > (std::numeric_limits<sqlite3_int64>::max() - 9) / 10) break;
        v = v * 10 + (*p - '0');
    }
    sqlite3_result_int64(ctx, negative ? -v : v);
}

// "HH:MM" (one or two digits each side) → "HH:MM:SS"; only blanks around the colon, or no time, → Null.
void dvTime(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // SQL NULL becomes an empty text here, which the pattern rejects, so it comes out as Null.
    // Seconds are accepted but not kept: "8:5" gives "08:05:00" and "08:30:45" gives "08:30:00".
    // Hour 24 gives Null, unlike in dvHhmm.
    const QString t = text(argv[0]).trimmed();
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})\\s*:\\s*(\\d{1,2})(?::(\\d{1,2}))?$"));
    const auto m = re.match(t);
    if (!m.hasMatch()) { sqlite3_result_null(ctx); return; }
    const int h = m.captured(1).toInt(), min = m.captured(2).toInt();
    if (h > 23 || min > 59) { sqlite3_result_null(ctx); return; }
    resultText(ctx, timeText(h, min));
}

// Hours and minutes written without separator (the last two digits the minutes); hours 24 → 00.
void dvHhmm(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    const QString t = text(argv[0]).trimmed();
    if (t.isEmpty() || t.size() > 4 || !std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); })) {
        sqlite3_result_null(ctx);
        return;
    }
    const int minutes = t.right(2).toInt();
    // With one or two digits there is no hour part and the whole text is minutes: "45" gives
    // "00:45:00", "930" gives "09:30:00", "2415" gives "00:15:00" and "1275" gives Null.
    int hours = t.size() > 2 ? t.left(t.size() - 2).toInt() : 0;
    if (hours == 24) hours = 0;
    if (hours > 23 || minutes > 59) { sqlite3_result_null(ctx); return; }
    resultText(ctx, timeText(hours, minutes));
}

// A number of minutes as a time of day (75 → "01:15:00").
void dvMinutesToTime(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    const sqlite3_int64 n = sqlite3_value_int64(argv[0]);
    // The range is a single day: 1439 gives "23:59:00", 1440 gives Null rather than wrapping to
    // midnight.
    if (n < 0 || n >= 24 * 60) { sqlite3_result_null(ctx); return; }
    resultText(ctx, timeText(int(n / 60), int(n % 60)));
}

// A date in its stored form: "YYYY-MM-DD" as staged, or "YYYYMMDD", "dd-mm-yyyy", "dd/mm/yyyy"; Null otherwise.
void dvDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QString t = text(argv[0]).trimmed();
    // The forms are tried in turn and the first valid date wins: "20240315" and "15/03/2024" both
    // give "2024-03-15". An impossible day such as "31/02/2024" fits none and gives Null, as does
    // SQL NULL.
    QDate d = QDate::fromString(t, Qt::ISODate);
    if (!d.isValid() && t.size() == 8) d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("dd-MM-yyyy"));
    if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) { sqlite3_result_null(ctx); return; }
    resultText(ctx, d.toString(Qt::ISODate));
}

void dvPassword(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    // SQLite calls this through a C interface that a C++ exception must not cross, so a DataError
    // is turned into an SQL error that fails the statement.
    try {
        resultText(ctx, hashPassword(text(argv[0])));
    } catch (const DataError& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// Lets a statement abort itself: evaluating the call makes it fail with the argument as its
// message.
void dvError(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_error(ctx, reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), -1);
}

// Leaves an empty table in place of the old one, whose rows and indexes go with the DROP. Columns
// are declared without a type, so SQLite applies no affinity and values keep the type they were
// bound with: the text "007" stays text.
void stagedTable(db::Connection& c, const QString& table, const QStringList& fields)
{
    QStringList columns;
    for (const QString& f : fields) columns << db::quoteIdentifier(f);
    c.execute(QStringLiteral("DROP TABLE IF EXISTS dorvik.%1").arg(db::quoteIdentifier(table)));
    c.execute(QStringLiteral("CREATE TABLE dorvik.%1 (%2)").arg(db::quoteIdentifier(table), columns.join(QStringLiteral(", "))));
}

} // namespace

// Can be called again on the same connection: the functions are simply registered anew, the
// database is attached only when absent, and the noted-keys table is created only if missing.
void prepareImportConnection(db::Connection& c)
{
    sqlite3* h = c.handle();
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(h, "dv_val", 1, det, nullptr, dvVal, nullptr, nullptr);
    sqlite3_create_function(h, "dv_time", 1, det, nullptr, dvTime, nullptr, nullptr);
    sqlite3_create_function(h, "dv_hhmm", 1, det, nullptr, dvHhmm, nullptr, nullptr);
    sqlite3_create_function(h, "dv_minutes_to_time", 1, det, nullptr, dvMinutesToTime, nullptr, nullptr);
    sqlite3_create_function(h, "dv_date", 1, det, nullptr, dvDate, nullptr, nullptr);
    // dv_password and dv_error go without SQLITE_DETERMINISTIC, so SQLite may not treat a call
    // with constant arguments as a constant.
    sqlite3_create_function(h, "dv_password", 1, SQLITE_UTF8, nullptr, dvPassword, nullptr, nullptr);
    sqlite3_create_function(h, "dv_error", 1, SQLITE_UTF8, nullptr, dvError, nullptr, nullptr);

    bool attached = false;
    {
        db::Statement q(c, QStringLiteral("SELECT 1 FROM pragma_database_list WHERE name = 'dorvik'"));
        attached = q.step();
    }
    if (!attached) {
        // An empty file name: a private temporary database, on disk when it grows.
        c.execute(QStringLiteral("ATTACH DATABASE ? AS dorvik"), {QString()});
        // The tables exist empty from the start because SQLite cannot prepare a statement that
        // names a missing table, even one whose data is staged later.
        for (const SourceTable& t : sourceTables()) stagedTable(c, t.name, t.fields);
    }
    c.execute(resourceText(QStringLiteral(":/data/dorvik_views.sql")));
    // The primary key lets the triggers' INSERT OR IGNORE note a row once. cle has no type, so
    // integer and text keys are both kept as they are.
    c.execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS dv_nouveaux (quoi TEXT NOT NULL, cle NOT NULL, PRIMARY KEY (quoi, cle)) WITHOUT ROWID"));
}

DorvikStaging::DorvikStaging(db::Connection& connection, files::DbfOptions options)
    : connection_(connection), options_(std::move(options))
{
    prepareImportConnection(connection_);
}

void DorvikStaging::setFolder(const QString& folder)
{
    // The same folder again keeps what is staged, so files changed there since are not reread. For
    // another folder the loaded tables are replaced by empty ones, which keeps statements and
    // views that name them valid.
    if (folder == folder_) return;
    for (const QString& table : std::as_const(staged_)) stagedTable(connection_, table, fieldsOf(table));
    staged_.clear();
    folder_ = folder;
}

// The text of each shared view of data/dorvik_views.sql, by name.
static const QHash<QString, QString>& viewTexts()
{
    static const QHash<QString, QString> views = [] {
        QHash<QString, QString> out;
        const QString text = resourceText(QStringLiteral(":/data/dorvik_views.sql"));
        static const QRegularExpression create(QStringLiteral("CREATE TEMP VIEW IF NOT EXISTS (\\w+)"));
        const auto matches = create.globalMatch(text);
        QList<QRegularExpressionMatch> all;
        for (auto it = matches; it.hasNext();) all << it.next();
        for (int i = 0; i < all.size(); ++i) {
            // A view's text runs from its CREATE to the next one, or to the end of the file for
            // the last. Whatever stands between two views, comments included, counts as part of
            // the first, and a table named there would be staged with it. A view must be declared
            // in exactly the form the pattern expects to be found.
            const qsizetype end = i + 1 < all.size() ? all[i + 1].capturedStart() : text.size();
            out.insert(all[i].captured(1), text.mid(all[i].capturedStart(), end - all[i].capturedStart()));
        }
        return out;
    }();
    return views;
}

// Gives the tables in order of first mention, without duplicates and in capitals, the spelling
// fieldsOf is asked for. A temp.dv_ name is looked up among the views and its text searched in
// turn, so views may build on views. A name that is no view, such as temp.dv_nouveaux, has an
// empty text and adds nothing.
QStringList DorvikStaging::tablesRead(const QString& sql)
{
    static const QRegularExpression re(QStringLiteral("\\b(?:dorvik\\.\"?(DV_[A-Z0-9_]+)|temp\\.(dv_\\w+))"),
                                       QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (auto it = re.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        // A shared view reads the tables its own text names.
        const QStringList tables = m.captured(1).isEmpty() ? tablesRead(viewTexts().value(m.captured(2)))
                                                           : QStringList{m.captured(1).toUpper()};
        for (const QString& t : tables)
            if (!out.contains(t)) out << t;
    }
    return out;
}

QStringList DorvikStaging::fieldsOf(const QString& table)
{
    for (const SourceTable& t : sourceTables())
        if (t.name == table) return t.fields;
    return {};
}

void DorvikStaging::stageFor(const QString& sql)
{
    for (const QString& table : tablesRead(sql)) stage(table);
}

void DorvikStaging::stage(const QString& table)
{
    if (staged_.contains(table)) return;
    const QStringList fields = fieldsOf(table);
    // An empty list means the table is not in the resource, so a misspelt name in a statement
    // fails here, before a file is looked for.
    if (fields.isEmpty()) throw DataError(QStringLiteral("La table %1 n'est pas une table de Dorvik que l'importation lit.").arg(table));
    const QString fileName = table + QStringLiteral(".DBF");
    const QString path = files::findFileIgnoringCase(folder_, fileName);
    if (path.isEmpty())
        throw DataError(QStringLiteral("Le fichier « %1 » est introuvable dans le répertoire « %2 ».").arg(fileName, folder_));

    try {
        files::DbfReader reader(path, options_);
        // Fields are matched by name, so the file may order them differently or have more of them:
        // for columns A and B found at positions 3 and 0, source is {3, 0}.
        QList<int> source;   // the file's field of each staged column
        for (const QString& f : fields) {
            const int i = reader.fieldIndex(f);
            if (i < 0) throw DataError(QStringLiteral("Le fichier « %1 » n'a pas le champ %2.").arg(reader.fileName(), f));
            source << i;
        }
        QList<bool> logical;
        for (int i : source) logical << (reader.fields()[i].type == 'L');

        // The replacement of the table, its rows and its indexes form one transaction, which also
        // spares a commit for each row.
        db::Transaction tx(connection_);
        stagedTable(connection_, table, fields);
        const QString placeholders = QStringLiteral("?").repeated(1) + QStringLiteral(", ?").repeated(fields.size() - 1);
        db::Statement insert(connection_, QStringLiteral("INSERT INTO dorvik.%1 VALUES (%2)").arg(db::quoteIdentifier(table), placeholders),
                             fileName);
        sqlite3_stmt* st = insert.handle();
        QVariantList values;
        // SQLITE_STATIC below means SQLite does not copy the text, so each column's bytes are held
        // here until the row has been stepped; binding a temporary would leave a dangling pointer.
        QList<QByteArray> texts(fields.size());
        while (reader.next(values)) {
            for (int c = 0; c < fields.size(); ++c) {
                const QVariant& v = values[source[c]];
                const int p = c + 1;
                if (v.isNull()) {
                    sqlite3_bind_null(st, p);
                } else if (logical[c]) {
                    // Logical fields are stored as the letters "O" and "N"; statements must
                    // compare with these and not with 1 and 0.
                    sqlite3_bind_text(st, p, v.toBool() ? "O" : "N", 1, SQLITE_STATIC);
                } else if (v.typeId() == QMetaType::LongLong) {
                    sqlite3_bind_int64(st, p, v.toLongLong());
                } else if (v.typeId() == QMetaType::Double) {
                    sqlite3_bind_double(st, p, v.toDouble());
                } else {
                    texts[c] = v.toString().toUtf8();
                    sqlite3_bind_text(st, p, texts[c].constData(), int(texts[c].size()), SQLITE_STATIC);
                }
            }
            if (sqlite3_step(st) != SQLITE_DONE) connection_.raiseEngine(sqlite3_errcode(connection_.handle()), fileName);
            // A statement has to be reset before it takes new values. The old bindings survive the
            // reset, but the loop binds each column again for the next row.
            sqlite3_reset(st);
        }
        const auto indexes = stagedIndexes().value(table);
        int n = 0;
        // Built after the rows are in, which costs less than updating them at each insert. They
        // are numbered from 1: DV_USAG_1, DV_USAG_2.
        for (const QString& columns : indexes)
            connection_.execute(QStringLiteral("CREATE INDEX dorvik.%1 ON %2 (%3)")
                                    .arg(db::quoteIdentifier(table + QStringLiteral("_") + QString::number(++n)),
                                         db::quoteIdentifier(table), columns));
        tx.commit();
    } catch (const files::DbfError& e) {
        // Reader failures are passed on as DataError, the type this function throws for its own
        // checks.
        throw DataError(e.message());
    }
    // Reached only after the commit, so a table whose load failed is tried again at the next
    // request.
    staged_.insert(table);
}

} // namespace data
