/*
 * Runs a command into a RowStore and shows its rows through order_, the store row numbers left
 * after sort and filter; positionOf_ is the inverse of order_ and pos_ is a place in it. Edits
 * gather in pending_ until update() sends them through writer_ to the base table, or only to the
 * store and batch_ in batch mode until updateBatch(). Moves, searches and changes of sort or
 * filter finish a pending edit first, so a refused write also stops them. Clones share the store
 * but have an order and position of their own, and sync() takes out rows deleted through another
 * recordset.
 */
#include "platform/db/Recordset.h"

#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/PartRead.h"
#include "platform/db/RowOrder.h"
#include "platform/db/RowStore.h"
#include "platform/db/Transaction.h"

#include <QPointer>
#include <QRegularExpression>
#include <algorithm>
#include <sqlite3.h>

namespace db {

namespace {

const QString kSource = QStringLiteral("Velmoran.Recordset");
// In positionOf_, marks a store row that the current order does not show.
constexpr std::uint32_t NoPos = RowStore::NoRow;

} // namespace

// Brackets a change of rows or order for the models (begin/end reset), even when it throws.
class Recordset::ResetScope {
public:
    explicit ResetScope(Recordset* r) : r_(r) { emit r_->aboutToReset(); }
    ~ResetScope() { emit r_->reset(); }

private:
    Recordset* r_;
};

// Only the address of the command is kept, so the command must outlive the recordset.
Recordset::Recordset(Command& source, LockType lock, WriteTarget target)
    : command_(&source), lock_(lock), target_(std::move(target)) {}

Recordset::Recordset(Connection& c, const QString& sql, const QList<Value>& values, LockType lock, WriteTarget target)
    : lock_(lock), target_(std::move(target))
{
    QList<Parameter> params;
    // One unnamed parameter of type Any is declared for each value before the values are set.
    for (int i = 0; i < values.size(); ++i) params.append({QString(), ParamType::Any, Value()});
    ownCommand_ = std::make_unique<Command>(c, QString(), Command::Kind::Text, sql, params);
    ownCommand_->setParameters(values);
    command_ = ownCommand_.get();
}

Recordset::~Recordset() = default;

void Recordset::fail(long number, const QString& description) const
{
    // Callers go on as if this never returns: the checks built on it have no return of their own
    // after the call.
    command_->connection().raise(number, description, kSource);
}

void Recordset::failCriterion(const CriterionError& e) const
{
    fail(e.unknownField() ? errc::NoSuchItem : errc::BadArgument,
         QStringLiteral("Critère invalide (position %1): %2").arg(e.position()).arg(e.message()));
}

void Recordset::setSource(Command& source, LockType lock, WriteTarget target)
{
    if (open_) fail(errc::ObjectOpen, QStringLiteral("Opération invalide: le recordset est ouvert."));
    ownCommand_.reset();
    command_ = &source;
    lock_ = lock;
    target_ = std::move(target);
}

// The base table is known once execute() has resolved the writer, so the lock type alone does not
// make a recordset writable.
bool Recordset::isWritable() const { return lock_ != LockType::ReadOnly && !writer_.baseTable().isEmpty(); }

void Recordset::requireOpen() const
{
    // The sync() that follows lets methods that begin here use order_, positionOf_ and pos_
    // directly.
    if (!open_) fail(errc::ObjectClosed, QStringLiteral("Opération invalide: le recordset est fermé."));
    sync();
}

void Recordset::requireCurrent() const
{
    requireOpen();
    if (!hasCurrentRow()) fail(errc::NoCurrentRow, QStringLiteral("Aucun enregistrement courant (début ou fin du jeu d'enregistrements, ou enregistrement supprimé)."));
}

// ---- state and life

void Recordset::open()
{
    if (open_) fail(errc::ObjectOpen, QStringLiteral("Opération invalide: le recordset est déjà ouvert."));
    execute(false);
}

void Recordset::requery()
{
    requireOpen();
    finishEdit();
    execute(true);
}

// Shared by open() and requery(). The new rows are read completely before store_ is touched, so a
// failure while reading leaves the recordset as it was.
void Recordset::execute(bool keepIds)
{
    Connection& c = command_->connection();
    c.requireOpen();
    Statement s(c, command_->sql(), command_->name());
    command_->bind(s);
    sqlite3_stmt* h = s.handle();
    if (!h) fail(errc::BadArgument, QStringLiteral("La commande %1 n'a pas d'instruction.").arg(command_->name()));

    std::vector<FieldInfo> fields = statementFields(h);
    // The statement is prepared and bound but not yet stepped: readInParts gives up when any
    // statement of the connection is stepping. A null result means the same statement is now read
    // whole.
    std::shared_ptr<RowStore> store = readInParts(*command_, fields);
    if (!store) {
        // The field list can be moved only here, since readInParts needed it and returned no
        // store.
        store = std::make_shared<RowStore>(std::move(fields));
        const bool hasRow = s.step();
        try {
            store->load(h, hasRow);
        } catch (const RowStore::StepFailed& e) {
            c.raiseEngine(e.code, command_->name());
        }
    }

    std::shared_ptr<RowStore> old = store_;
    std::swap(store_, store);
    try {
        // The writer resolves its target against the new rows. When that throws, the swap is
        // undone, so store_ is back on the former rows before the error goes on.
        writer_.resolve(*command_, target_, *store_);
    } catch (...) {
        std::swap(store_, store);
        throw;
    }
    // Bookmarks are row ids, so rows recognised by the writer's identity keep the ids they had and
    // bookmarks held across a requery still find them. The identity is available only after
    // resolve().
    if (keepIds && old) store_->adoptIds(*old, writer_.identity());

    ResetScope scope(this);
    open_ = true;
    edit_ = Edit::None;
    pending_.clear();
    batch_.clear();
    onDeleted_ = false;
    seenDeletions_ = store_->deletions();
    // Marks the cached sort as stale, because sorted_ holds row numbers of the former store.
    sortedVersion_ = ~0ull;
    pos_ = 0;
    // Filter and sort are kept; one that no longer fits the rows is dropped and reported.
    try {
        // The sort text is parsed again because the keys are column numbers, which may differ in
        // the new result.
        sortKeys_ = parseSort(sortText_);
        rebuildOrder();
    } catch (...) {
        sortText_.clear();
        sortKeys_.clear();
        filterKind_ = FilterKind::None;
        filterText_.clear();
        filter_ = Criterion();
        // With no sort and no filter left, this takes the live rows as they stand. The recordset
        // therefore stays open and usable although the error is rethrown to the caller.
        rebuildOrder();
        emit currentChanged();
        throw;
    }
    emit currentChanged();
}

void Recordset::close()
{
    // Closing twice does nothing. A pending edit and unflushed batch changes are dropped without
    // being written, while the sort and filter stay and are applied again by the next open().
    if (!open_) return;
    ResetScope scope(this);
    open_ = false;
    store_.reset();
    order_.clear();
    positionOf_.clear();
    sorted_.clear();
    pos_ = -1;
    onDeleted_ = false;
    edit_ = Edit::None;
    pending_.clear();
    defaults_.clear();
    batch_.clear();
}

// The clone shows the same store, so values written through one recordset are seen by the other.
// It starts on the first row without the sort, filter, pending edit or batch entries of this one.
std::unique_ptr<Recordset> Recordset::clone()
{
    requireOpen();
    std::unique_ptr<Recordset> c;
    if (ownCommand_) {
        c = std::make_unique<Recordset>(*command_, lock_, target_);
        // The clone gets its own copy of an owned command, otherwise command_ would dangle once
        // this recordset is destroyed. A command owned elsewhere is simply shared.
        c->ownCommand_ = std::make_unique<Command>(*ownCommand_);
        c->command_ = c->ownCommand_.get();
    } else {
        c = std::make_unique<Recordset>(*command_, lock_, target_);
    }
    c->open_ = true;
    c->store_ = store_;
    c->writer_ = writer_;
    c->seenDeletions_ = store_->deletions();
    c->rebuildOrder();
    c->pos_ = 0;
    return c;
}

// ---- order, filter, sort

void Recordset::sync() const
{
    // Called from const readers, so it works only when the store's deletion counter has moved
    // since this order was last brought up to date.
    if (!store_ || seenDeletions_ == store_->deletions()) return;
    // Another recordset sharing the rows deleted some: drop them from this order.
    // When the current row is among them, this recordset is on no row, as after its own
    // delete: the next move goes to the row that followed it, and an edit of it is dropped.
    qsizetype newPos = pos_;
    std::vector<std::uint32_t> kept;
    kept.reserve(order_.size());
    for (size_t i = 0; i < order_.size(); ++i) {
        if (store_->isDeleted(order_[i])) {
            // With five rows, pos_ 3 and the rows at places 1 and 3 deleted, newPos falls to 2 and
            // onDeleted_ is set. The kept rows are those of places 0, 2 and 4, so place 2 now
            // holds the row that followed the current one.
            if (qsizetype(i) < pos_) --newPos;
            else if (qsizetype(i) == pos_ && !onDeleted_) {
                onDeleted_ = true;
                // Only a change belongs to the deleted row. A pending addition has no row yet and
                // goes on.
                if (edit_ == Edit::Change) {
                    edit_ = Edit::None;
                    pending_.clear();
                }
            }
            continue;
        }
        kept.push_back(order_[i]);
    }
    order_.swap(kept);
    std::fill(positionOf_.begin(), positionOf_.end(), NoPos);
    positionOf_.resize(store_->rowCount(), NoPos);
    for (size_t i = 0; i < order_.size(); ++i) positionOf_[order_[i]] = std::uint32_t(i);
    // -1 (before the first row) and the size of the order (after the last) are both valid
    // positions and must survive.
    pos_ = std::clamp<qsizetype>(newPos, -1, qsizetype(order_.size()));
    seenDeletions_ = store_->deletions();
}

// A qualified name is tried as "table.field" first, then by the field name alone, since result
// columns may be named either way. Gives -1 when neither exists.
int Recordset::resolveField(const QString& table, const QString& field) const
{
    if (!table.isEmpty()) {
        const int i = store_->columnIndex(table + QLatin1Char('.') + field);
        if (i >= 0) return i;
    }
    return store_->columnIndex(field);
}

std::vector<Recordset::SortKey> Recordset::parseSort(const QString& text) const
{
    // Empty or blank text gives no keys, which means the order in which the rows were read.
    std::vector<SortKey> keys;
    if (text.trimmed().isEmpty()) return keys;
    QStringList items;
    QString cur;
    int depth = 0;
    for (QChar ch : text) {
        // A comma inside brackets belongs to the name: "[a, b] DESC, c" gives the two items "[a,
        // b] DESC" and " c".
        if (ch == u'[') ++depth;
        else if (ch == u']') depth = std::max(0, depth - 1);
        if (ch == u',' && depth == 0) { items << cur; cur.clear(); }
        else cur += ch;
    }
    // The last item is added even when empty, so a trailing comma, as in "a,", is refused below
    // instead of being ignored.
    items << cur;
    // The direction needs a name before it: "a desc" sorts a downwards, while "DESC" alone does
    // not match and is looked up as a field name.
    static const QRegularExpression dir(QStringLiteral("^(.*\\S)\\s+(ASC|DESC)$"), QRegularExpression::CaseInsensitiveOption);
    for (const QString& raw : items) {
        QString name = raw.trimmed();
        bool desc = false;
        if (auto m = dir.match(name); m.hasMatch()) {
            name = m.captured(1).trimmed();
            desc = m.captured(2).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        }
        if (name.isEmpty()) fail(errc::BadArgument, QStringLiteral("Ordre de tri invalide: « %1 ».").arg(text));
        const int col = store_ ? store_->columnIndex(name) : -1;
        if (col < 0) fail(errc::NoSuchItem, QStringLiteral("Champ de tri inconnu: « %1 ».").arg(name));
        keys.push_back({col, desc});
    }
    return keys;
}

// The sorted rows are reused while the store's version stands, so changing only the filter does
// not sort again. Whoever changes the keys must reset sortedVersion_, as setSort() and execute()
// do.
void Recordset::computeSorted()
{
    if (sortedVersion_ == store_->version()) return;
    sorted_ = sortedRows(*store_, sortKeys_);
    sortedVersion_ = store_->version();
}

// Sorts first and then filters the sorted list, so the result needs no second sort. It leaves pos_
// alone: callers set it, since an old place means nothing in the new order.
void Recordset::rebuildOrder()
{
    std::vector<std::uint32_t> base;
    const std::vector<std::uint32_t>* from = &base;
    if (!sortKeys_.empty()) {
        computeSorted();
        from = &sorted_;
    } else {
        base = liveRows(*store_);
    }
    std::vector<std::uint32_t> out;
    if (filterKind_ == FilterKind::Criterion) {
        BoundCriterion bc;
        try {
            // Bound again at each rebuild, because the criterion holds field names and a requery
            // may have moved their columns. A failure here comes before order_ is replaced, so the
            // former order stands.
            bc = BoundCriterion(filter_, [this](const QString& t, const QString& f) { return resolveField(t, f); });
        } catch (const CriterionError& e) {
            failCriterion(e);
        }
        out = rowsMeeting(*store_, *from, bc);
    } else if (filterKind_ == FilterKind::Bookmarks) {
        out = rowsMarked(*store_, *from, filterRows_);
    } else {
        // The list of live rows is ours to move, but sorted_ must be copied because it is the
        // cache for later rebuilds.
        out = from == &base ? std::move(base) : *from;
    }
    order_.swap(out);
    positionOf_.assign(store_->rowCount(), NoPos);
    for (size_t i = 0; i < order_.size(); ++i) positionOf_[order_[i]] = std::uint32_t(i);
    seenDeletions_ = store_->deletions();
    // The place kept for a deleted row has no meaning in a new order, so callers that still need
    // this flag save it beforehand.
    onDeleted_ = false;
}

void Recordset::setFilter(const QString& criterion)
{
    requireOpen();
    finishEdit();
    // The text is parsed and its fields are looked up before anything changes, so a bad criterion
    // leaves the former filter and rows in place. A blank text removes the filter.
    Criterion parsed;
    if (!criterion.trimmed().isEmpty()) {
        try {
            parsed = Criterion::parse(criterion);
            // Built only to throw on an unknown field; rebuildOrder() binds the criterion it uses.
            BoundCriterion check(parsed, [this](const QString& t, const QString& f) { return resolveField(t, f); });
        } catch (const CriterionError& e) {
            failCriterion(e);
        }
    }
    ResetScope scope(this);
    if (parsed.isEmpty()) {
        filterKind_ = FilterKind::None;
        filterText_.clear();
    } else {
        filterKind_ = FilterKind::Criterion;
        filterText_ = criterion;
    }
    filter_ = std::move(parsed);
    rebuildOrder();
    pos_ = 0;
    emit currentChanged();
}

void Recordset::setFilter(const QList<Bookmark>& rows)
{
    requireOpen();
    finishEdit();
    ResetScope scope(this);
    filterKind_ = FilterKind::Bookmarks;
    filterText_.clear();
    filter_ = Criterion();
    filterRows_ = rows;
    rebuildOrder();
    pos_ = 0;
    emit currentChanged();
}

// A bookmark filter has no text, so it gives nullopt just as no filter does.
std::optional<QString> Recordset::filter() const
{
    if (filterKind_ == FilterKind::Criterion) return filterText_;
    return std::nullopt;
}

void Recordset::setSort(const QString& sort)
{
    requireOpen();
    finishEdit();
    // Parsed before the reset begins, so an invalid sort leaves the order and position unchanged.
    std::vector<SortKey> keys = parseSort(sort);
    // The current row is remembered by its store number, which sorting does not change, unlike its
    // place.
    const std::uint32_t current = hasCurrentRow() ? order_[size_t(pos_)] : NoPos;
    ResetScope scope(this);
    sortText_ = sort.trimmed().isEmpty() ? QString() : sort;
    // The same keys on the same rows give the same order: the one made already serves.
    if (keys != sortKeys_) sortedVersion_ = ~0ull;
    sortKeys_ = std::move(keys);
    rebuildOrder();
    // Follows the current row to its new place; without one, goes to the first row.
    pos_ = current != NoPos && positionOf_[current] != NoPos ? qsizetype(positionOf_[current]) : 0;
    emit currentChanged();
}

// Searches from the start bookmark, or from the current row when it is null, and stands on the
// first match. `skip` rows are passed over first: 0 tests the starting row itself, 1 begins with
// its neighbour. Without a match the position ends past the last row, or before the first when
// searching backwards.
bool Recordset::find(const QString& criterion, int skip, bool forward, Bookmark start)
{
    requireOpen();
    BoundCriterion bc;
    try {
        bc = BoundCriterion(Criterion::parse(criterion), [this](const QString& t, const QString& f) { return resolveField(t, f); });
    } catch (const CriterionError& e) {
        failCriterion(e);
    }
    qsizetype p;
    if (!start.isNull()) {
        const std::uint32_t r = store_->rowOf(start.id());
        if (r == NoPos || store_->isDeleted(r) || positionOf_[r] == NoPos)
            fail(errc::BadArgument, QStringLiteral("Signet de départ invalide."));
        p = positionOf_[r];
    } else {
        // A current row is required only here, so a search from a bookmark also works at either
        // end or after a delete.
        requireCurrent();
        p = pos_;
    }
    // The starting place is taken before this, because finishing an addition makes the new row
    // current.
    finishEdit();
    const qsizetype step = forward ? 1 : -1;
    // Going back from place 4 with a skip of 1 starts at 3. A start outside the order makes the
    // loop end at once, as not found.
    p += step * skip;
    StoreRow row;
    row.store = store_.get();
    for (; p >= 0 && p < qsizetype(order_.size()); p += step) {
        row.row = order_[size_t(p)];
        if (bc.matches(row)) {
            setPosition(p);
            return true;
        }
    }
    setPosition(forward ? qsizetype(order_.size()) : -1);
    return false;
}

// ---- navigation

void Recordset::setPosition(qsizetype pos)
{
    // No range check is made here: callers pass a place from -1 to the size of the order. Clearing
    // onDeleted_ makes that place count as current again, and the signal is sent even when the
    // place is unchanged.
    pos_ = pos;
    onDeleted_ = false;
    emit currentChanged();
}

void Recordset::moveFirst()
{
    requireOpen();
    finishEdit();
    // On an empty order this does not fail; place 0 is then both BOF and EOF.
    setPosition(0);
}

void Recordset::moveLast()
{
    requireOpen();
    finishEdit();
    setPosition(order_.empty() ? 0 : qsizetype(order_.size()) - 1);
}

void Recordset::moveNext()
{
    requireOpen();
    finishEdit();
    if (onDeleted_) return setPosition(pos_);          // the row after the deleted one already stands there
    // Moving from the last row to EOF is allowed; only a further move from there fails.
    if (eof()) fail(errc::NoCurrentRow, QStringLiteral("Fin du jeu d'enregistrements atteinte."));
    setPosition(pos_ + 1);
}

void Recordset::movePrevious()
{
    requireOpen();
    finishEdit();
    // After a delete at place 2, the row once at 3 stands at 2, so the previous row is at 1.
    if (onDeleted_) return setPosition(pos_ - 1);
    if (bof()) fail(errc::NoCurrentRow, QStringLiteral("Début du jeu d'enregistrements atteint."));
    setPosition(pos_ - 1);
}

bool Recordset::bof() const
{
    sync();
    // An empty order is at both ends at once. Just after a delete that leaves rows, neither end is
    // reported, although there is no current row.
    return order_.empty() || (!onDeleted_ && pos_ < 0);
}

bool Recordset::eof() const
{
    sync();
    return order_.empty() || (!onDeleted_ && pos_ >= qsizetype(order_.size()));
}

bool Recordset::hasCurrentRow() const
{
    sync();
    return open_ && !onDeleted_ && pos_ >= 0 && pos_ < qsizetype(order_.size());
}

// Counts the rows the filter lets through; an addition not yet finished is not among them.
int Recordset::recordCount() const
{
    if (!open_) return 0;
    sync();
    return int(order_.size());
}

// Counts from 1. The negative results tell why there is no number: -1 no row, or on a deleted one;
// -2 before the first; -3 after the last.
int Recordset::absolutePosition() const
{
    if (!open_) return -1;
    sync();
    if (onDeleted_ || order_.empty()) return -1;
    if (pos_ < 0) return -2;
    if (pos_ >= qsizetype(order_.size())) return -3;
    return int(pos_) + 1;
}

void Recordset::setAbsolutePosition(int position)
{
    requireOpen();
    // Checked before finishEdit(), so a refused position does not write the pending edit.
    if (position < 1 || position > int(order_.size()))
        fail(errc::BadArgument, QStringLiteral("Position %1 hors des limites.").arg(position));
    finishEdit();
    setPosition(position - 1);
}

// ---- bookmarks

Bookmark Recordset::bookmark() const
{
    requireCurrent();
    // A bookmark holds the row's id and not its place, so it still finds the row after a sort.
    return Bookmark(store_->rowId(currentRow()));
}

bool Recordset::contains(Bookmark b) const
{
    if (!open_) return false;
    sync();
    const std::uint32_t r = store_->rowOf(b.id());
    // A row that exists but is hidden by the filter counts as not contained.
    return r != NoPos && !store_->isDeleted(r) && positionOf_[r] != NoPos;
}

void Recordset::setBookmark(Bookmark b)
{
    requireOpen();
    if (!contains(b)) fail(errc::BadArgument, QStringLiteral("Signet invalide: la ligne n'existe plus ou n'est pas retenue par le filtre."));
    finishEdit();
    setPosition(positionOf_[store_->rowOf(b.id())]);
}

QList<Bookmark> Recordset::bookmarks() const
{
    QList<Bookmark> out;
    if (!open_) return out;
    sync();
    out.reserve(qsizetype(order_.size()));
    for (std::uint32_t r : order_) out.append(Bookmark(store_->rowId(r)));
    return out;
}

// The inverse of bookmarkAt(). Both count from 0 in the shown order, as rowChanged does, while
// absolutePosition() counts from 1.
int Recordset::rowOf(Bookmark b) const
{
    if (!contains(b)) return -1;
    return int(positionOf_[store_->rowOf(b.id())]);
}

Bookmark Recordset::bookmarkAt(int row) const
{
    if (!open_) return {};
    sync();
    if (row < 0 || row >= int(order_.size())) return {};
    return Bookmark(store_->rowId(order_[size_t(row)]));
}

// ---- fields

int Recordset::fieldCount() const { return store_ ? store_->columnCount() : 0; }

int Recordset::fieldIndex(const QString& name) const { return store_ ? store_->columnIndex(name) : -1; }

const FieldInfo& Recordset::fieldInfo(int index) const
{
    requireOpen();
    if (index < 0 || index >= fieldCount()) fail(errc::NoSuchItem, QStringLiteral("Champ %1 inexistant.").arg(index));
    return store_->field(index);
}

Field Recordset::field(int index)
{
    // Called only for its checks: it fails when closed or when the index is out of range.
    fieldInfo(index);
    return Field(*this, index);
}

Field Recordset::field(const QString& name)
{
    requireOpen();
    const int i = fieldIndex(name);
    if (i < 0) fail(errc::NoSuchItem, QStringLiteral("Champ inconnu: « %1 ».").arg(name));
    return Field(*this, i);
}

Value Recordset::value(int index) const
{
    fieldInfo(index);
    // An addition is read without a current row: a field shows the value it was given, or else its
    // default. A change shows its pending value over the stored one.
    if (edit_ == Edit::Add) return pending_[size_t(index)] ? *pending_[size_t(index)] : defaults_[size_t(index)];
    requireCurrent();
    if (edit_ == Edit::Change && pending_[size_t(index)]) return *pending_[size_t(index)];
    return store_->value(currentRow(), index);
}

Value Recordset::value(const QString& name) const
{
    requireOpen();
    const int i = fieldIndex(name);
    if (i < 0) fail(errc::NoSuchItem, QStringLiteral("Champ inconnu: « %1 ».").arg(name));
    return value(i);
}

Value Recordset::originalValue(int index) const
{
    fieldInfo(index);
    // A row being added was never read, so it has no original value.
    if (edit_ == Edit::Add) return {};
    requireCurrent();
    return store_->value(currentRow(), index);
}

Value Recordset::valueAt(int row, int index) const
{
    if (!open_) return {};
    sync();
    // Anything out of range gives an empty Value instead of an error. A pending addition has no
    // place in the order and so cannot be read here.
    if (row < 0 || row >= int(order_.size()) || index < 0 || index >= fieldCount()) return {};
    if (edit_ == Edit::Change && row == pos_ && pending_[size_t(index)]) return *pending_[size_t(index)];
    return store_->value(order_[size_t(row)], index);
}

QList<QList<Value>> Recordset::getRows(const QStringList& fields) const
{
    // Gives one list per shown row, with the values in the order the fields were asked for, or all
    // columns when none are named. These are the stored values, so a pending edit does not appear,
    // and the current row does not move.
    requireOpen();
    std::vector<int> cols;
    if (fields.isEmpty())
        for (int c = 0; c < fieldCount(); ++c) cols.push_back(c);
    for (const QString& f : fields) {
        const int c = fieldIndex(f);
        if (c < 0) fail(errc::NoSuchItem, QStringLiteral("Champ inconnu: « %1 ».").arg(f));
        cols.push_back(c);
    }
    QList<QList<Value>> out;
    out.reserve(qsizetype(order_.size()));
    for (std::uint32_t r : order_) {
        QList<Value> row;
        row.reserve(qsizetype(cols.size()));
        for (int c : cols) row.append(store_->value(r, c));
        out.append(row);
    }
    return out;
}

size_t Recordset::memoryUsage() const
{
    size_t n = sizeof(*this) + (order_.capacity() + positionOf_.capacity() + sorted_.capacity()) * sizeof(std::uint32_t);
    // The shared store is counted in full by each clone, so adding up the figures of several
    // clones counts it more than once.
    if (store_) n += store_->memoryUsage();
    return n;
}

// ---- writes

void Recordset::setValue(int index, const Value& v)
{
    const FieldInfo& f = fieldInfo(index);
    if (!isWritable())
        fail(errc::NotSupported, QStringLiteral("Le jeu d'enregistrements %1 ne permet pas la mise à jour.").arg(command_->name()));
    if (f.baseColumn.isEmpty())
        fail(errc::NotSupported, QStringLiteral("Le champ « %1 » ne peut pas être modifié: il ne vient pas de la table « %2 ».").arg(f.name, writer_.baseTable()));
    // Starting a change needs a current row; an addition already under way does not.
    if (edit_ == Edit::None) requireCurrent();
    // Converted before the edit begins, so a refused value neither opens an edit nor disturbs one.
    const Value conv = writer_.convert(*store_, index, v);
    if (edit_ == Edit::None) {
        edit_ = Edit::Change;
        pending_.assign(size_t(fieldCount()), std::nullopt);
    }
    pending_[size_t(index)] = conv;
    // An addition has no row in view to repaint yet.
    if (edit_ == Edit::Change) emit rowChanged(int(pos_));
}

void Recordset::setValue(const QString& name, const Value& v)
{
    requireOpen();
    const int i = fieldIndex(name);
    if (i < 0) fail(errc::NoSuchItem, QStringLiteral("Champ inconnu: « %1 ».").arg(name));
    setValue(i, v);
}

void Recordset::addNew()
{
    requireOpen();
    if (!isWritable())
        fail(errc::NotSupported, QStringLiteral("Le jeu d'enregistrements %1 ne permet pas l'ajout.").arg(command_->name()));
    // An edit still open is written first. If that fails, the new row is not started and the old
    // edit stays.
    finishEdit();
    defaults_ = writer_.defaults(*store_);   // the new row shows the base table's defaults
    pending_.assign(size_t(fieldCount()), std::nullopt);
    // Nothing enters the store or the database before update(), and pos_ stays put, so
    // cancelUpdate() returns to the same row.
    edit_ = Edit::Add;
}

void Recordset::cancelUpdate()
{
    if (edit_ == Edit::None) return;
    const bool change = edit_ == Edit::Change;
    edit_ = Edit::None;
    pending_.clear();
    defaults_.clear();
    if (change) emit rowChanged(int(pos_));
}

void Recordset::finishEdit()
{
    // This is how moves save implicitly. When update() throws on a refused write, the edit is
    // still pending and the caller's move does not take place.
    if (edit_ != Edit::None) update();
}

std::vector<Value> Recordset::rowValues(size_t row) const
{
    std::vector<Value> v(static_cast<size_t>(fieldCount()));
    for (int c = 0; c < fieldCount(); ++c) v[size_t(c)] = store_->value(row, c);
    return v;
}

// The database is written before the store, so a refusal leaves the shown rows and the pending
// edit intact. In batch mode only the store changes, and batch_ records what updateBatch() must
// write.
void Recordset::update()
{
    requireOpen();
    if (edit_ == Edit::None) return;
    const bool batch = lock_ == LockType::BatchOptimistic;
    if (edit_ == Edit::Add) {
        std::vector<Value> values(static_cast<size_t>(fieldCount()));
        // Lists the columns that were given a value, so that the insert can tell them from those
        // that only show a default.
        std::vector<int> set;
        for (int c = 0; c < fieldCount(); ++c) {
            if (pending_[size_t(c)]) {
                values[size_t(c)] = *pending_[size_t(c)];
                set.push_back(c);
            } else {
                values[size_t(c)] = defaults_[size_t(c)];
            }
        }
        qint64 rowid = 0;
        if (!batch) rowid = writer_.insert(*store_, values, set);
        ResetScope scope(this);
        const size_t r = store_->appendRow();
        for (int c = 0; c < fieldCount(); ++c) store_->setValue(r, c, values[size_t(c)]);
        // In batch mode the entry is keyed by row id, and its set columns wait for the flush.
        if (batch) batch_[store_->rowId(r)] = {BatchEntry::Added, {}, set};
        else {
            // Brings the stored row in line with what the database holds under the new rowid.
            writer_.reread(*store_, r, rowid);
            undoOnRollback(store_->rowId(r), Written::Added);
        }
        // The new row goes at the end whatever the sort and filter say; the next rebuild puts it
        // in its place or hides it.
        order_.push_back(std::uint32_t(r));
        positionOf_.resize(store_->rowCount(), NoPos);
        positionOf_[r] = std::uint32_t(order_.size() - 1);
        edit_ = Edit::None;
        pending_.clear();
        defaults_.clear();
        setPosition(qsizetype(order_.size()) - 1);
        return;
    }
    requireCurrent();
    const size_t row = currentRow();
    std::vector<Value> original = rowValues(row);
    std::vector<Value> values = original;
    std::vector<int> changed;
    for (int c = 0; c < fieldCount(); ++c)
        if (pending_[size_t(c)]) {
            values[size_t(c)] = *pending_[size_t(c)];
            changed.push_back(c);
        }
    if (batch) {
        const std::uint32_t id = store_->rowId(row);
        auto it = batch_.find(id);
        // Only the first change records the original values. A field taken from 5 to 6 and then to
        // 7 keeps 5 as its original, and the flush makes one update from 5 to 7.
        if (it == batch_.end()) batch_[id] = {BatchEntry::Changed, original, {}};
        else if (it->second.kind == BatchEntry::Added) {
            // A row not yet inserted: the flush inserts every column given a value since it was added.
            std::vector<int>& set = it->second.setColumns;
            for (int c : changed)
                if (std::find(set.begin(), set.end(), c) == set.end()) set.push_back(c);
        }
    } else {
        writer_.update(*store_, original, values, changed);
        undoOnRollback(store_->rowId(row), Written::Changed, original);
    }
    // Reached only when the writer accepted the change, or when the batch has recorded it.
    for (int c : changed) store_->setValue(row, c, values[size_t(c)]);
    edit_ = Edit::None;
    pending_.clear();
    emit rowChanged(int(pos_));
}

void Recordset::deleteCurrent()
{
    requireOpen();
    if (!isWritable())
        fail(errc::NotSupported, QStringLiteral("Le jeu d'enregistrements %1 ne permet pas la suppression.").arg(command_->name()));
    // A pending edit is dropped, not written, since its row is about to go. An addition under way
    // is dropped too, and the delete then applies to the current row.
    cancelUpdate();
    requireCurrent();
    const size_t row = currentRow();
    const std::uint32_t id = store_->rowId(row);
    if (lock_ == LockType::BatchOptimistic) {
        auto it = batch_.find(id);
        // A row untouched so far is recorded with its values. One added in this batch loses its
        // entry, as the database never had it. One changed earlier becomes a delete but keeps its
        // original values, which are those the database still holds.
        if (it == batch_.end()) batch_[id] = {BatchEntry::Deleted, rowValues(row), {}};
        else if (it->second.kind == BatchEntry::Added) batch_.erase(it);
        else it->second.kind = BatchEntry::Deleted;
    } else {
        // Taken before the delete, because both the writer and a later rollback need the values.
        std::vector<Value> before = rowValues(row);
        writer_.remove(*store_, before);
        undoOnRollback(id, Written::Deleted, std::move(before));
    }
    ResetScope scope(this);
    store_->markDeleted(row, true);
    order_.erase(order_.begin() + pos_);
    positionOf_[row] = NoPos;
    // The rows after the deleted one move up by one, so only places from pos_ onwards are
    // renumbered. pos_ itself now names the row that followed.
    for (size_t i = size_t(pos_); i < order_.size(); ++i) positionOf_[order_[i]] = std::uint32_t(i);
    // This delete is already taken out of the order, so sync() must not treat it as another
    // recordset's.
    seenDeletions_ = store_->deletions();
    onDeleted_ = true;
    // Lets showRolledBack() make this row current again if the delete is undone.
    deletedId_ = id;
    emit currentChanged();
}

void Recordset::updateBatch()
{
    requireOpen();
    finishEdit();
    if (batch_.empty()) return;
    // One transaction covers the whole batch. If a write throws, batch_ has not been cleared yet
    // and still holds its entries.
    Transaction t(command_->connection());
    std::vector<std::pair<size_t, qint64>> inserted;
    for (const auto& [id, e] : batch_) {
        const size_t row = store_->rowOf(id);
        switch (e.kind) {
        case BatchEntry::Added: inserted.push_back({row, writer_.insert(*store_, rowValues(row), e.setColumns)}); break;
        case BatchEntry::Changed: {
            const std::vector<Value> now = rowValues(row);
            std::vector<int> changed;
            // Compared with the values first read, so a field changed and then set back is left
            // out, and a row with no difference writes nothing.
            for (int c = 0; c < fieldCount(); ++c)
                if (!(now[size_t(c)] == e.original[size_t(c)])) changed.push_back(c);
            if (!changed.empty()) writer_.update(*store_, e.original, now, changed);
            break;
        }
        case BatchEntry::Deleted: writer_.remove(*store_, e.original); break;
        }
    }
    t.commit();
    // Registered after the commit: when an outer transaction is still open, its rollback would
    // undo these writes too. Without one, undoOnRollback() returns at once.
    for (const auto& [id, e] : batch_) {
        switch (e.kind) {
        case BatchEntry::Added: undoOnRollback(id, Written::Added); break;
        case BatchEntry::Changed: undoOnRollback(id, Written::Changed, e.original); break;
        case BatchEntry::Deleted: undoOnRollback(id, Written::Deleted, e.original); break;
        }
    }
    batch_.clear();
    // Done after the commit, with the rowids noted during the inserts.
    for (const auto& [row, rowid] : inserted) writer_.reread(*store_, row, rowid);
    // Nothing more changes here; opening and leaving the scope tells the models to read the rows
    // again.
    ResetScope scope(this);
}

// The undo keeps the rows alive, and reaches this recordset only while it exists and still shows them.
void Recordset::undoOnRollback(std::uint32_t id, Written what, std::vector<Value> before)
{
    Connection& c = command_->connection();
    // Outside a transaction the write is already final, so there is nothing to undo.
    if (c.transactionDepth() == 0) return;
    c.onRollback([self = QPointer<Recordset>(this), store = store_, id, what, before = std::move(before)] {
        const std::uint32_t r = store->rowOf(id);
        if (r == RowStore::NoRow) return;
        // `before` is empty for an insert, so its values stay and the row is only marked deleted.
        // For a change or a delete, the former values come back.
        for (size_t col = 0; col < before.size(); ++col) store->setValue(r, int(col), before[col]);
        if (what == Written::Added && !store->isDeleted(r)) store->markDeleted(r, true);
        if (what == Written::Deleted && store->isDeleted(r)) store->markDeleted(r, false);
        if (self && self->store_ == store) self->showRolledBack(id, what);
    });
}

// After an undo of a write of row `id`: the order shows the rows again as they are,
// and the current row stays current. A row restored from this recordset's own delete
// becomes current again; a row whose insert was undone leaves it on no row.
void Recordset::showRolledBack(std::uint32_t id, Written what)
{
    // 0 stands for no current row. hasCurrentRow() runs sync(), which may find that the undo has
    // just marked the current row deleted.
    std::uint32_t current = hasCurrentRow() ? store_->rowId(currentRow()) : 0;
    // Must be read after that sync(), which may set it, and before rebuildOrder(), which clears
    // it.
    const bool wasOnDeleted = onDeleted_;
    if (what == Written::Deleted && !current && onDeleted_ && deletedId_ == id) current = id;
    const qsizetype oldPos = pos_;
    ResetScope scope(this);
    if (edit_ == Edit::Change && current == id && what == Written::Added) {
        edit_ = Edit::None;
        pending_.clear();
    }
    rebuildOrder();
    const std::uint32_t r = current ? store_->rowOf(current) : RowStore::NoRow;
    if (r != RowStore::NoRow && positionOf_[r] != NoPos) {
        pos_ = positionOf_[r];
    } else {
        // The current row is gone (or there was none): on no row, before the row that followed.
        pos_ = std::clamp<qsizetype>(oldPos, 0, qsizetype(order_.size()));
        // At plain BOF or EOF the flag stays false, so only the loss of a row, now or earlier,
        // leaves the position on a deleted one.
        onDeleted_ = current != 0 || wasOnDeleted;
    }
    emit currentChanged();
}

void Recordset::cancelBatch()
{
    requireOpen();
    // The pending edit goes first: it was never part of the batch and would otherwise outlive the
    // rows it was made on.
    cancelUpdate();
    if (batch_.empty()) return;
    ResetScope scope(this);
    for (const auto& [id, e] : batch_) {
        const size_t row = store_->rowOf(id);
        if (e.kind == BatchEntry::Added) {
            // An added row has no earlier state to return to, so it is hidden by marking it
            // deleted.
            store_->markDeleted(row, true);
            continue;
        }
        // A row changed and then deleted still holds the values from before its first change, so
        // both steps are undone together.
        for (int c = 0; c < fieldCount(); ++c) store_->setValue(row, c, e.original[size_t(c)]);
        if (e.kind == BatchEntry::Deleted) store_->markDeleted(row, false);
    }
    batch_.clear();
    // Restored rows come back at the place the sort gives them, and added ones disappear.
    rebuildOrder();
    pos_ = 0;
    emit currentChanged();
}

// ---- Field

const FieldInfo& Field::info() const { return rs_->fieldInfo(index_); }
// A Field keeps only a column index, so one held across a move gives the value of the new current
// row.
Value Field::value() const { return rs_->value(index_); }
Value Field::originalValue() const { return rs_->originalValue(index_); }
void Field::setValue(const Value& v) { rs_->setValue(index_, v); }

} // namespace db
