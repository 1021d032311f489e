#pragma once
// GridStyle: a look for grid cells, a text colour, a background colour and
// bold. A DataGrid keeps its named styles (style(name)); a style handler
// receives a copy of the cell's style and may replace it with a named one
// (`style = grid.style("Tri1B")`) or change its members. An invalid colour
// means "the grid's own colour", so an unset style changes nothing.
//
// A pattern style (DataGrid::Split::addPatternCellStyle) gives a named style to
// the cells of one column in one pane whose shown text is exactly the pattern
// (letter case kept): "0" styles a cell showing 0 and not one showing 10.

#include <QColor>
#include <QString>

namespace grid {

struct GridStyle {
    QString name;          // empty for a cell's own style
    QColor foreColor;      // invalid: the grid's text colour
    QColor backColor;      // invalid: the grid's background
    bool bold = false;

    // A copy of this style with other's colours and bold laid over where other sets them.
    GridStyle over(const GridStyle& other) const;
};

// The cell states a style handler is told (CellStyleRequest's state), summed:
// the current cell is CurrentCell + CurrentRow. Only plain cells take colours:
// the others keep the grid's own highlight (bold still shows).
enum CellState { Plain = 0, CurrentCell = 1, SelectedRow = 2, CurrentRow = 4 };

struct PatternStyle {
    QString style;         // a named style of the grid
    int condition = -1;    // -1: whatever the cell's state; else one CellState
    QString pattern;       // the whole shown text
    bool matches(const QString& text, int state) const
    {
        return (condition == -1 || condition == state) && text == pattern;
    }
};

} // namespace grid
