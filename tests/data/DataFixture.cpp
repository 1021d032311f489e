/*
 * Implements the test database over the SQLite C API. The constructor opens it and, when asked,
 * runs the schema and then the seed rows; the query helpers each prepare a statement on the shared
 * handle, read from it and finalize it before returning. Errors in opening, running or preparing
 * are recorded as test failures and do not throw, except in prepareError, which returns the
 * message.
 */
#include "DataFixture.h"

namespace datatest {

namespace {

// Finalizes on each way out of a helper, including after a failed prepare, when stmt is null and
// finalizing does nothing. Do not copy it: both copies would finalize the same handle.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

void bind(sqlite3_stmt* stmt, const QVariantMap& values)
{
    // SQLite numbers parameters from 1, and their names include the leading colon, which mid(1)
    // drops. A name absent from values is bound as null.
    for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i) {
        const QString name = QString::fromUtf8(sqlite3_bind_parameter_name(stmt, i)).mid(1);
        const QVariant v = values.value(name);
        if (!v.isValid() || v.isNull())
            sqlite3_bind_null(stmt, i);
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            sqlite3_bind_int64(stmt, i, v.toLongLong());
        else {
            const QByteArray t = v.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because t is gone before the statement
            // runs.
            sqlite3_bind_text(stmt, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
    }
}

} // namespace

Db::Db(const QString& path, bool fill)
{
    if (sqlite3_open(path.toUtf8().constData(), &db_) != SQLITE_OK)
        ADD_FAILURE() << "cannot open " << path.toStdString();
    if (fill) {
        // The schema must come first, as the seed rows need its tables.
        exec(data::schemaSql());
        exec(data::seedSql());
    }
}

// sqlite3_close refuses while statements are open, so one prepared through handle() must be
// finalized first.
Db::~Db() { sqlite3_close(db_); }

void Db::exec(const QString& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        ADD_FAILURE() << (message ? message : "error");
        sqlite3_free(message);
    }
}

QString Db::prepareError(const QString& sql) const
{
    Statement s;
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &s.stmt, &tail) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db_));
    // tail points into text, which is why text is a named variable. Anything but white space after
    // the first statement counts, even a comment.
    if (tail && QByteArray(tail).trimmed().size() > 0)
        return QStringLiteral("more than one statement");
    return {};
}

QStringList Db::columns(const QString& sql) const
{
    Statement s;
    if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &s.stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db_);
        return {};
    }
    QStringList out;
    for (int i = 0; i < sqlite3_column_count(s.stmt); ++i)
        out << QString::fromUtf8(sqlite3_column_name(s.stmt, i));
    return out;
}

QList<QVariantList> Db::rows(const QString& sql, const QVariantMap& values) const
{
    Statement s;
    QList<QVariantList> out;
    if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &s.stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db_);
        return out;
    }
    bind(s.stmt, values);
    while (sqlite3_step(s.stmt) == SQLITE_ROW) {
        QVariantList row;
        for (int i = 0; i < sqlite3_column_count(s.stmt); ++i) {
            switch (sqlite3_column_type(s.stmt, i)) {
            case SQLITE_NULL: row << QVariant(); break;
            case SQLITE_INTEGER: row << QVariant(qlonglong(sqlite3_column_int64(s.stmt, i))); break;
            case SQLITE_FLOAT: row << QVariant(sqlite3_column_double(s.stmt, i)); break;
            default: row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, i)));
            }
        }
        out << row;
    }
    return out;
}

QVariant Db::value(const QString& sql, const QVariantMap& values) const
{
    const auto r = rows(sql, values);
    // No row and a null first value both give a null QVariant.
    return r.isEmpty() || r.first().isEmpty() ? QVariant() : r.first().first();
}

QStringList Db::tableColumns(const QString& table) const
{
    QStringList out;
    for (const auto& r : rows(QStringLiteral("SELECT name FROM pragma_table_info(:t)"), {{QStringLiteral("t"), table}}))
        out << r.first().toString();
    return out;
}

} // namespace datatest
