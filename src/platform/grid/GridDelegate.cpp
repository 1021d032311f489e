/*
 * Draws a cell by adjusting a copy of its style option and handing that to the widget's style. The
 * row styles are kept between cells, so the pane must call beginPaint() before each paint, or rows
 * would keep the look of an earlier one.
 */
#include "platform/grid/GridDelegate.h"

#include "platform/grid/DataGrid.h"

#include <QApplication>
#include <QPainter>
#include <QTableView>

namespace grid {

GridDelegate::GridDelegate(DataGrid& grid, GridSplit& split, QTableView& view)
    : QStyledItemDelegate(&view), grid_(grid), split_(split), view_(view)
{
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const int row = index.row();
    int state = Plain;
    if (opt.state & QStyle::State_Selected) state |= SelectedRow;
    if (row == grid_.currentRowIndex()) state |= CurrentRow;
    if (index == view_.currentIndex()) state |= CurrentCell;

    auto cached = rowStyles_.find(row);
    if (cached == rowStyles_.end()) cached = rowStyles_.insert(row, grid_.rowStyle(row));
    const GridStyle s = grid_.styleOf(split_.index(), row, index.column(), state, *cached);

    // The topmost visible row keeps its text, so a merged value stays readable when its first row
    // is scrolled away.
    if (grid_.isMergedWithAbove(row, index.column()) && row != view_.rowAt(0)) opt.text.clear();
    if (state != Plain) {
        opt.state |= QStyle::State_Selected;   // the whole current row is highlighted too
    } else {
        if (s.backColor.isValid()) opt.backgroundBrush = s.backColor;
        if (s.foreColor.isValid()) opt.palette.setColor(QPalette::Text, s.foreColor);
    }
    // Bold is applied to highlighted cells too, unlike the style's colours.
    if (s.bold) opt.font.setBold(true);
    const QWidget* w = opt.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
}

} // namespace grid
