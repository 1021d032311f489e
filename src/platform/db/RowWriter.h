#pragma once
// WriteTarget and RowWriter: where a recordset's writes go and the statements
// that write one row there. Internal to the recordset layer; the windows name a
// WriteTarget and call the Recordset.
//
// A table command writes its table by its primary key; a joined query writes the
// columns mapped to its base table. An update or delete finds the row as it was
// read (its key, plus the compared columns' values) and fails with -2147217864
// when that row changed or vanished, so nothing is ever written to another row.

#include "platform/db/Value.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <vector>

namespace db {

class Command;
class RowStore;

// Where a recordset's writes go; all parts may be left empty.
struct WriteTarget {
    QString table;                   // base table; empty: the command's table, or the one table all result columns come from
    QStringList key;                 // key columns of the base table; empty: its primary key
    QList<QPair<QString, QString>> map;   // result column → base column; unlisted columns map by the column they are read from
    QStringList identity;            // result columns that identify a row across requery; empty: the key's, else all columns
};

class RowWriter {
public:
    // Resolves the base table of `store`'s rows: fills each field's base column (and its length
    // and type when the result does not declare them). 3265 for a listed column the rows lack.
    void resolve(Command& command, const WriteTarget& target, RowStore& store);

    const QString& baseTable() const { return baseTable_; }   // empty: the rows are not writable
    const std::vector<int>& identity() const { return identity_; }

    // `v` converted for a column of the rows: 3421 when it does not convert, -2147217887 when too long.
    Value convert(const RowStore& store, int column, const Value& v) const;
    // The base table's defaults for the rows' columns (Null where none).
    std::vector<Value> defaults(const RowStore& store) const;

    // Statements of one row; `original` are its cells as read.
    qint64 insert(const RowStore& store, const std::vector<Value>& values, const std::vector<int>& columns);   // the new rowid
    void update(const RowStore& store, const std::vector<Value>& original, const std::vector<Value>& values,
                const std::vector<int>& changed);
    void remove(const RowStore& store, const std::vector<Value>& original);
    // Reads an inserted row back from the base table: its counter key, defaults and whatever the database set.
    void reread(RowStore& store, size_t row, qint64 rowid);

private:
    [[noreturn]] void fail(long number, const QString& description) const;
    QString locate(const RowStore& store, const std::vector<Value>& original, const std::vector<int>& compared,
                   QList<Value>& binds) const;
    void checkOneRow(qint64 changed, const char* what) const;

    Command* command_ = nullptr;
    QString baseTable_;
    std::vector<int> keyColumns_;    // result columns of the key (empty: no usable key)
    bool keyComplete_ = false;
    std::vector<int> identity_;
};

} // namespace db
