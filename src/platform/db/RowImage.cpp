/*
 * Reads one table row by its key, keeps its column values, and later reads the row again to tell
 * whether they still match. The first read and the check build the same query through rowOf. A
 * kept value may come from a recordset's current row instead of the fresh query, so the comparison
 * goes through sameStoredValue, which accepts two differently typed readings of one stored value.
 * pendingColumns gives the column list that limits the check to what a save writes.
 */
#include "platform/db/RowImage.h"

#include "platform/db/Collation.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <algorithm>

namespace db {

namespace {

bool sameName(const QString& a, const QString& b) { return collation::foldCase(a) == collation::foldCase(b); }

std::unique_ptr<Recordset> rowOf(Connection& c, const QString& table, const QStringList& keyColumns, const QList<Value>& key)
{
    QStringList where;
    for (const QString& k : keyColumns) where << quoteIdentifier(k) + QStringLiteral(" = ?");
    // The values of key are bound to the ? marks in order, so key must run parallel to keyColumns.
    // Two key columns give two conditions joined by AND.
    return c.query(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(quoteIdentifier(table), where.join(QStringLiteral(" AND "))),
                   key);
}

} // namespace

bool sameStoredValue(const Value& a, const Value& b)
{
    // Settles Null before the text comparisons below, so a Null matches only another Null and
    // never an empty text.
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (a == b) return true;
    // Two texts are decided by their exact characters here and never reach compare().
    if (a.type() == Value::Type::Text && b.type() == Value::Type::Text) return a.toText() == b.toText();
    // The same column read with and without its declared type (a text date, an integer flag).
    const std::optional<int> order = a.compare(b);
    return (order && *order == 0) || a.toText() == b.toText();
}

RowImage RowImage::read(Connection& c, const QString& table, const QString& keyColumn, const Value& key,
                        const Recordset* loadedFrom)
{
    return read(c, table, QStringList{keyColumn}, QList<Value>{key}, loadedFrom);
}

RowImage RowImage::read(Connection& c, const QString& table, const QStringList& keyColumns, const QList<Value>& key,
                        const Recordset* loadedFrom)
{
    RowImage image;
    image.table_ = table;
    image.keyColumns_ = keyColumns;
    image.key_ = key;
    auto row = rowOf(c, table, keyColumns, key);
    image.found_ = row->hasCurrentRow();
    // Such an image has a table, so it isn't empty, but found_ stays false: stillHolds then
    // answers false even if a row with this key has appeared since.
    if (!image.found_) return image;
    const bool fromList = loadedFrom && loadedFrom->isOpen() && loadedFrom->hasCurrentRow();
    for (int i = 0; i < row->fieldCount(); ++i) {
        const QString column = row->fieldInfo(i).name;
        Value v = row->value(i);
        if (fromList)
            for (int j = 0; j < loadedFrom->fieldCount(); ++j) {
                const FieldInfo& f = loadedFrom->fieldInfo(j);
                // Matches by origin, not by field name, so a column the list shows under an alias
                // is still found. The first match wins; a column without one keeps the value just
                // read.
                if (sameName(f.originTable, table) && sameName(f.originColumn, column)) {
                    v = loadedFrom->value(j);
                    break;
                }
            }
        image.values_.append({column, v});
    }
    return image;
}

Value RowImage::value(const QString& column) const
{
    for (const auto& [name, v] : values_)
        if (sameName(name, column)) return v;
    return {};
}

bool RowImage::stillHolds(Connection& c, const QStringList& columns) const
{
    if (isEmpty()) return true;
    auto row = rowOf(c, table_, keyColumns_, key_);
    if (!row->hasCurrentRow()) return false;
    if (!found_) return false;
    for (const auto& [name, loaded] : values_) {
        if (!columns.isEmpty()
            && std::none_of(columns.begin(), columns.end(), [&](const QString& w) { return sameName(w, name); }))
            continue;
        const int i = row->fieldIndex(name);
        // A column the table no longer has counts as changed.
        if (i < 0 || !sameStoredValue(loaded, row->value(i))) return false;
    }
    return true;
}

QStringList RowImage::pendingColumns(const Recordset& rs)
{
    QStringList out;
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (rs.value(i) != rs.originalValue(i)) out << rs.fieldInfo(i).name;
    return out;
}

} // namespace db
