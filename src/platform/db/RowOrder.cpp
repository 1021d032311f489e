// Sorting and filtering a RowStore's rows for the recordsets over it.

#include "platform/db/RowOrder.h"

#include "platform/db/Collation.h"
#include "platform/db/RowStore.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace db {

// Looks the cell up on each call, so one StoreRow can serve many rows by changing its row member;
// the store must outlive it.
CellRef StoreRow::cell(int c) const { return store->cell(row, c); }

std::vector<std::uint32_t> liveRows(const RowStore& store)
{
    std::vector<std::uint32_t> live;
    live.reserve(store.rowCount());
    for (size_t r = 0; r < store.rowCount(); ++r)
        if (!store.isDeleted(r)) live.push_back(std::uint32_t(r));
    return live;
}

// Sorts all live rows by the keys, on keys read once per row: a class
// (Null, number, text) and a number. A text's number is its rank among the
// column's distinct texts, ranked once per sort by their collation keys, so
// comparing two rows never folds a text. Stable.
std::vector<std::uint32_t> sortedRows(const RowStore& store, const std::vector<SortColumn>& sortKeys)
{
    // The arrays below are indexed by position in live, not by store row. The last loop turns the
    // sorted positions back into store rows.
    const std::vector<std::uint32_t> live = liveRows(store);
    const size_t n = live.size();

    struct KeyData {
        bool desc = false;
        bool asDouble = false;
        std::vector<std::uint8_t> cls;   // 0 Null, 1 number, 2 text
        std::vector<std::int64_t> num;   // integers, double bits when asDouble, a text's rank
    };
    std::vector<KeyData> keys(sortKeys.size());
    for (size_t k = 0; k < sortKeys.size(); ++k) {
        KeyData& kd = keys[k];
        kd.desc = sortKeys[k].descending;
        const int col = sortKeys[k].column;
        kd.cls.resize(n);
        kd.num.resize(n);
        // This pass must finish before any number is stored: one Double or Currency anywhere makes
        // the whole column compare as doubles. In a column holding 2 and 2.5, the 2 is stored as
        // the bits of 2.0; otherwise an integer would be compared with a double's bit pattern.
        for (size_t i = 0; i < n; ++i) {
            const CellRef c = store.cell(live[i], col);
            if (c.type == Value::Type::Double || c.type == Value::Type::Currency) kd.asDouble = true;
        }
        // The views point into the store's own text, so the store must not change while the sort
        // runs.
        std::unordered_map<std::string_view, std::uint32_t> distinct;   // text → its index among the distinct texts
        std::vector<std::string_view> texts;
        for (size_t i = 0; i < n; ++i) {
            const CellRef c = store.cell(live[i], col);
            switch (c.type) {
            case Value::Type::Null: kd.cls[i] = 0; break;
            case Value::Type::Text: {
                kd.cls[i] = 2;
                auto [it, added] = distinct.try_emplace(c.text, std::uint32_t(texts.size()));
                if (added) texts.push_back(c.text);
                // Holds the text's index in texts for now; the loop that ends this key's turn
                // replaces it with the rank.
                kd.num[i] = it->second;
                break;
            }
            default: {
                kd.cls[i] = 1;
                if (kd.asDouble) {
                    double d = (c.type == Value::Type::Double || c.type == Value::Type::Currency) ? c.d : double(c.i);
                    // Any nonzero integer counts as 1, so a true stored as -1 sorts equal to one
                    // stored as 1. The integer branch below does the same.
                    if (c.type == Value::Type::Boolean) d = c.i ? 1 : 0;
                    std::memcpy(&kd.num[i], &d, sizeof d);
                } else {
                    kd.num[i] = c.type == Value::Type::Boolean ? (c.i ? 1 : 0) : c.i;
                }
                break;
            }
            }
        }
        if (texts.empty()) continue;
        // Each distinct text's key, computed once; equal keys share a rank.
        std::string pool;
        // Offsets rather than views, because pool can move its memory while keys are still being
        // appended.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> ref(texts.size());   // offset, length into pool
        for (size_t t = 0; t < texts.size(); ++t) {
            const size_t off = pool.size();
            collation::appendSortKey(texts[t], pool);
            ref[t] = {std::uint32_t(off), std::uint32_t(pool.size() - off)};
        }
        auto keyOf = [&](std::uint32_t t) { return std::string_view(pool.data() + ref[t].first, ref[t].second); };
        std::vector<std::uint32_t> byKey(texts.size());
        for (size_t t = 0; t < texts.size(); ++t) byKey[t] = std::uint32_t(t);
        std::sort(byKey.begin(), byKey.end(), [&](std::uint32_t a, std::uint32_t b) { return keyOf(a) < keyOf(b); });
        // With case ignored, the distinct texts b, A, a, B (indexes 0 to 3) sort as A and a, then
        // b and B. The first pair gets rank 0 and the second rank 1, so rank becomes 1, 0, 0, 1.
        std::vector<std::int64_t> rank(texts.size());
        std::int64_t r = 0;
        for (size_t p = 0; p < byKey.size(); ++p) {
            if (p > 0 && keyOf(byKey[p]) != keyOf(byKey[p - 1])) ++r;
            rank[byKey[p]] = r;
        }
        for (size_t i = 0; i < n; ++i)
            if (kd.cls[i] == 2) kd.num[i] = rank[size_t(kd.num[i])];
    }
    std::vector<std::uint32_t> idx(n);
    for (size_t i = 0; i < n; ++i) idx[i] = std::uint32_t(i);
    // The positions start in store order, so rows equal on every key keep that order. A later key
    // is read only when all earlier ones tie.
    std::stable_sort(idx.begin(), idx.end(), [&](std::uint32_t a, std::uint32_t b) {
        for (const KeyData& kd : keys) {
            int r = 0;
            const std::uint8_t ca = kd.cls[a], cb = kd.cls[b];
            if (ca != cb) r = ca < cb ? -1 : 1;
            else if (ca == 1 && kd.asDouble) {
                double x, y;
                std::memcpy(&x, &kd.num[a], sizeof x);
                std::memcpy(&y, &kd.num[b], sizeof y);
                r = x < y ? -1 : (y < x ? 1 : 0);
            } else if (ca != 0) {
                r = kd.num[a] < kd.num[b] ? -1 : (kd.num[b] < kd.num[a] ? 1 : 0);
            }
            // Descending reverses the whole comparison, the class included, so texts come first
            // and Nulls last.
            if (r != 0) return kd.desc ? r > 0 : r < 0;
        }
        return false;
    });
    std::vector<std::uint32_t> sorted(n);
    for (size_t i = 0; i < n; ++i) sorted[i] = live[idx[i]];
    return sorted;
}

std::vector<std::uint32_t> rowsMeeting(const RowStore& store, const std::vector<std::uint32_t>& from,
                                       const BoundCriterion& criterion)
{
    std::vector<std::uint32_t> out;
    StoreRow row;
    row.store = &store;
    // Only a starting capacity; the vector grows when more than a quarter of the rows match.
    out.reserve(from.size() / 4);
    for (std::uint32_t r : from) {
        row.row = r;
        if (criterion.matches(row)) out.push_back(r);
    }
    return out;
}

std::vector<std::uint32_t> rowsMarked(const RowStore& store, const std::vector<std::uint32_t>& from,
                                      const QList<Bookmark>& marks)
{
    std::vector<std::uint32_t> out;
    // Bookmarks carry row ids, not store indexes, hence the lookup through rowId. Repeated marks
    // collapse in the set, and a mark whose row is not in from adds nothing.
    std::unordered_set<std::uint32_t> ids;
    for (Bookmark b : marks) ids.insert(b.id());
    for (std::uint32_t r : from)
        if (ids.count(store.rowId(r))) out.push_back(r);
    return out;
}

} // namespace db
