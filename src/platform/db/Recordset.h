#pragma once
// Recordset: a static, client-side snapshot of a command's rows, as every
// window uses it: rows are read at open and requery and do not follow later
// writes; navigation, find, filter, sort and bookmarks work on those rows.
// Clones share the rows and bookmarks, each with its own position, filter and sort.
//
// Positions: BOF before the first row, EOF after the last (both on an empty
// set); absolutePosition() is 1-based within the filtered and sorted rows, and
// negative without a current row (-1 on a deleted row, -2 BOF, -3 EOF).
//
// Writes (lock Optimistic or BatchOptimistic) go to one base table (WriteTarget,
// written by RowWriter.h): an update or delete whose row changed or vanished
// since it was read fails (-2147217864), never silently. Batch mode
// keeps the edits in the rows until updateBatch() writes them in one transaction.
// Moving, filtering or sorting with an edit pending saves it first. When a
// transaction around a write rolls back, the rows it wrote show again what the
// database holds, and the position stays on the same row.
//
// Errors are added to the connection's error list and thrown (DbError.h).

#include "platform/db/Bookmark.h"
#include "platform/db/Criterion.h"
#include "platform/db/Field.h"
#include "platform/db/RowOrder.h"
#include "platform/db/RowWriter.h"
#include "platform/db/Value.h"

#include <QObject>
#include <QList>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace db {

class Command;
class Connection;
class RowStore;

enum class LockType { ReadOnly, Optimistic, BatchOptimistic };

class Recordset : public QObject {
    Q_OBJECT
public:
    // A recordset over a catalogue command (not owned; it must outlive the recordset).
    Recordset(Command& source, LockType lock = LockType::ReadOnly, WriteTarget target = {});
    // A recordset over a statement with values bound in order.
    Recordset(Connection& c, const QString& sql, const QList<Value>& values = {}, LockType lock = LockType::ReadOnly,
              WriteTarget target = {});
    ~Recordset() override;

    // Changes what the next open reads (3705 while open).
    void setSource(Command& source, LockType lock, WriteTarget target = {});
    Command& source() const { return *command_; }
    LockType lockType() const { return lock_; }
    bool isWritable() const;         // lock allows writes and a base table is known

    // ---- state and life
    bool isOpen() const { return open_; }
    void open();                     // runs the command with its current parameter values; 3705 when open
    void requery();                  // runs it again, keeping filter and sort; first row current; 3704 when closed
    void close();                    // pending edits are dropped; closing a closed recordset does nothing
    std::unique_ptr<Recordset> clone();   // same rows and bookmarks, own position, no filter or sort

    // ---- navigation
    void moveFirst();
    void moveLast();
    void moveNext();                 // 3021 at EOF
    void movePrevious();             // 3021 at BOF
    bool bof() const;
    bool eof() const;
    bool hasCurrentRow() const;      // neither BOF nor EOF nor on a deleted row
    int recordCount() const;         // rows that pass the filter
    int absolutePosition() const;    // 1-based; negative without a current row
    void setAbsolutePosition(int position);   // 3001 out of range

    // ---- bookmarks
    Bookmark bookmark() const;       // of the current row; 3021 without one
    void setBookmark(Bookmark b);    // makes that row current; 3001 when it is gone or filtered out (position unchanged)
    bool contains(Bookmark b) const; // the row is among the filtered rows
    QList<Bookmark> bookmarks() const;   // of all filtered rows, in order

    // ---- fields
    int fieldCount() const;
    int fieldIndex(const QString& name) const;   // case ignored, accents exact, "Table.Name" accepted; -1 when none
    const FieldInfo& fieldInfo(int index) const;
    Field field(int index);          // 3265 when out of range
    Field field(const QString& name);   // 3265 when unknown
    Value value(int index) const;    // of the current row, with its pending edit; 3021 without a row
    Value value(const QString& name) const;
    Value originalValue(int index) const;   // as read
    // Assigns a field of the current row (or of the row being added), converted to the field's type:
    // 3251 when the recordset or the column is not writable, 3421 when the value does not convert,
    // -2147217887 when a text is longer than its column allows.
    void setValue(int index, const Value& v);
    void setValue(const QString& name, const Value& v);
    // The values of chosen fields (all when empty) for all filtered rows, in order; the position does not move.
    QList<QList<Value>> getRows(const QStringList& fields = {}) const;
    Value valueAt(int row, int index) const;   // 0-based row among the filtered rows, for models
    Bookmark bookmarkAt(int row) const;
    int rowOf(Bookmark b) const;     // its 0-based row among the filtered rows, -1 when not there

    // ---- find, filter, sort
    // Finds the next row meeting `criterion` (Criterion.h): from the current row (or from `start`)
    // after skipping `skip` rows, forward or backward, among the filtered rows. Not found: EOF
    // (forward) or BOF (backward). 3021 without a current row and no start; 3001 on a bad criterion.
    bool find(const QString& criterion, int skip = 0, bool forward = true, Bookmark start = {});
    // Keeps only the rows meeting `criterion`; "" removes the filter. The first row becomes current.
    void setFilter(const QString& criterion);
    void setFilter(const QList<Bookmark>& rows);   // keeps only these rows (in the rows' order)
    void clearFilter() { setFilter(QString()); }
    std::optional<QString> filter() const;   // the criterion text; nullopt with no filter (or a bookmark list)
    bool isFiltered() const { return filterKind_ != FilterKind::None; }
    // "[A], B DESC, C ASC": text without regard to case, Nulls first, stable; "" restores the read order.
    // Unknown field: 3265; malformed text: 3001. The current row stays current.
    void setSort(const QString& sort);
    QString sort() const { return sortText_; }

    // ---- writes
    void addNew();                   // starts a new row, with the base table's defaults
    void update();                   // saves the pending edit (batch: keeps it in the rows); a counter key is read back
    void cancelUpdate();             // drops the pending edit
    void deleteCurrent();            // deletes the current row (batch: locally); then no current row until a move
    bool isEditing() const { return edit_ != Edit::None; }
    bool isAdding() const { return edit_ == Edit::Add; }
    void updateBatch();              // writes every local change in one transaction; on failure nothing is written
    void cancelBatch();              // restores the rows as read
    int pendingBatchCount() const { return int(batch_.size()); }

    size_t memoryUsage() const;      // bytes held by the rows and this recordset's order

    // ---- views
    int viewCount() const { return views_; }   // the models (grids, combos) bound to it now (RecordsetModel)

signals:
    void aboutToReset();             // rows, order or fields are about to change (models begin a reset)
    void reset();                    // they changed (models end the reset)
    void currentChanged();           // another row became current
    void rowChanged(int row);        // a filtered row's values changed

private:
    friend class RecordsetModel;   // counts itself in views_
    enum class Edit { None, Change, Add };
    enum class FilterKind { None, Criterion, Bookmarks };
    using SortKey = SortColumn;
    struct BatchEntry {
        enum Kind { Added, Changed, Deleted } kind;
        std::vector<Value> original;   // Changed, Deleted: the row as read
        std::vector<int> setColumns;   // Added: the columns given a value
    };
    class ResetScope;

    void init();
    void requireOpen() const;
    void requireCurrent() const;
    [[noreturn]] void fail(long number, const QString& description) const;
    [[noreturn]] void failCriterion(const CriterionError& e) const;
    void execute(bool keepIds);
    void sync() const;
    void rebuildOrder();
    void computeSorted();
    void setPosition(qsizetype pos);
    size_t currentRow() const { return order_[size_t(pos_)]; }
    int resolveField(const QString& table, const QString& field) const;
    std::vector<SortKey> parseSort(const QString& text) const;
    void finishEdit();
    std::vector<Value> rowValues(size_t row) const;
    // What a write inside a transaction did to the rows, undone if that transaction rolls back.
    enum class Written { Changed, Added, Deleted };
    void undoOnRollback(std::uint32_t id, Written what, std::vector<Value> before = {});
    void showRolledBack(std::uint32_t id, Written what);

    Command* command_ = nullptr;
    std::unique_ptr<Command> ownCommand_;
    LockType lock_ = LockType::ReadOnly;
    WriteTarget target_;

    bool open_ = false;
    std::shared_ptr<RowStore> store_;
    mutable std::vector<std::uint32_t> order_;     // store rows that pass the filter, in order
    mutable std::vector<std::uint32_t> positionOf_;   // store row → place in order_
    std::vector<std::uint32_t> sorted_;    // all live rows in sort order (cache)
    std::uint64_t sortedVersion_ = ~0ull;
    mutable std::uint64_t seenDeletions_ = 0;
    mutable qsizetype pos_ = -1;
    mutable bool onDeleted_ = false;
    std::uint32_t deletedId_ = 0;          // the row this recordset deleted last

    FilterKind filterKind_ = FilterKind::None;
    QString filterText_;
    Criterion filter_;
    QList<Bookmark> filterRows_;
    QString sortText_;
    std::vector<SortKey> sortKeys_;

    RowWriter writer_;                     // the write target, resolved at open

    mutable Edit edit_ = Edit::None;              // mutable: sync() drops the edit of a row a clone deleted
    mutable std::vector<std::optional<Value>> pending_;   // assigned values of the edit
    std::vector<Value> defaults_;                 // the new row's defaults while adding
    std::map<std::uint32_t, BatchEntry> batch_;   // by row id
    int views_ = 0;
};

} // namespace db
