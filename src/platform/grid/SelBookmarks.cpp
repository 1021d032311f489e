/*
 * Keeps selected rows in a list for their order and a set for quick lookup, both changed together
 * before the grid is told.
 */
#include "platform/grid/SelBookmarks.h"

#include "platform/grid/DataGrid.h"

namespace grid {

bool SelBookmarks::addQuiet(db::Bookmark b)
{
    if (b.isNull() || set_.contains(b)) return false;
    items_.append(b);
    set_.insert(b);
    return true;
}

bool SelBookmarks::removeQuiet(db::Bookmark b)
{
    if (!set_.remove(b)) return false;
    items_.removeOne(b);
    return true;
}

void SelBookmarks::add(db::Bookmark b)
{
    if (addQuiet(b)) grid_.showSelected(b, true);
}

void SelBookmarks::remove(int i)
{
    // Copied first, since removeQuiet takes the entry out of the list.
    const db::Bookmark b = items_.at(i);
    removeQuiet(b);
    grid_.showSelected(b, false);
}

void SelBookmarks::clear()
{
    items_.clear();
    set_.clear();
    grid_.showSelection();
}

} // namespace grid
