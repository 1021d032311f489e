/*
 * Works out a cell's look by laying named styles over the row's style, then letting the cell
 * handler edit the result. Names are looked up without creating them, so a column or pattern
 * naming an unknown style is skipped.
 */
#include "platform/grid/GridStyles.h"

#include "platform/grid/GridColumn.h"

namespace grid {

GridStyles::GridStyles()
{
    for (const char* name : {"Tri1A", "Tri1B", "Tri2A", "Tri2B", "Tri3A", "Tri3B", "Tri4A", "Tri4B", "Occasionnels",
                             "RouteCourse"})
        style(QString::fromLatin1(name));
}

GridStyle& GridStyles::style(const QString& name)
{
    auto it = styles_.find(name);
    // Map nodes don't move, so a reference handed out earlier stays valid when more styles are
    // added.
    if (it == styles_.end()) it = styles_.emplace(name, GridStyle{name, {}, {}, false}).first;
    return it->second;
}

const GridStyle* GridStyles::find(const QString& name) const
{
    const auto it = styles_.find(name);
    return it == styles_.end() ? nullptr : &it->second;
}

GridStyle GridStyles::rowStyle(db::Bookmark row) const
{
    GridStyle r;
    if (!rowHandler_) return r;
    try {
        rowHandler_(row, r);
    } catch (...) {   // a failing handler must not end the paint: the row keeps its normal style
        // Drops whatever the handler had set before it threw.
        r = GridStyle();
    }
    return r;
}

GridStyle GridStyles::cellStyle(const Cell& cell, const GridStyle& rowStyle) const
{
    GridStyle s = rowStyle;
    const GridColumn& c = cell.column;
    if (!c.columnStyle().isEmpty())
        if (const GridStyle* named = find(c.columnStyle())) s = s.over(*named);
    // Every matching pattern applies, later ones on top: one giving red text and a next one giving
    // only a blue background leave red on blue.
    if (cell.patterns)
        for (const PatternStyle& p : *cell.patterns)
            if (p.matches(cell.text, cell.state))
                if (const GridStyle* named = find(p.style)) s = s.over(*named);
    if (c.cellStyleRequests() && cellHandler_) {
        // The handler edits a copy, so a throw halfway leaves s untouched.
        GridStyle asked = s;
        try {
            cellHandler_(cell.state, cell.split, cell.row, c.index(), asked);
            s = asked;
        } catch (...) {   // a failing handler must not end the paint: the cell keeps its normal style
        }
    }
    return s;
}

} // namespace grid
