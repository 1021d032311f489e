#pragma once
// RowImage: what one table row held when a window loaded it, so that the
// window's save writes over the row only while the row still holds it. Two
// running copies that open the same row both save from what they loaded; the
// second one's save would otherwise put back, without a word, every value the
// first one changed.
//
// The image is the table's row as the database holds it at load, with the
// values of the recordset row the window loaded its controls from wherever
// that row reads a column of the table (a list is a snapshot and may be older
// than the database). The save checks it inside its own transaction, on the
// columns it writes, and writes nothing when they changed.

#include "platform/db/Value.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace db {

class Connection;
class Recordset;

class RowImage {
public:
    RowImage() = default;   // empty: nothing to compare (a new row)

    // The row of `table` whose `keyColumn` holds `key`; where `loadedFrom`'s current row
    // reads a column of that table, its value there. No row: an image of a row that is gone.
    static RowImage read(Connection& c, const QString& table, const QString& keyColumn, const Value& key,
                         const Recordset* loadedFrom = nullptr);
    // The same for a key of several columns.
    static RowImage read(Connection& c, const QString& table, const QStringList& keyColumns, const QList<Value>& key,
                         const Recordset* loadedFrom = nullptr);

    bool isEmpty() const { return table_.isEmpty(); }
    const QString& table() const { return table_; }
    Value value(const QString& column) const;   // as loaded; Null for a column the image lacks

    // True when the row still holds the loaded values in `columns` (every column of the
    // image when empty); false when the row is gone. An empty image always holds. Run it
    // inside the write's transaction, so no other copy writes between the check and the write.
    bool stillHolds(Connection& c, const QStringList& columns = {}) const;

    // The columns of `rs`'s current row whose pending value differs from the one read:
    // what its update() writes over, for stillHolds().
    static QStringList pendingColumns(const Recordset& rs);

private:
    QString table_;
    QStringList keyColumns_;
    QList<Value> key_;
    bool found_ = false;
    QList<QPair<QString, Value>> values_;
};

// The same stored value, read through two different queries: texts exactly
// (letter case counts), numbers, dates and booleans by value.
bool sameStoredValue(const Value& a, const Value& b);

} // namespace db
