#pragma once
// SelBookmarks: the selected rows of a DataGrid as an ordered list of
// bookmarks, in the order they were selected (Qt's own selection has no such
// order). Adding a bookmark already in the list does nothing, so code that
// re-adds rows never takes one twice. Changes show in the grid at once, and
// the operator's selecting (Ctrl+click, Shift+click, record selectors) lands here.

#include "platform/db/Bookmark.h"

#include <QList>
#include <QSet>

namespace grid {

class DataGrid;

class SelBookmarks {
public:
    int count() const { return int(items_.size()); }
    db::Bookmark item(int i) const { return items_.at(i); }   // 0-based, in selection order
    bool contains(db::Bookmark b) const { return set_.contains(b); }
    const QList<db::Bookmark>& items() const { return items_; }

    void add(db::Bookmark b);        // at the end; ignored when null or already there
    void remove(int i);
    void clear();

private:
    friend class DataGrid;
    explicit SelBookmarks(DataGrid& grid) : grid_(grid) {}
    // The grid's own changes (operator selection, rows gone), which do not go back to the view.
    bool addQuiet(db::Bookmark b);
    bool removeQuiet(db::Bookmark b);

    DataGrid& grid_;
    QList<db::Bookmark> items_;
    QSet<db::Bookmark> set_;
};

} // namespace grid
