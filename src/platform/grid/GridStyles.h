#pragma once
// GridStyles: a DataGrid's named styles and its two style requests, and the
// working out of the style a plain cell is painted with. It reads no widget:
// the grid gathers a cell's column, pattern styles and text and asks here.
//
// The styles Tri1A..Tri4B (the sort bands), Occasionnels and RouteCourse are
// made with the grid; style(name) adds others. A change of a style shows at the
// grid's next repaint. A cell's style is laid up from the bottom:
//  1. the row style handler's (asked once per painted row);
//  2. its column's ColumnStyle (not its header's);
//  3. the pane's pattern styles of the column whose whole shown text is the
//     pattern, in the order they were added;
//  4. for a column with CellStyleRequests, the cell style handler, which may
//     change or replace what 1–3 gave.
// A handler that throws leaves that cell (or row) with its style as it was
// before the handler, so the paint goes on. Only plain cells take styles: the
// current row, the current cell and the selected rows keep the grid's highlight.

#include "platform/db/Bookmark.h"
#include "platform/grid/GridStyle.h"

#include <QList>
#include <QString>
#include <functional>
#include <map>

namespace grid {

class GridColumn;

class GridStyles {
public:
    // cell: (state, split, bookmark, column index, the cell's style to change or replace)
    using CellStyleHandler = std::function<void(int, int, db::Bookmark, int, GridStyle&)>;
    using RowStyleHandler = std::function<void(db::Bookmark, GridStyle&)>;

    GridStyles();

    GridStyle& style(const QString& name);          // the named style; added (unset) when missing
    // One handler each; an empty function removes it.
    void setCellStyleRequest(CellStyleHandler h) { cellHandler_ = std::move(h); }
    void setRowStyleRequest(RowStyleHandler h) { rowHandler_ = std::move(h); }

    // What a cell's style is made of, as the grid gathers it.
    struct Cell {
        const GridColumn& column;
        const QList<PatternStyle>* patterns;        // the pane's for that column; nullptr when none
        QString text;                               // the shown text; read only with patterns
        int state;                                  // CellState sum
        int split;
        db::Bookmark row;
    };
    GridStyle rowStyle(db::Bookmark row) const;     // the row handler's; unset without one
    GridStyle cellStyle(const Cell& cell, const GridStyle& rowStyle) const;   // steps 2 to 4 over the row's

private:
    const GridStyle* find(const QString& name) const;   // nullptr when there is no such style

    std::map<QString, GridStyle> styles_;
    CellStyleHandler cellHandler_;
    RowStyleHandler rowHandler_;
};

} // namespace grid
