#pragma once
// GridPanes: the panes of a DataGrid (Splits) and how they share its width.
// Pane 0 is the grid itself; add() puts another pane (GridPane) on the right.
// Panes share the rows, the current row and the selection, and scroll together;
// each has its own column visibility, width and order and its own pattern styles
// (GridSplit). The panes after 0 divide the room right of the row selectors
// evenly with pane 0, which keeps its own headers and horizontal scroll bar.
// Internal to the grid: the windows reach the panes through DataGrid::split.

#include "platform/grid/GridSplit.h"

#include <memory>
#include <vector>

class QTableView;

namespace grid {

class DataGrid;

class GridPanes {
public:
    explicit GridPanes(DataGrid& grid);            // pane 0 only
    GridPanes(const GridPanes&) = delete;
    GridPanes& operator=(const GridPanes&) = delete;

    int count() const { return int(panes_.size()); }
    GridSplit& at(int index) const;                // std::out_of_range when out of range
    int indexOf(const QTableView& view) const;     // -1 when not one of the panes
    GridSplit& add();                              // showing every column
    void remove(int index);                        // any pane but 0 (std::out_of_range)
    void layout();                                 // after the grid laid out pane 0

private:
    DataGrid& grid_;
    std::vector<std::unique_ptr<GridSplit>> panes_;
};

} // namespace grid
