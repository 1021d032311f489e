#pragma once
// The order and the filters of a recordset's rows, on the shared RowStore:
// all live rows sorted by column keys, and the rows of an order that meet a
// criterion or are among a list of bookmarks. Rows are the store's indexes.

#include "platform/db/Bookmark.h"
#include "platform/db/Criterion.h"

#include <QList>
#include <cstdint>
#include <vector>

namespace db {

class RowStore;

struct SortColumn {
    int column;
    bool descending;
    bool operator==(const SortColumn&) const = default;
};

// One store row as a criterion reads it.
struct StoreRow : BoundCriterion::Row {
    const RowStore* store;
    size_t row;
    CellRef cell(int c) const override;
};

// The rows not deleted, in the store's order.
std::vector<std::uint32_t> liveRows(const RowStore& store);
// The live rows in the order of `keys`: Nulls first, then numbers, then texts by
// their collation keys (case ignored); stable, so equal keys keep the store's order.
std::vector<std::uint32_t> sortedRows(const RowStore& store, const std::vector<SortColumn>& keys);
// The rows of `from` that meet `criterion`, in its order.
std::vector<std::uint32_t> rowsMeeting(const RowStore& store, const std::vector<std::uint32_t>& from,
                                       const BoundCriterion& criterion);
// The rows of `from` whose bookmark is in `marks`, in `from`'s order.
std::vector<std::uint32_t> rowsMarked(const RowStore& store, const std::vector<std::uint32_t>& from,
                                      const QList<Bookmark>& marks);

} // namespace db
