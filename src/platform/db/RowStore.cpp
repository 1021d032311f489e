/*
 * Holds a query result as compact cells, each a one-byte tag and a 64-bit payload, in chunks of
 * ChunkRows rows; texts lie apart in the blocks of pool_, and a text cell's payload says where. A
 * load runs from readRows through readCell to addText. Separately loaded parts can be joined by
 * appendRows, and finishLoad then numbers the rows and gives back spare room. After a requery,
 * adoptIds hands the ids of an older store to the rows with the same identity, so an id can
 * outlive its row's position.
 */
#include "platform/db/RowStore.h"

#include "platform/db/Collation.h"
#include "platform/db/Connection.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <sqlite3.h>
#include <unordered_map>

namespace db {

namespace {

// Copies the bits unchanged so that a double fits the integer payload; doubleOf reverses it
// exactly.
std::uint64_t bitsOf(double d)
{
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

double doubleOf(std::uint64_t u)
{
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

} // namespace

std::vector<FieldInfo> statementFields(sqlite3_stmt* s)
{
    std::vector<FieldInfo> fields(size_t(sqlite3_column_count(s)));
    // SQLite gives a null pointer for the declared type, table and origin of a column that is an
    // expression; those become empty strings.
    auto text = [](const char* p) { return p ? QString::fromUtf8(p) : QString(); };
    for (int i = 0; i < int(fields.size()); ++i) {
        FieldInfo& f = fields[size_t(i)];
        f.name = text(sqlite3_column_name(s, i));
        f.declaredType = text(sqlite3_column_decltype(s, i));
        f.type = typeFromDeclared(f.declaredType, &f.maxLength);
        f.originTable = text(sqlite3_column_table_name(s, i));
        f.originColumn = text(sqlite3_column_origin_name(s, i));
    }
    return fields;
}

RowStore::RowStore(std::vector<FieldInfo> fields) : fields_(std::move(fields)), cols_(fields_.size())
{
    idToRow_.push_back(NoRow);   // id 0 is "no row"
    for (int i = 0; i < int(fields_.size()); ++i) {
        const QString key = collation::foldCase(fields_[size_t(i)].name);
        // When two fields have the same folded name, the first keeps the entry, so a lookup by
        // name finds the leftmost one.
        if (!byName_.contains(key)) byName_.insert(key, i);
    }
}

int RowStore::columnIndex(const QString& name) const
{
    QString n = name.trimmed();
    if (n.size() >= 2 && n.front() == u'[' && n.back() == u']') n = n.mid(1, n.size() - 2);
    // The whole name is tried before it is split, so a field whose own name contains a dot is
    // found as it stands. Otherwise the part after the last dot decides: Orders.[Id] is looked up
    // as Id.
    if (auto it = byName_.constFind(collation::foldCase(n)); it != byName_.constEnd()) return *it;
    const qsizetype dot = n.lastIndexOf(u'.');
    if (dot > 0) {
        QString last = n.mid(dot + 1);
        if (last.size() >= 2 && last.front() == u'[' && last.back() == u']') last = last.mid(1, last.size() - 2);
        if (auto it = byName_.constFind(collation::foldCase(last)); it != byName_.constEnd()) return *it;
    }
    return -1;
}

CellRef RowStore::cell(size_t r, int c) const
{
    CellRef out;
    const std::uint64_t p = payloadAt(r, c);
    switch (Tag(tagAt(r, c))) {
    case TNull: break;
    case TLong: out.type = Value::Type::Long; out.i = qint64(p); break;
    case TBool: out.type = Value::Type::Boolean; out.i = qint64(p); break;
    case TDouble: out.type = Value::Type::Double; out.d = doubleOf(p); break;
    case TCurrency: out.type = Value::Type::Currency; out.d = doubleOf(p); break;
    case TDate: out.type = Value::Type::Date; out.i = qint64(p); break;
    case TDateTime: out.type = Value::Type::Date; out.i = qint64(p); out.withTime = true; break;
    case TTime: out.type = Value::Type::Time; out.i = qint64(p); break;
    case TText:
        out.type = Value::Type::Text;
    {
        // A text payload has the block index from bit 40 up, the offset in the next 20 bits and
        // the length in the low 20. A text of 5 bytes at offset 300 of block 2 is (2 << 40) | (300
        // << 20) | 5. The length WholeBlock means the text is the entire block. The view points
        // into the block, so it can dangle once that block grows.
        const std::vector<char>& block = pool_[size_t(p >> 40)];
        const size_t len = size_t(p & WholeBlock);
        out.text = len == WholeBlock ? std::string_view(block.data(), block.size())
                                     : std::string_view(block.data() + ((p >> 20) & 0xFFFFFu), len);
        break;
    }
    }
    return out;
}

std::uint64_t RowStore::addText(const char* p, size_t n)
{
    if (n >= BlockSize / 4) {   // a long text: a block of its own
        pool_.emplace_back(p, p + n);
        return (std::uint64_t(pool_.size() - 1) << 40) | WholeBlock;
    }
    // A text never spans two blocks, so one view can cover it. Since longer texts were handled
    // above, a block closed here leaves less than a quarter of BlockSize unused.
    if (openBlock_ == NoBlock || pool_[openBlock_].size() + n > BlockSize) {
        pool_.emplace_back();
        openBlock_ = pool_.size() - 1;
    }
    std::vector<char>& block = pool_[openBlock_];
    if (block.size() + n > block.capacity())   // grows by doubling, never past the block size
        block.reserve(std::min(BlockSize, std::max({block.capacity() * 2, block.size() + n, size_t(256)})));
    const std::uint64_t off = block.size();
    block.insert(block.end(), p, p + n);   // copied once, not cleared first
    return (std::uint64_t(openBlock_) << 40) | (off << 20) | std::uint64_t(n);
}

void RowStore::addRowCells()
{
    // A new chunk starts whenever the row count is a multiple of ChunkRows; the mask works only if
    // ChunkRows is a power of two. Reserving the whole chunk at once means that adding its rows
    // never moves its cells.
    if ((rowId_.size() & (ChunkRows - 1)) == 0) {
        tags_.emplace_back().reserve(ChunkRows * cols_);
        payloads_.emplace_back().reserve(ChunkRows * cols_);
    }
    // The new row starts with Null cells, id 0 and no flags. It has no usable id until appendRow
    // or finishLoad gives it one.
    tags_.back().resize(tags_.back().size() + cols_, TNull);
    payloads_.back().resize(payloads_.back().size() + cols_, 0);
    rowId_.push_back(0);
    flags_.push_back(0);
}

void RowStore::putValue(size_t r, int c, const Value& v)
{
    switch (v.type()) {
    case Value::Type::Null: put(r, c, TNull, 0); break;
    case Value::Type::Long: put(r, c, TLong, std::uint64_t(v.toLong())); break;
    case Value::Type::Boolean: put(r, c, TBool, std::uint64_t(v.storedInteger())); break;
    case Value::Type::Double: put(r, c, TDouble, bitsOf(v.toDouble())); break;
    case Value::Type::Currency: put(r, c, TCurrency, bitsOf(v.toDouble())); break;
    // The time part is recorded in the tag, as the seconds alone can't tell a plain date from one
    // with a time of midnight.
    case Value::Type::Date: put(r, c, v.hasTimePart() ? TDateTime : TDate, std::uint64_t(v.seconds())); break;
    case Value::Type::Time: put(r, c, TTime, std::uint64_t(v.seconds())); break;
    case Value::Type::Text: {
        const QByteArray u = v.toText().toUtf8();
        putText(r, c, u.constData(), size_t(u.size()));
        break;
    }
    }
}

void RowStore::setValue(size_t r, int c, const Value& v)
{
    putValue(r, c, v);
    ++version_;
}

namespace {

// storedCell's rule, inlined into the load's loop.
inline CellRef readStored(Value::Type kind, sqlite3_value* v)
{
    CellRef out;
    // The stored value's own type decides first, and kind only refines it: an integer 5 becomes
    // Currency 5.0 in a Currency column, but stays Long 5 in a Date column.
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: break;
    case SQLITE_INTEGER: {
        const sqlite3_int64 i = sqlite3_value_int64(v);
        switch (kind) {
        case Value::Type::Boolean: out.type = Value::Type::Boolean; out.i = i; break;
        case Value::Type::Currency: out.type = Value::Type::Currency; out.d = double(i); break;
        case Value::Type::Double: out.type = Value::Type::Double; out.d = double(i); break;
        default: out.type = Value::Type::Long; out.i = i; break;
        }
        break;
    }
    case SQLITE_FLOAT:
        out.type = kind == Value::Type::Currency ? Value::Type::Currency : Value::Type::Double;
        out.d = sqlite3_value_double(v);
        break;
    default: {
        // The text must be asked for before its byte count, because the text call may convert the
        // value and so change its length.
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const size_t n = size_t(sqlite3_value_bytes(v));
        // The length test spares other texts the parse. A field of kind Null is tried as well, so
        // it can still yield dates and times. What parseStored rejects falls through and is kept
        // as text.
        if ((kind == Value::Type::Date || kind == Value::Type::Time || kind == Value::Type::Null)
            && (n == 8 || n == 10 || n == 19)) {
            if (std::optional<Value> d = datetime::parseStored(std::string_view(p, n))) {
                out.type = d->type();
                out.i = d->seconds();
                out.withTime = n == 19;
                break;
            }
        }
        out.type = Value::Type::Text;
        // Keeps the view off a null pointer, which SQLite can return for an empty blob.
        out.text = std::string_view(p ? p : "", n);
        break;
    }
    }
    return out;
}

} // namespace

CellRef storedCell(Value::Type kind, sqlite3_value* v) { return readStored(kind, v); }

// The cell is written in place: loading a result reads each value once, with no copy between.
void RowStore::readCell(std::uint8_t& tag, std::uint64_t& payload, Value::Type kind, sqlite3_value* v)
{
    const CellRef c = readStored(kind, v);
    switch (c.type) {
    case Value::Type::Null: tag = TNull; payload = 0; break;
    case Value::Type::Long: tag = TLong; payload = std::uint64_t(c.i); break;
    case Value::Type::Boolean: tag = TBool; payload = std::uint64_t(c.i); break;
    case Value::Type::Double: tag = TDouble; payload = bitsOf(c.d); break;
    case Value::Type::Currency: tag = TCurrency; payload = bitsOf(c.d); break;
    case Value::Type::Date: tag = c.withTime ? TDateTime : TDate; payload = std::uint64_t(c.i); break;
    case Value::Type::Time: tag = TTime; payload = std::uint64_t(c.i); break;
    // SQLite's buffer is good only until the statement moves on, so the text is copied into the
    // pool here.
    case Value::Type::Text: tag = TText; payload = addText(c.text.data(), c.text.size()); break;
    }
}

void RowStore::setFromStatement(size_t r, int c, sqlite3_stmt* s, int sc)
{
    ++version_;
    readCell(tagAt(r, c), payloadAt(r, c), fields_[size_t(c)].type, sqlite3_column_value(s, sc));
}

void RowStore::assignId(size_t r, std::uint32_t id)
{
    rowId_[r] = id;
    // Ids skipped by the growth read as NoRow: with a size of 3, id 5 grows the table to 6 and
    // leaves ids 3 and 4 without a row.
    if (idToRow_.size() <= id) idToRow_.resize(size_t(id) + 1, NoRow);
    idToRow_[id] = std::uint32_t(r);
}

size_t RowStore::appendRow()
{
    const size_t r = rowId_.size();
    addRowCells();
    assignId(r, nextId_++);
    ++version_;
    return r;
}

void RowStore::readRows(sqlite3_stmt* s, bool hasRow)
{
    const int n = int(cols_);
    std::vector<Value::Type> kinds;
    for (const FieldInfo& f : fields_) kinds.push_back(f.type);
    // The statement must already stand on its first row when hasRow is true, because each turn
    // stores the current row before it steps. Rows stored before a StepFailed stay in the store.
    // No ids are assigned here; that is left to finishLoad.
    while (hasRow) {
        const size_t r = rowId_.size();
        addRowCells();
        // Taken only after addRowCells, which creates the cells. A chunk holds whole rows, so one
        // row's cells lie side by side and a pointer to the first reaches them all.
        std::uint8_t* tags = n ? &tagAt(r, 0) : nullptr;
        std::uint64_t* payloads = n ? &payloadAt(r, 0) : nullptr;
        for (int c = 0; c < n; ++c) readCell(tags[c], payloads[c], kinds[size_t(c)], sqlite3_column_value(s, c));
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) throw StepFailed(rc);
    }
}

void RowStore::appendRows(RowStore&& part)
{
    if (part.cols_ != cols_) throw std::logic_error("RowStore::appendRows: other fields");
    // The part's text blocks come after ours: its text cells name them by their new place.
    const std::uint64_t blockShift = std::uint64_t(pool_.size()) << 40;
    if (openBlock_ != NoBlock) pool_[openBlock_].shrink_to_fit();
    if (part.openBlock_ != NoBlock) {
        part.pool_[part.openBlock_].shrink_to_fit();
        // Must be computed before the part's blocks are added, while pool_.size() is still our own
        // count: with 3 blocks here, the part's open block 1 becomes block 4. Texts added later go
        // there.
        openBlock_ = pool_.size() + part.openBlock_;
    }
    for (std::vector<char>& block : part.pool_) pool_.push_back(std::move(block));
    // Only cells are carried over. The appended rows start with id 0 and no flags, whatever they
    // had in the part, so finishLoad has to follow.
    for (size_t pr = 0; pr < part.rowId_.size(); ++pr) {
        const size_t r = rowId_.size();
        addRowCells();
        std::uint8_t* tags = cols_ ? &tagAt(r, 0) : nullptr;
        std::uint64_t* payloads = cols_ ? &payloadAt(r, 0) : nullptr;
        for (size_t c = 0; c < cols_; ++c) {
            tags[c] = part.tagAt(pr, int(c));
            // Adding the shift changes only the block index: with 3 blocks here before the join, a
            // text in the part's block 1 now names block 4, at the same offset and length.
            payloads[c] = part.payloadAt(pr, int(c)) + (tags[c] == TText ? blockShift : 0);
        }
    }
    // The part's text cells would name blocks that have been moved away, so it is left as an empty
    // store with the same fields.
    part = RowStore(part.fields_);
}

void RowStore::finishLoad()
{
    ++version_;
    // Ids follow the positions and replace any given before. Three rows get ids 1, 2 and 3,
    // idToRow_ holds NoRow, 0, 1, 2, and nextId_ becomes 4.
    for (size_t r = 0; r < rowId_.size(); ++r) rowId_[r] = std::uint32_t(r + 1);
    idToRow_.resize(rowId_.size() + 1);
    idToRow_[0] = NoRow;
    for (size_t r = 0; r < rowId_.size(); ++r) idToRow_[r + 1] = std::uint32_t(r);
    nextId_ = std::uint32_t(rowId_.size() + 1);
    // Only the last chunk and the open block have room left over.
    if (!tags_.empty()) {
        tags_.back().shrink_to_fit();
        payloads_.back().shrink_to_fit();
    }
    if (openBlock_ != NoBlock) pool_[openBlock_].shrink_to_fit();
    rowId_.shrink_to_fit();
    flags_.shrink_to_fit();
}

std::uint64_t RowStore::identityHash(size_t r, const std::vector<int>& cols) const
{
    std::uint64_t h = 1469598103934665603ull;
    for (int c : cols) {
        const std::uint8_t t = tagAt(r, c);
        h = (h ^ t) * 1099511628211ull;
        // A text is hashed by its characters, since its payload is only a place in this store's
        // pool and differs between stores. Equal hashes don't prove equal rows, so adoptIds
        // confirms each candidate with sameIdentity.
        const std::uint64_t v = t == TText ? std::hash<std::string_view>()(cell(r, c).text) : payloadAt(r, c);
        h = (h ^ v) * 1099511628211ull;
    }
    return h;
}

bool RowStore::sameIdentity(size_t r, const RowStore& o, size_t orow, const std::vector<int>& cols) const
{
    for (int c : cols) {
        const std::uint8_t t = tagAt(r, c);
        // Tags must agree before payloads are compared, so a Long 1 and a Double 1.0 are different
        // identities. Doubles are compared by their bits.
        if (t != o.tagAt(orow, c)) return false;
        if (t == TText ? cell(r, c).text != o.cell(orow, c).text : payloadAt(r, c) != o.payloadAt(orow, c)) return false;
    }
    return true;
}

void RowStore::adoptIds(const RowStore& old, const std::vector<int>& identity)
{
    // With another number of columns nothing is matched, and the rows keep the ids they already
    // have.
    if (old.cols_ != cols_) return;
    std::vector<bool> taken(old.rowCount(), false);
    // Starts above the ids of both stores, so a new row never receives an id the old store gave
    // out, not even that of a deleted row.
    std::uint32_t next = std::max(old.nextId_, nextId_);
    idToRow_.assign(1, NoRow);
    // A requery mostly reads the same rows in the same order: while it does, each row
    // takes the id of the row read at its place (the first unclaimed one of its identity);
    // from the first row that differs, the rows are looked up by identity.
    size_t same = 0;
    while (same < rowCount() && same < old.rowCount() && !old.isDeleted(same)
           && sameIdentity(same, old, same, identity)) {
        taken[same] = true;
        assignId(same, old.rowId_[same]);
        ++same;
    }
    std::vector<size_t> fresh;
    if (same < rowCount()) {
        std::unordered_multimap<std::uint64_t, std::uint32_t> byHash;   // hash → old row not taken yet
        byHash.reserve(old.rowCount() - same);
        for (size_t r = same; r < old.rowCount(); ++r)
            if (!old.isDeleted(r)) byHash.emplace(old.identityHash(r, identity), std::uint32_t(r));
        for (size_t r = same; r < rowCount(); ++r) {
            auto range = byHash.equal_range(identityHash(r, identity));
            std::uint32_t best = NoRow;
            // Rows that share a hash come in no set order, so the lowest index is picked.
            // Duplicates are thus paired in order: if old rows 4 and 7 are identical, the first
            // matching new row takes 4 and the second takes 7.
            for (auto it = range.first; it != range.second; ++it)   // the first unclaimed row with the same identity
                if (!taken[it->second] && sameIdentity(r, old, it->second, identity) && it->second < best) best = it->second;
            if (best != NoRow) {
                taken[best] = true;
                assignId(r, old.rowId_[best]);
            } else {
                fresh.push_back(r);
            }
        }
    }
    // Say old rows A, B, C have ids 1, 2, 3 and the requery reads A, X, C. A keeps 1, C is found
    // by its hash and keeps 3, X gets 4, and nextId_ becomes 5. Id 2 then maps to no row.
    for (size_t r : fresh) assignId(r, next++);
    nextId_ = next;
}

void RowStore::markDeleted(size_t r, bool deleted)
{
    // The row is only flagged: its cells and id stay, so no other row changes its index and
    // passing false brings it back. deletions_ goes up in both cases, so it counts changes of the
    // flag, not deleted rows.
    if (deleted) flags_[r] |= Deleted;
    else flags_[r] &= std::uint8_t(~Deleted);
    ++deletions_;
    ++version_;
}

size_t RowStore::memoryUsage() const
{
    // Sums capacities rather than sizes, as reserved room is memory held too. sizeof doesn't
    // evaluate tags_[0], so empty vectors are no problem.
    size_t n = sizeof(*this) + tags_.capacity() * sizeof(tags_[0]) + payloads_.capacity() * sizeof(payloads_[0])
        + pool_.capacity() * sizeof(pool_[0]);
    for (const auto& t : tags_) n += t.capacity();
    for (const auto& p : payloads_) n += p.capacity() * sizeof(std::uint64_t);
    for (const auto& b : pool_) n += b.capacity();
    return n + rowId_.capacity() * sizeof(std::uint32_t) + idToRow_.capacity() * sizeof(std::uint32_t) + flags_.capacity()
        + fields_.capacity() * sizeof(FieldInfo);
}

} // namespace db
