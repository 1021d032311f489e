/*
 * Makes SQLite files from the program's schema and seed rows, and reads and changes them through
 * the catalogue's own connection. The default constructor writes a file with createFile, starts
 * the catalogue afresh, opens the file in it and binds the recordsets. Results then come back
 * through rowsOf, which turns database values into what the file stores, and named parameters go
 * through setByName. The catalogue is one shared instance that both constructors and the
 * destructor reset, so two fixtures alive at once would disturb each other.
 */
#include "support/TestDatabase.h"

#include "data/Catalogue.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "services/CatalogueBinding.h"
#include "services/CurrentOperator.h"

#include <QFile>
#include <sqlite3.h>

namespace testsupport {

void logInWithEveryRight(const QString& code)
{
    services::CurrentOperator op;
    op.CodeOp = code;
    for (auto& r : op.rights) r = true;
    services::setCurrentOperator(op);
}

void TestDatabase::createFile(const QString& path)
{
    db::Connection c;
    c.setDataSource(path);
    c.setCreateIfMissing(true);
    c.open();
    {
        // Schema and seed rows commit together, so a failure in either leaves no half-filled
        // database. The inner block ends the transaction object before the connection under it is
        // closed.
        db::Transaction tx(c);
        c.execute(data::schemaSql());
        c.execute(data::seedSql());
        tx.commit();
    }
    c.close();
}

void TestDatabase::createFile(const QString& path, FileKind kind)
{
    if (kind == FileKind::Empty) {
        // Opening for writing alone creates the file or cuts it to zero bytes. SQLite must not
        // touch it afterwards, hence the early return.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return;
    }
    const bool foreign = kind == FileKind::Foreign || kind == FileKind::ForeignWal;
    // The foreign kinds start with no file, and sqlite3_open below creates it. The other kinds
    // start as a complete database that is then altered.
    if (!foreign) createFile(path);
    // The plain engine, as another program or an earlier version would leave the file.
    sqlite3* h = nullptr;
    EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &h), SQLITE_OK);
    auto exec = [&](const char* sql) { EXPECT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; };
    switch (kind) {
    // WAL mode is recorded in the file itself, so it outlasts this connection. The fall-through
    // then adds the same table as the plain foreign file.
    case FileKind::ForeignWal: exec("PRAGMA journal_mode = WAL"); [[fallthrough]];
    case FileKind::Foreign: exec("CREATE TABLE Clients (Nom TEXT); INSERT INTO Clients VALUES ('Tremblay')"); break;
    case FileKind::Newer: exec("PRAGMA user_version = 99"); break;
    case FileKind::RenamedColumn: exec(R"(ALTER TABLE "Usagers" RENAME COLUMN "Nom" TO "NomFamille")"); break;
    // Zero is what SQLite gives both fields in a new database, so the file looks as if nobody had
    // ever marked it.
    case FileKind::Unmarked: exec("PRAGMA application_id = 0; PRAGMA user_version = 0"); break;
    case FileKind::MissingTable: exec(R"(DROP TABLE "Motifs")"); break;
    // Each name is "Usager " plus a number padded to 100 digits, 107 characters, so 300 rows hold
    // 32,100 bytes of names alone.
    case FileKind::DamagedUsagers:
    case FileKind::Halved:
        // Enough user files for the table to spread over several pages, past the middle of the file.
        exec(R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)
                INSERT INTO "Usagers" ("Matricule", "Nom") SELECT printf('%05d', i), printf('Usager %0100d', i) FROM n)");
        break;
    case FileKind::DamagedHistory:
        // A long history (its numbers run to 200,000), on a few pages.
        exec(R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)
                INSERT INTO "TransportsEffectués" ("DateTransport", "Matricule") SELECT '2002-01-01', printf('%05d', i) FROM n;
                INSERT INTO "TransportsEffectués" ("NoTransport", "DateTransport") VALUES (200000, '2002-01-02'))");
        break;
    case FileKind::Empty: break;
    }
    const bool damaged = kind == FileKind::DamagedUsagers || kind == FileKind::DamagedHistory;
    int rootPage = 0, pageSize = 0;
    if (damaged) {
        sqlite3_stmt* st = nullptr;
        // The damage below is written straight into the file, so the table's root page and the
        // page size must be learned while SQLite still has it open.
        sqlite3_prepare_v2(h, "SELECT (SELECT rootpage FROM sqlite_schema WHERE name = ?), "
                              "(SELECT page_size FROM pragma_page_size)", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, kind == FileKind::DamagedUsagers ? "Usagers" : "TransportsEffectués", -1, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW) {
            rootPage = sqlite3_column_int(st, 0);
            pageSize = sqlite3_column_int(st, 1);
        }
        sqlite3_finalize(st);
    }
    // Closing the last connection to a WAL database moves the log into the main file. The cutting
    // and scribbling below must come after it, or they would work on an incomplete file.
    sqlite3_close(h);
    if (kind == FileKind::Halved) {
        QFile f(path);
        EXPECT_TRUE(f.resize(f.size() / 2));
    }
    if (!damaged) return;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    // SQLite numbers pages from 1: with 4096-byte pages, offset 12 of page 3 is (3 - 1) * 4096 +
    // 12 = 8204.
    auto at = [&](int page, int offset) { return qint64(page - 1) * pageSize + offset; };
    int page = rootPage;
    if (kind == FileKind::DamagedHistory) {
        // The history's first leaf, far from the end of its tree that its highest
        // number is read from: the left child of the first cell of its root.
        EXPECT_TRUE(f.seek(at(rootPage, 12)));
        // An interior page has a 12-byte header, then two-byte cell offsets, high byte first: 0x0F
        // 0xA0 gives 15 * 256 + 160 = 4000. The uchar casts keep bytes above 127 from turning
        // negative.
        const QByteArray pointer = f.read(2);
        const int cell = (uchar(pointer[0]) << 8) | uchar(pointer[1]);
        EXPECT_TRUE(f.seek(at(rootPage, cell)));
        const QByteArray child = f.read(4);
        // A cell of an interior table page opens with the four-byte number of its left child, high
        // byte first: 00 00 01 02 is page 258.
        page = (uchar(child[0]) << 24) | (uchar(child[1]) << 16) | (uchar(child[2]) << 8) | uchar(child[3]);
    }
    // Scribbles over the root's cell pointers, or over the whole header of the history's leaf.
    EXPECT_TRUE(f.seek(at(page, kind == FileKind::DamagedHistory ? 0 : 12)));
    // A leaf's header is 8 bytes, so the history's leaf loses its page type and cell count. The 64
    // bytes on the Usagers root cover 32 two-byte cell pointers and leave its header whole.
    f.write(QByteArray(kind == FileKind::DamagedHistory ? 8 : 64, char(0xA5)));
}

// path_ is built from dir_, so dir_ must stay declared before it in the class.
TestDatabase::TestDatabase() : path_(dir_.file(QStringLiteral("Velmoran.mdb")))
{
    createFile(path_);
    data::VelmoranData::resetInstance();
    connection().setDataSource(path_);
    connection().open();
    services::bindCatalogueRecordsets();
}

// The body runs before the members are destroyed, so the catalogue lets go of the file before dir_
// removes the folder.
TestDatabase::~TestDatabase() { data::VelmoranData::resetInstance(); }

qint64 TestDatabase::exec(const QString& sql, const QList<db::Value>& values)
{
    return connection().execute(sql, values);
}

db::Value TestDatabase::scalar(const QString& sql, const QList<db::Value>& values)
{
    auto rs = connection().query(sql, values);
    if (rs->eof()) return {};
    return rs->value(0);
}

TestDatabase::TestDatabase(const QString& existingFile) : path_(existingFile)
{
    data::VelmoranData::resetInstance();
    connection().setDataSource(path_);
    connection().open();
}

namespace {

// A value as the file holds it (see Rows).
QVariant stored(const db::Value& v)
{
    // Null becomes an invalid QVariant, which PrintTo shows as Null.
    switch (v.type()) {
    case db::Value::Type::Null: return {};
    case db::Value::Type::Long: return v.toLong();
    case db::Value::Type::Boolean: return v.storedInteger();
    case db::Value::Type::Double: case db::Value::Type::Currency: return v.toDouble();
    case db::Value::Type::Date: case db::Value::Type::Time: return v.storageText();
    case db::Value::Type::Text: return v.toText();
    }
    return {};
}

Rows rowsOf(db::Recordset& rs)
{
    Rows out;
    // Names come from the fields and not from a row, so an empty result still knows its columns.
    for (int c = 0; c < rs.fieldCount(); ++c) out.columns << rs.fieldInfo(c).name;
    for (const QList<db::Value>& row : rs.getRows()) {
        QVariantList values;
        for (const db::Value& v : row) values << stored(v);
        out.rows << values;
    }
    return out;
}

// Every parameter Null, then those given; an unknown name fails with 3265.
void setByName(db::Command& c, const QVariantMap& values)
{
    // A catalogue command is shared between calls. Clearing it first keeps a value set by an
    // earlier call from slipping into this one.
    for (int i = 0; i < c.parameterCount(); ++i) c.setParameter(i, db::Value());
    for (auto it = values.begin(); it != values.end(); ++it) c.setParameter(it.key(), db::Value::fromVariant(it.value()));
}

} // namespace

QVariant Rows::at(int row, const QString& column) const
{
    const int c = int(columns.indexOf(column));
    EXPECT_GE(c, 0) << "no column " << column.toStdString();
    EXPECT_LT(row, count()) << "no row " << row;
    // The expectations above record a failure without stopping the test, so this guard keeps the
    // lookup within bounds.
    if (c < 0 || row >= count()) return {};
    return rows.at(row).at(c);
}

QVariantList Rows::column(const QString& name) const
{
    QVariantList out;
    for (int r = 0; r < count(); ++r) out << at(r, name);
    return out;
}

Rows TestDatabase::select(const QString& sql, const QList<db::Value>& values)
{
    return rowsOf(*connection().query(sql, values));
}

Rows TestDatabase::select(const QString& sql, const QVariantMap& named)
{
    QList<db::Parameter> params;
    // The parameters are declared from the placeholders found in the text itself, which is what
    // lets setByName address them by name.
    for (const QString& name : data::placeholders(sql)) params.append({name, db::ParamType::Any, {}});
    db::Command command(connection(), QString(), db::Command::Kind::Text, sql, params);
    setByName(command, named);
    db::Recordset rs(command);
    rs.open();
    return rowsOf(rs);
}

void TestDatabase::insert(const QString& table, const QVariantMap& values)
{
    QStringList columns, marks;
    QList<db::Value> binds;
    // One pass fills the three lists, so the nth column, mark and value belong together. Two
    // values give two columns and "?, ?". The map needs at least one entry, as SQLite accepts no
    // empty column list.
    for (auto it = values.begin(); it != values.end(); ++it) {
        columns << db::quoteIdentifier(it.key());
        marks << QStringLiteral("?");
        binds << db::Value::fromVariant(it.value());
    }
    exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
             .arg(db::quoteIdentifier(table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
         binds);
}

Rows TestDatabase::query(const QString& command, const QVariantMap& params)
{
    setByName(data().Commands(command), params);
    return rowsOf(data().openQuery(command));
}

qint64 TestDatabase::run(const QString& command, const QVariantMap& params)
{
    setByName(data().Commands(command), params);
    return data().run(command);
}

QString TestDatabase::prepareError(const QString& sql)
{
    try {
        db::Statement s(connection(), sql);
        if (s.hasMore()) return QStringLiteral("more than one statement");
    } catch (const db::DbException& e) {
        return e.error().description;
    }
    return {};
}

QStringList TestDatabase::tableColumns(const QString& table)
{
    QStringList out;
    try {
        for (const db::ColumnInfo& c : connection().tableInfo(table).columns) out << c.name;
    } catch (const db::DbException&) {
        // no such table: no columns
    }
    return out;
}

} // namespace testsupport

// Declared outside any namespace because GoogleTest looks for it beside QVariant. The type name
// tells an integer 1 (int "1") from a text (QString "1").
void PrintTo(const QVariant& v, std::ostream* os)
{
    if (v.isNull()) *os << "Null";
    else *os << v.typeName() << " \"" << v.toString().toStdString() << '"';
}
