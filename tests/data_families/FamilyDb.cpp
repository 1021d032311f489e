/*
 * Opens a throwaway SQLite file, builds the schema and seed rows in it, and sends named commands,
 * plain selects and fixture inserts through one prepare, bind and step routine. Commands differ
 * from plain SQL just in that their text is first looked up in the catalogue. Problems surface in
 * two ways: an error from SQLite throws, while an unknown column, command or parameter marks the
 * test failed and carries on with an empty value.
 */
#include "FamilyDb.h"

#include "data/Catalogue.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace families {

namespace {

// The message belongs to the connection and later calls on it replace it, so this has to run right
// after the call that gave rc.
void check(sqlite3* db, int rc, const QString& what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error((what + ": " + QString::fromUtf8(sqlite3_errmsg(db))).toStdString());
}

} // namespace

QVariant Rows::at(int row, const QString& column) const
{
    const int c = int(columns.indexOf(column));
    // EXPECT records the failure without leaving the method, hence the separate guard below that
    // returns an invalid QVariant.
    EXPECT_GE(c, 0) << "no column " << column.toStdString();
    EXPECT_LT(row, count()) << "no row " << row;
    if (c < 0 || row >= count()) return {};
    return rows.at(row).at(c);
}

QVariantList Rows::column(const QString& name) const
{
    QVariantList out;
    for (int r = 0; r < count(); ++r) out.append(at(r, name));
    return out;
}

FamilyDb::FamilyDb()
{
    path_ = dir_.filePath("families.db");
    if (sqlite3_open(path_.toUtf8().constData(), &db_) != SQLITE_OK)
        throw std::runtime_error("cannot open the test database");
    // The journal mode of the program's connection; a throwaway file needs no sync.
    exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = OFF");
    exec(data::schemaSql());
    exec(data::seedSql());
}

FamilyDb::~FamilyDb() { sqlite3_close(db_); }

QString FamilyDb::text(const QString& name) const
{
    const data::CommandDef* d = data::Catalogue::builtIn().find(name);
    // A command that exists but is not marked written fails the test and still hands back its
    // text.
    EXPECT_TRUE(d && d->written) << "no command text for " << name.toStdString();
    return d ? d->text : QString();
}

void FamilyDb::exec(const QString& sql)
{
    char* err = nullptr;
    // sqlite3_exec runs several statements parted by semicolons, which runText cannot do: it
    // prepares just the first one.
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        // The text is SQLite's own allocation, so it is copied before being freed.
        const std::string msg = err ? err : "error";
        sqlite3_free(err);
        throw std::runtime_error(msg);
    }
}

int FamilyDb::run(const QString& name, const QVariantMap& params)
{
    int changes = 0;
    const Rows rows = runText(text(name), params, &changes);
    // Having result columns is what marks a read: a query that finds nothing still has columns and
    // gives 0, not the change count left by an earlier write.
    return rows.columns.isEmpty() ? changes : rows.count();
}

Rows FamilyDb::query(const QString& name, const QVariantMap& params)
{
    return runText(text(name), params, nullptr);
}

Rows FamilyDb::select(const QString& sql, const QVariantMap& params)
{
    return runText(sql, params, nullptr);
}

void FamilyDb::insert(const QString& table, const QVariantMap& values)
{
    QStringList cols, marks;
    QVariantMap params;
    int i = 0;
    for (auto it = values.begin(); it != values.end(); ++it, ++i) {
        // Quoting lets names such as #Accompagnteurs through. They could not serve as parameter
        // names, so the values are bound as :p0, :p1 and so on, in the map's key order.
        cols << '"' + it.key() + '"';
        marks << QString(":p%1").arg(i);
        params.insert(QString("p%1").arg(i), it.value());
    }
    runText(QString("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(table, cols.join(", "), marks.join(", ")),
            params, nullptr);
}

Rows FamilyDb::runText(const QString& sql, const QVariantMap& params, int* changes)
{
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    check(db_, sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt, nullptr), "prepare");
    const int n = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= n; ++i) {
        // Parameters count from 1, and the name comes with its prefix: :TmpDate is looked up as
        // TmpDate.
        const QString name = QString::fromUtf8(sqlite3_bind_parameter_name(stmt, i)).mid(1);
        EXPECT_TRUE(params.contains(name)) << "parameter not given: " << name.toStdString();
        const QVariant v = params.value(name);
        int rc = SQLITE_OK;
        // Nulls go first, since a typed null would otherwise be bound as 0 or empty text. Dates
        // become ISO text, which sorts in date order. SQLITE_TRANSIENT makes SQLite copy the
        // bytes, as the temporary array dies with the statement.
        if (!v.isValid() || v.isNull())
            rc = sqlite3_bind_null(stmt, i);
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Bool)
            rc = sqlite3_bind_int64(stmt, i, v.toLongLong());
        else if (v.typeId() == QMetaType::Double)
            rc = sqlite3_bind_double(stmt, i, v.toDouble());
        else if (v.typeId() == QMetaType::QDate)
            rc = sqlite3_bind_text(stmt, i, v.toDate().toString("yyyy-MM-dd").toUtf8().constData(), -1, SQLITE_TRANSIENT);
        else
            rc = sqlite3_bind_text(stmt, i, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        check(db_, rc, "bind " + name);
    }
    Rows out;
    const int cols = sqlite3_column_count(stmt);
    // Read before the first step, so an empty result keeps its column names.
    for (int c = 0; c < cols; ++c) out.columns << QString::fromUtf8(sqlite3_column_name(stmt, c));
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVariantList row;
        for (int c = 0; c < cols; ++c) {
            // The type is that of the stored cell, not of the column's declaration, so it may
            // change from row to row.
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_NULL: row << QVariant(); break;
            case SQLITE_INTEGER: row << QVariant(qlonglong(sqlite3_column_int64(stmt, c))); break;
            case SQLITE_FLOAT: row << QVariant(sqlite3_column_double(stmt, c)); break;
            default:
                row << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))));
            }
        }
        out.rows << row;
    }
    // Taken before finalize, which may replace the connection's message.
    const QString err = QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) throw std::runtime_error(err.toStdString());
    if (changes) *changes = sqlite3_changes(db_);
    return out;
}

} // namespace families

// Declared outside the namespace because googletest finds it through QVariant's own scope. The
// type name tells a number 1 from a text "1".
void PrintTo(const QVariant& v, std::ostream* os)
{
    if (v.isNull()) *os << "Null";
    else *os << v.typeName() << ' ' << '"' << v.toString().toStdString() << '"';
}
