#pragma once
// RowStore: the rows a recordset read, shared by its clones. Compact: one tag
// byte and one 8-byte payload per cell, texts in a UTF-8 pool, a row id per
// row (the bookmark) and an id → row index. Internal to the recordset layer.
//
// Cells are kept in chunks of a fixed number of rows and texts in blocks of a
// fixed size, so reading a large result never copies what it already holds:
// the memory at its peak stays close to the memory once read.

#include "platform/db/Field.h"
#include "platform/db/Value.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3_stmt;
struct sqlite3_value;

namespace db {

// The columns of a prepared statement: names, declared types and where they come from.
std::vector<FieldInfo> statementFields(sqlite3_stmt* s);

// A value the engine holds, converted by its column's declared type `kind` as a
// recordset reads it; what does not convert is kept as SQLite holds it, so
// nothing read is ever altered. A text is a view of the engine's bytes, good
// until the statement steps on.
CellRef storedCell(Value::Type kind, sqlite3_value* v);

class RowStore {
public:
    // A step of the statement being loaded failed; `code` is the engine's result code.
    struct StepFailed : std::runtime_error {
        explicit StepFailed(int c) : std::runtime_error("sqlite3_step failed"), code(c) {}
        int code;
    };

    static constexpr std::uint32_t NoRow = 0xFFFFFFFFu;

    explicit RowStore(std::vector<FieldInfo> fields);

    int columnCount() const { return int(fields_.size()); }
    const FieldInfo& field(int c) const { return fields_[size_t(c)]; }
    std::vector<FieldInfo>& fields() { return fields_; }
    const std::vector<FieldInfo>& fields() const { return fields_; }
    int columnIndex(const QString& name) const;           // case ignored, accents exact; "T.x" also finds "x"; -1 none

    size_t rowCount() const { return rowId_.size(); }     // deleted rows included
    bool isDeleted(size_t r) const { return flags_[r] & Deleted; }
    std::uint32_t rowId(size_t r) const { return rowId_[r]; }
    std::uint32_t rowOf(std::uint32_t id) const { return id < idToRow_.size() ? idToRow_[id] : NoRow; }

    CellRef cell(size_t r, int c) const;
    Value value(size_t r, int c) const { return cell(r, c).toValue(); }
    void setValue(size_t r, int c, const Value& v);
    void setFromStatement(size_t r, int c, sqlite3_stmt* s, int sc);   // a column of a statement row, converted

    // Reads every row of a stepped-once statement (`hasRow`: the first step gave a row); StepFailed on an engine error.
    void load(sqlite3_stmt* s, bool hasRow) { readRows(s, hasRow); finishLoad(); }
    // A load in pieces: the rows of each statement or store in turn, then finishLoad() once.
    void readRows(sqlite3_stmt* s, bool hasRow);
    void appendRows(RowStore&& part);                     // the rows a store of the same fields read, moved after these
    void finishLoad();                                    // gives the rows read their ids
    // Gives the rows the ids of the same rows in `old` (same values in the identity columns).
    void adoptIds(const RowStore& old, const std::vector<int>& identity);
    size_t appendRow();                                   // a new row of Nulls with a fresh id
    void markDeleted(size_t r, bool deleted);

    std::uint64_t version() const { return version_; }    // changes with every write to the rows
    std::uint64_t deletions() const { return deletions_; }
    size_t memoryUsage() const;

private:
    enum Tag : std::uint8_t { TNull, TLong, TDouble, TCurrency, TBool, TDate, TDateTime, TTime, TText };
    enum Flag : std::uint8_t { Deleted = 1 };

    static constexpr size_t ChunkShift = 12;                 // 4096 rows per chunk
    static constexpr size_t ChunkRows = size_t(1) << ChunkShift;
    static constexpr size_t BlockSize = size_t(1) << 20;    // texts of a block: 20-bit offsets and lengths
    static constexpr std::uint64_t WholeBlock = 0xFFFFFu;   // the length of a text alone in its block

    std::uint8_t& tagAt(size_t r, int c) { return tags_[r >> ChunkShift][(r & (ChunkRows - 1)) * cols_ + size_t(c)]; }
    std::uint8_t tagAt(size_t r, int c) const { return tags_[r >> ChunkShift][(r & (ChunkRows - 1)) * cols_ + size_t(c)]; }
    std::uint64_t& payloadAt(size_t r, int c) { return payloads_[r >> ChunkShift][(r & (ChunkRows - 1)) * cols_ + size_t(c)]; }
    std::uint64_t payloadAt(size_t r, int c) const { return payloads_[r >> ChunkShift][(r & (ChunkRows - 1)) * cols_ + size_t(c)]; }
    void put(size_t r, int c, Tag t, std::uint64_t payload) { tagAt(r, c) = t; payloadAt(r, c) = payload; }
    void addRowCells();              // the cells of one more row, Null
    std::uint64_t addText(const char* p, size_t n);       // into the pool; the cell's payload
    void putText(size_t r, int c, const char* p, size_t n) { put(r, c, TText, addText(p, n)); }
    // A value read from the engine into one cell (storedCell).
    void readCell(std::uint8_t& tag, std::uint64_t& payload, Value::Type kind, sqlite3_value* v);
    void putValue(size_t r, int c, const Value& v);
    void assignId(size_t r, std::uint32_t id);
    std::uint64_t identityHash(size_t r, const std::vector<int>& cols) const;
    bool sameIdentity(size_t r, const RowStore& o, size_t orow, const std::vector<int>& cols) const;

    std::vector<FieldInfo> fields_;
    QHash<QString, int> byName_;
    size_t cols_;
    std::vector<std::vector<std::uint8_t>> tags_;       // by chunk: ChunkRows × cols_ tags
    std::vector<std::vector<std::uint64_t>> payloads_;  // by chunk: numbers, or a text's block, offset and length
    std::vector<std::vector<char>> pool_;               // text blocks (exact capacities); a long text has one of its own
    static constexpr size_t NoBlock = ~size_t(0);
    size_t openBlock_ = NoBlock;                        // the block short texts go to (never a long text's own)
    std::vector<std::uint32_t> rowId_;
    std::vector<std::uint32_t> idToRow_;
    std::vector<std::uint8_t> flags_;
    std::uint32_t nextId_ = 1;
    std::uint64_t version_ = 0;
    std::uint64_t deletions_ = 0;
};

} // namespace db
