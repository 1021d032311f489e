/*
 * Keeps the ordered list of key columns and merges it with the unheaded keys for display. The list
 * holds pointers to the grid's columns without owning them, so a removed column has to be
 * forgotten here. Changes to the list or the unheaded keys end in an update of the grouping area,
 * which reads boxes() when it paints.
 */
#include "platform/grid/GroupColumns.h"

#include "platform/grid/DataGrid.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/GroupingArea.h"

#include <QStringList>

#include <algorithm>

#include <stdexcept>

namespace grid {

GridColumn& GroupColumns::item(int i) const
{
    if (i < 0 || i >= count()) throw std::out_of_range("no such key column");
    return *items_[i];
}

int GroupColumns::indexOf(const GridColumn& c) const { return int(items_.indexOf(const_cast<GridColumn*>(&c))); }

void GroupColumns::add(GridColumn& c)
{
    if (indexOf(c) >= 0) return;
    items_.append(&c);
    grid_.area_->update();
}

void GroupColumns::add(int colIndex) { add(grid_.column(colIndex)); }

void GroupColumns::add(const QString& field)
{
    GridColumn* c = grid_.columnByField(field);
    if (!c) throw std::out_of_range("no grid column shows that field");
    add(*c);
}

void GroupColumns::insert(int position, GridColumn& c)
{
    QList<GridColumn*> next = items_;
    // The position counts places after the column has been taken out: with A, B, C, inserting A at
    // 1 gives B, A, C.
    next.removeOne(&c);
    next.insert(qBound(0, position, int(next.size())), &c);
    set(next);
}

void GroupColumns::remove(int i)
{
    item(i);   // range check
    items_.removeAt(i);
    grid_.area_->update();
}

void GroupColumns::clear()
{
    unheaded_.clear();
    set({});
}

void GroupColumns::setUnheaded(const QList<UnheadedKey>& keys)
{
    unheaded_ = keys;
    // boxes() relies on ascending ranks; equal ranks keep the order they were given in.
    std::stable_sort(unheaded_.begin(), unheaded_.end(),
                     [](const UnheadedKey& a, const UnheadedKey& b) { return a.rank < b.rank; });
    grid_.area_->update();
}

QList<KeyBox> GroupColumns::boxes() const
{
    QList<KeyBox> out;
    for (GridColumn* c : items_) out.append({c->caption(), c});
    // Inserting from the lowest rank up means later inserts don't shift earlier ones. Keys A, B
    // with X at rank 0 and Y at rank 2 give X, A, then Y, B. A rank past the end goes last.
    for (const UnheadedKey& k : unheaded_)
        out.insert(qBound(0, k.rank, int(out.size())), {k.caption, nullptr});
    return out;
}

QString GroupColumns::sortText() const
{
    QStringList keys;
    for (const GridColumn* c : items_)
        if (c->isVisible()) keys << u'[' + c->dataField() + u']';
    return keys.join(QStringLiteral(", "));
}

void GroupColumns::set(const QList<GridColumn*>& items)
{
    items_ = items;
    grid_.area_->update();
}

void GroupColumns::forget(const GridColumn* c)
{
    items_.removeOne(const_cast<GridColumn*>(c));
    grid_.area_->update();
}

} // namespace grid
