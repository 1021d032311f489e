/*
 * Writes single recordset rows back to one base table as INSERT, UPDATE and DELETE statements.
 * resolve() has to come first: it remembers the command, the base table, the key and the identity
 * columns, and writes into the store's fields the base column each one maps to, which the other
 * methods read. update() and remove() get their condition from locate(), run inside a Transaction
 * and commit only once checkOneRow() has seen exactly one row touched. insert() opens no
 * transaction of its own and returns the rowid that reread() takes to refresh the stored row.
 */
#include "platform/db/RowWriter.h"

#include "platform/db/Collation.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/RowStore.h"
#include "platform/db/Transaction.h"

#include <algorithm>

namespace db {

namespace {

const QString kSource = QStringLiteral("Velmoran.Recordset");

bool sameName(const QString& a, const QString& b) { return collation::foldCase(a) == collation::foldCase(b); }

} // namespace

// Uses command_, so resolve() must have set it. Callers rely on it not returning: convert()
// dereferences its optional right after.
void RowWriter::fail(long number, const QString& description) const
{
    command_->connection().raise(number, description, kSource);
}

// Chooses the base table, applies the target's map, maps the other fields by their origin, then
// looks for the key and the identity columns. Earlier results are reset first, so a resolve that
// finds no table leaves baseTable_ empty and no key.
void RowWriter::resolve(Command& command, const WriteTarget& target, RowStore& store)
{
    command_ = &command;
    baseTable_.clear();
    keyColumns_.clear();
    keyComplete_ = false;
    identity_.clear();
    std::vector<FieldInfo>& fields = store.fields();
    QString base = target.table;
    if (base.isEmpty() && command.kind() == Command::Kind::Table) base = command.tableName();
    // A base found only from where the columns come from may be a table the
    // schema does not describe (a temporary table, the schema itself): then the
    // rows are simply not writable.
    const bool inferred = base.isEmpty();
    // Columns without an origin, such as expressions, have no say. Two columns of Orders and a sum
    // give Orders; one more column from Clients empties the name again and ends the search.
    if (base.isEmpty()) {
        for (const FieldInfo& f : fields) {
            if (f.originTable.isEmpty()) continue;
            if (base.isEmpty()) base = f.originTable;
            else if (!sameName(base, f.originTable)) { base.clear(); break; }
        }
    }
    // Keeps the order of the names; an unknown name raises instead of being skipped.
    auto resolveList = [&](const QStringList& names, std::vector<int>& out) {
        for (const QString& n : names) {
            const int i = store.columnIndex(n);
            if (i < 0) fail(errc::NoSuchItem, QStringLiteral("Colonne « %1 » absente du résultat de %2.").arg(n, command.name()));
            out.push_back(i);
        }
    };
    const TableInfo* found = nullptr;
    if (!base.isEmpty()) {
        Connection& c = command.connection();
        found = inferred ? c.findTableInfo(base) : &c.tableInfo(base);
    }
    // When no table was found, this block is skipped and identity_ below falls back to all columns
    // unless the target names some.
    if (found) {
        const TableInfo& info = *found;
        baseTable_ = info.name;
        // The target's map goes first: the loop below fills only fields whose base column is still
        // empty, so an explicit mapping wins over the origin.
        for (const auto& m : target.map) {
            const int i = store.columnIndex(m.first);
            if (i < 0) fail(errc::NoSuchItem, QStringLiteral("Colonne « %1 » absente du résultat de %2.").arg(m.first, command.name()));
            fields[size_t(i)].baseColumn = m.second;
        }
        for (FieldInfo& f : fields) {
            // A column read from another table of a join stays unmapped, and a field without a
            // base column is left out of conditions, defaults and rereads.
            if (f.baseColumn.isEmpty() && !f.originColumn.isEmpty() && sameName(f.originTable, info.name))
                f.baseColumn = f.originColumn;
            if (f.baseColumn.isEmpty()) continue;
            const int bc = info.columnIndex(f.baseColumn);
            // A name the table lacks is dropped, so later code can take any non-empty base column
            // as one that exists. This holds for mapped names too.
            if (bc < 0) {
                f.baseColumn.clear();
                continue;
            }
            const ColumnInfo& col = info.columns[bc];
            f.baseColumn = col.name;
            // The result's own length and type take precedence; the schema only fills what is
            // missing.
            if (f.maxLength == 0) f.maxLength = col.maxLength;
            if (f.type == Value::Type::Null) f.type = col.type;
        }
        // The key is used only when each of its columns is in the result. With a key of OrderId
        // and LineNo and only OrderId read, a condition on OrderId could match several rows, so
        // the partial key is dropped and locate() compares all mapped columns.
        const QStringList key = target.key.isEmpty() ? info.primaryKey : target.key;
        keyComplete_ = !key.isEmpty();
        for (const QString& k : key) {
            int at = -1;
            for (int i = 0; i < int(fields.size()); ++i)
                if (sameName(fields[size_t(i)].baseColumn, k)) { at = i; break; }
            if (at < 0) keyComplete_ = false;
            else keyColumns_.push_back(at);
        }
        if (!keyComplete_) keyColumns_.clear();
    }
    if (!target.identity.isEmpty()) resolveList(target.identity, identity_);
    else if (keyComplete_) identity_ = keyColumns_;
    else
        for (int i = 0; i < int(fields.size()); ++i) identity_.push_back(i);
}

// Null passes for every column. Other values take the column's type or raise, and the length is
// checked after the conversion, on the text that would be written.
Value RowWriter::convert(const RowStore& store, int column, const Value& v) const
{
    const FieldInfo& f = store.field(column);
    if (v.isNull()) return v;
    std::optional<Value> conv;
    // An untyped column takes the value as it is, and a time of day put in a date column stays a
    // Time instead of becoming a moment on day 0.
    if (f.type == Value::Type::Null || (f.type == Value::Type::Date && v.type() == Value::Type::Time)) conv = v;
    else conv = v.convertedTo(f.type);
    if (!conv)
        fail(errc::WrongType, QStringLiteral("Valeur « %1 » de type %2 invalide pour le champ « %3 » (%4).")
                                  .arg(v.toText(), QLatin1String(typeName(v.type())), f.name, QLatin1String(typeName(f.type))));
    if (conv->type() == Value::Type::Text && f.maxLength > 0) {
        const QString t = conv->toText();
        // The limit counts characters, not UTF-16 units: three letters and one emoji have size 5
        // but count as 4, since the pair's low surrogate is taken off.
        qsizetype chars = t.size();
        for (QChar ch : t)
            if (ch.isLowSurrogate()) --chars;
        if (chars > f.maxLength)
            fail(errc::ValueTooLong, textTooLongMessage(f.baseColumn.isEmpty() ? f.name : f.baseColumn, baseTable_, f.maxLength));
    }
    return *conv;
}

// Has the engine evaluate the default expressions in one SELECT. The result has one entry per
// store column, Null where the base column has no default or the field no base column.
std::vector<Value> RowWriter::defaults(const RowStore& store) const
{
    Connection& c = command_->connection();
    const TableInfo& info = c.tableInfo(baseTable_);
    std::vector<Value> out(size_t(store.columnCount()));
    QStringList exprs;
    std::vector<int> cols;
    for (int i = 0; i < store.columnCount(); ++i) {
        const FieldInfo& f = store.field(i);
        if (f.baseColumn.isEmpty()) continue;
        const int bc = info.columnIndex(f.baseColumn);
        if (bc < 0 || info.columns[bc].defaultSql.isEmpty()) continue;
        exprs << QStringLiteral("(%1)").arg(info.columns[bc].defaultSql);
        // Entry k of cols is the store column that expression k of the SELECT belongs to.
        cols.push_back(i);
    }
    if (exprs.isEmpty()) return out;
    Statement s(c, QStringLiteral("SELECT ") + exprs.join(QStringLiteral(", ")), baseTable_);
    if (s.step()) {
        // Converted as a read of the column would convert them.
        RowStore tmp(store.fields());
        // setFromStatement() needs an existing row to write to; this one row serves all the
        // columns.
        tmp.appendRow();
        for (size_t k = 0; k < cols.size(); ++k) {
            tmp.setFromStatement(0, cols[k], s.handle(), int(k));
            out[size_t(cols[k])] = tmp.value(0, cols[k]);
        }
    }
    return out;
}

// The WHERE condition that finds the row as it was read: by its key and the
// compared columns' original values, or, without a key, by all its columns.
QString RowWriter::locate(const RowStore& store, const std::vector<Value>& original, const std::vector<int>& compared,
                          QList<Value>& binds) const
{
    // Values are appended to binds in the order of their question marks, after what the caller has
    // already put there.
    QStringList conds;
    // IS lets a Null match a Null, which = would not. The exact form forces a binary comparison,
    // so a text changed only in case counts as changed even in a column with a case-insensitive
    // collation.
    auto equal = [&](int c, bool exact) {
        const QString col = quoteIdentifier(store.field(c).baseColumn);
        const Value& v = original[size_t(c)];
        binds.append(v.type() == Value::Type::Boolean ? Value(qint64(v.toBool() ? 1 : 0)) : v);
        // Booleans are compared by truth: a stored -1 and a stored 1 both match a bound 1.
        if (v.type() == Value::Type::Boolean) conds << QStringLiteral("(%1 <> 0) IS ?").arg(col);
        else conds << (exact ? QStringLiteral("%1 IS ? COLLATE BINARY").arg(col) : QStringLiteral("%1 IS ?").arg(col));
    };
    if (keyComplete_) {
        for (int k : keyColumns_) equal(k, false);
        // A key column that is also compared is already in the condition.
        for (int c : compared)
            if (std::find(keyColumns_.begin(), keyColumns_.end(), c) == keyColumns_.end()) equal(c, true);
        return conds.join(QStringLiteral(" AND "));
    }
    for (int c = 0; c < store.columnCount(); ++c)
        if (!store.field(c).baseColumn.isEmpty()) equal(c, true);
    // Without a key, identical rows cannot be told apart, so LIMIT 1 picks one of them and the
    // statement touches just that one. With no mapped column the condition is 0, no row is found
    // and checkOneRow() raises.
    return QStringLiteral("rowid = (SELECT rowid FROM %1 WHERE %2 LIMIT 1)")
        .arg(quoteIdentifier(baseTable_), conds.isEmpty() ? QStringLiteral("0") : conds.join(QStringLiteral(" AND ")));
}

// Must be called before commit(): when it raises, the open Transaction goes out of scope and rolls
// back, which makes the message that nothing was written true.
void RowWriter::checkOneRow(qint64 changed, const char* what) const
{
    if (changed == 1) return;
    fail(errc::RowConflict,
         changed == 0
             ? QStringLiteral("Impossible de retrouver la ligne à %1 dans « %2 »: elle a été modifiée ou retirée depuis sa lecture.")
                   .arg(QLatin1String(what), baseTable_)
             : QStringLiteral("La clé ne désigne pas une seule ligne de « %1 » (%2 lignes): rien n'a été écrit.")
                   .arg(baseTable_).arg(changed));
}

qint64 RowWriter::insert(const RowStore& store, const std::vector<Value>& values, const std::vector<int>& columns)
{
    Connection& c = command_->connection();
    QStringList names, marks;
    QList<Value> binds;
    for (int col : columns) {
        names << quoteIdentifier(store.field(col).baseColumn);
        marks << QStringLiteral("?");
        binds << values[size_t(col)];
    }
    // SQLite does not accept an empty column list, so a row without given values needs the DEFAULT
    // VALUES form.
    const QString sql = names.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(baseTable_))
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quoteIdentifier(baseTable_), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    Statement s(c, sql, command_->name());
    for (int i = 0; i < binds.size(); ++i) s.bind(i + 1, binds[i]);
    s.run();
    // Read at once, before another insert on this connection replaces it.
    return c.lastInsertId();
}

// With a key, only the changed columns are compared with their original values, so a change made
// elsewhere to another column is no conflict and is kept.
void RowWriter::update(const RowStore& store, const std::vector<Value>& original, const std::vector<Value>& values,
                       const std::vector<int>& changed)
{
    if (changed.empty()) return;
    Connection& c = command_->connection();
    QStringList sets;
    QList<Value> binds;
    for (int col : changed) {
        sets << QStringLiteral("%1 = ?").arg(quoteIdentifier(store.field(col).baseColumn));
        binds << values[size_t(col)];
    }
    // The SET values are already in binds, so the condition's values follow them. Two changed
    // non-key columns and a one-column key bind 1 and 2 to the new values, 3 to the key, 4 and 5
    // to the originals.
    const QString where = locate(store, original, changed, binds);
    Transaction t(c);
    Statement s(c, QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(quoteIdentifier(baseTable_), sets.join(QStringLiteral(", ")), where),
                command_->name());
    for (int i = 0; i < binds.size(); ++i) s.bind(i + 1, binds[i]);
    checkOneRow(s.run(), "mettre à jour");
    t.commit();
}

// Compares every mapped column, not just the key, so a row changed elsewhere in one of them is not
// deleted.
void RowWriter::remove(const RowStore& store, const std::vector<Value>& original)
{
    Connection& c = command_->connection();
    std::vector<int> all;
    for (int col = 0; col < store.columnCount(); ++col)
        if (!store.field(col).baseColumn.isEmpty()) all.push_back(col);
    QList<Value> binds;
    const QString where = locate(store, original, all, binds);
    Transaction t(c);
    Statement s(c, QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoteIdentifier(baseTable_), where), command_->name());
    for (int i = 0; i < binds.size(); ++i) s.bind(i + 1, binds[i]);
    checkOneRow(s.run(), "supprimer");
    t.commit();
}

void RowWriter::reread(RowStore& store, size_t row, qint64 rowid)
{
    Connection& c = command_->connection();
    // Such a table has no rowid to search by, so the stored row keeps the values it has.
    if (c.tableInfo(baseTable_).withoutRowid) return;
    QStringList cols;
    std::vector<int> fields;
    for (int i = 0; i < store.columnCount(); ++i)
        if (!store.field(i).baseColumn.isEmpty()) {
            cols << quoteIdentifier(store.field(i).baseColumn);
            fields.push_back(i);
        }
    if (cols.isEmpty()) return;
    Statement s(c, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(cols.join(QStringLiteral(", ")), quoteIdentifier(baseTable_)),
                command_->name());
    s.bind(1, Value(rowid));
    // If the row is no longer there, the store is left untouched.
    if (!s.step()) return;
    for (size_t k = 0; k < fields.size(); ++k) store.setFromStatement(row, fields[k], s.handle(), int(k));
}

} // namespace db
