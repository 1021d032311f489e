#pragma once
// GridSplit: one pane of a DataGrid (Splits). Pane 0 is the grid itself; the
// others are made by DataGrid::addSplit (GridPanes). A pane shows the grid's columns with
// its own visibility, width (twips) and display order, and its own pattern
// styles; the rows, current row and selection are the grid's.

#include "platform/grid/GridStyle.h"

#include <QList>
#include <map>

class QHeaderView;
class QTableView;

namespace grid {

class DataGrid;
class GridColumn;
class GridDelegate;

class GridSplit {
public:
    int index() const;
    QTableView& view() const { return *view_; }

    bool isColumnVisible(int col) const;
    void setColumnVisible(int col, bool visible);
    int columnWidth(int col) const;                   // twips
    void setColumnWidth(int col, int twips);
    int columnOrder(int col) const;                   // display position
    void setColumnOrder(int col, int position);

    // Cells of that column in this pane showing exactly `pattern` take the named style.
    void addPatternCellStyle(int col, const QString& styleName, int condition, const QString& pattern);
    void clearPatternCellStyles(int col);
    QList<PatternStyle> patternStyles(int col) const;

private:
    friend class DataGrid;
    friend class GridDelegate;
    friend class GridPanes;
    GridSplit(DataGrid& grid, QTableView& view);
    QHeaderView& header() const;
    const QList<PatternStyle>* patternsOf(const GridColumn& c) const;   // nullptr when none
    void forget(const GridColumn* c) { patterns_.erase(c); }

    DataGrid& grid_;
    QTableView* view_;
    GridDelegate* delegate_;
    std::map<const GridColumn*, QList<PatternStyle>> patterns_;
};

} // namespace grid
