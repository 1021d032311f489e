#pragma once
// The one fixture builder of the tests that touch data: a fresh database file
// in a temporary folder, made from the real schema and seed rows, opened as
// the program's catalogue (data::VelmoranData::instance()). Everything runs
// through the program's connection (its collation, functions and length checks).
// Tests add the few rows they need with insert() or exec(), run catalogue
// commands by name with query() or run(), and read rows back with select().

#include "data/VelmoranData.h"
#include "support/TestSupport.h"

#include <QVariantList>
#include <QVariantMap>
#include <ostream>

namespace testsupport {

// Rows read back, with the column names in result order. Each value is the one
// the file holds: Null, an integer (booleans 1/0), a double, or a text (dates
// and times in their stored text), so tests compare with what was written.
struct Rows {
    QStringList columns;
    QList<QVariantList> rows;

    int count() const { return int(rows.size()); }
    QVariant at(int row, const QString& column) const;   // fails the test on an unknown column or row
    QVariantList column(const QString& name) const;      // that column of every row
};

// Another copy of the program on the same file: a connection of its own to it, open.
class OtherCopy : public db::Connection {
public:
    explicit OtherCopy(const QString& file)
    {
        setDataSource(file);
        open();
    }
};

// Logs in an operator with this code who holds every right.
void logInWithEveryRight(const QString& code = QStringLiteral("OP1"));

class TestDatabase {
public:
    TestDatabase();                  // creates, fills and opens Velmoran.mdb in a new folder
    explicit TestDatabase(const QString& existingFile);   // opens a file made by the program itself
    ~TestDatabase();                 // closes and forgets the program's catalogue

    QString path() const { return path_; }
    QString folder() const { return dir_.path(); }
    data::VelmoranData& data() { return data::VelmoranData::instance(); }
    db::Connection& connection() { return data().VelmoranJet4(); }

    // Runs statements with values bound in order; returns the rows changed.
    qint64 exec(const QString& sql, const QList<db::Value>& values = {});
    // The first column of the first row, or Null.
    db::Value scalar(const QString& sql, const QList<db::Value>& values = {});

    // The rows of a query, values bound in order (`?`) or by name (`:Name`; names not given are Null).
    Rows select(const QString& sql, const QList<db::Value>& values = {});
    Rows select(const QString& sql, const QVariantMap& named);
    // Inserts one row; columns not given keep their defaults.
    void insert(const QString& table, const QVariantMap& values);

    // A catalogue command by name, its parameters set by name (those not given are Null).
    // query() reads the rows of its shared recordset; run() executes a statement
    // (rows changed) or opens a returning command (rows read), as VelmoranData::run.
    Rows query(const QString& command, const QVariantMap& params = {});
    qint64 run(const QString& command, const QVariantMap& params = {});

    // Why `sql` does not prepare as one statement on this connection; empty when it does.
    QString prepareError(const QString& sql);
    // The columns of a table as the schema declares them, in order; none for an unknown table.
    QStringList tableColumns(const QString& table);

    // Makes a file from schema and seed rows at `path`, without opening it in the catalogue.
    static void createFile(const QString& path);

    // Files at `path` the program must not take for one of its databases: empty, another
    // program's (in WAL mode too), a later version's, one whose `Usagers` lost its column
    // `Nom`, one without the table `Motifs`, one cut to half its length, one with a
    // damaged page of `Usagers` (its other pages and tables sound), one with a damaged
    // leaf far down a long trips-made history (numbers past 100,000); and one made
    // before the program marked its files, which it must still open. The program's own
    // kinds stay in WAL mode, as its files are.
    enum class FileKind {
        Empty, Foreign, ForeignWal, Newer, RenamedColumn, MissingTable, Halved, DamagedUsagers, DamagedHistory, Unmarked
    };
    static void createFile(const QString& path, FileKind kind);

private:
    TempDir dir_;
    QString path_;
};

} // namespace testsupport

// Readable values in test failures.
void PrintTo(const QVariant& v, std::ostream* os);
