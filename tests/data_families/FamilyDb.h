#pragma once
// A fresh database file made from the schema and seed rows, with the texts of
// the built-in command catalogue, run straight through the SQLite C API:
// commands by name with :Name parameters bound by name, fixture rows inserted
// column by column, and results read back as rows of QVariants.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QTemporaryDir>
#include <ostream>

struct sqlite3;

namespace families {

// Rows read back from a query, with the column names in result order.
struct Rows {
    QStringList columns;
    QList<QVariantList> rows;

    int count() const { return int(rows.size()); }
    QVariant at(int row, const QString& column) const;   // fails the test on an unknown column
    QVariantList column(const QString& name) const;      // one column of every row
};

class FamilyDb {
public:
    FamilyDb();                                          // schema + seed in a temporary file
    ~FamilyDb();
    FamilyDb(const FamilyDb&) = delete;
    FamilyDb& operator=(const FamilyDb&) = delete;

    QString path() const { return path_; }
    sqlite3* handle() const { return db_; }

    // The text of a catalogue command (fails the test when there is none).
    QString text(const QString& name) const;
    // Runs a catalogue command; returns the rows changed (statements) or read.
    int run(const QString& name, const QVariantMap& params = {});
    Rows query(const QString& name, const QVariantMap& params = {});

    // Plain SQL of the test itself: fixture writes and checks.
    void exec(const QString& sql);
    Rows select(const QString& sql, const QVariantMap& params = {});
    // Inserts one row; columns not given keep their defaults.
    void insert(const QString& table, const QVariantMap& values);

private:
    Rows runText(const QString& sql, const QVariantMap& params, int* changes);

    QTemporaryDir dir_;
    QString path_;
    sqlite3* db_ = nullptr;
};

} // namespace families

// Readable values in the test failures.
void PrintTo(const QVariant& v, std::ostream* os);
