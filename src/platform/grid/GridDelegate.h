#pragma once
// Paints the cells of one pane of a DataGrid: the grid's highlight for the
// current row, current cell and selected rows; for plain cells the style the
// grid works out (row style, column style, pattern styles, cell request); a
// merged value as blank. Row styles are asked once per row per paint.
// Internal to the grid.

#include "platform/grid/GridStyle.h"

#include <QHash>
#include <QStyledItemDelegate>

class QTableView;

namespace grid {

class DataGrid;
class GridSplit;

class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(DataGrid& grid, GridSplit& split, QTableView& view);
    void beginPaint() { rowStyles_.clear(); }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    DataGrid& grid_;
    GridSplit& split_;
    QTableView& view_;
    mutable QHash<int, GridStyle> rowStyles_;   // of the rows painted so far in this paint
};

} // namespace grid
