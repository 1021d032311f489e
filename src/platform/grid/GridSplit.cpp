/*
 * Applies per-pane column settings directly to the pane's table view and keeps the pattern styles
 * beside it. Each column number goes through the grid to a GridColumn, whose index names the
 * view's section, so widths, order and visibility live in the view and no copy can drift. Pattern
 * styles are keyed by the column's address instead, which ties them to the column object rather
 * than to its number.
 */
#include "platform/grid/GridSplit.h"

#include "platform/grid/DataGrid.h"
#include "platform/grid/GridDelegate.h"
#include "platform/ui/Twips.h"

#include <QHeaderView>

namespace grid {

GridSplit::GridSplit(DataGrid& grid, QTableView& view)
    : grid_(grid), view_(&view), delegate_(new GridDelegate(grid, *this, view))
{
    view.setItemDelegate(delegate_);
}

int GridSplit::index() const
{
    for (int i = 0; i < grid_.splitCount(); ++i)
        if (&grid_.split(i) == this) return i;
    return -1;
}

QHeaderView& GridSplit::header() const { return *view_->horizontalHeader(); }

bool GridSplit::isColumnVisible(int col) const { return !view_->isColumnHidden(grid_.column(col).index()); }
void GridSplit::setColumnVisible(int col, bool visible) { view_->setColumnHidden(grid_.column(col).index(), !visible); }
int GridSplit::columnWidth(int col) const { return ui::pixelsToTwips(view_->columnWidth(grid_.column(col).index())); }
void GridSplit::setColumnWidth(int col, int twips)
{
    view_->setColumnWidth(grid_.column(col).index(), ui::twipsToPixels(twips));
}
int GridSplit::columnOrder(int col) const { return header().visualIndex(grid_.column(col).index()); }

void GridSplit::setColumnOrder(int col, int position)
{
    QHeaderView& h = header();
    // moveSection wants display positions on both sides, hence visualIndex for the source. A
    // position out of range is clamped: with 5 sections, 9 becomes 4 and -2 becomes 0.
    h.moveSection(h.visualIndex(grid_.column(col).index()), qBound(0, position, h.count() - 1));
}

void GridSplit::addPatternCellStyle(int col, const QString& styleName, int condition, const QString& pattern)
{
    QList<PatternStyle>& list = patterns_[&grid_.column(col)];
    for (const PatternStyle& p : list)   // windows apply their patterns again at each sort
        if (p.style == styleName && p.condition == condition && p.pattern == pattern) return;
    list.append({styleName, condition, pattern});
    // Only this pane's viewport is repainted, as other panes don't share its patterns.
    view_->viewport()->update();
}

void GridSplit::clearPatternCellStyles(int col)
{
    patterns_.erase(&grid_.column(col));
    view_->viewport()->update();
}

const QList<PatternStyle>* GridSplit::patternsOf(const GridColumn& c) const
{
    // Uses find rather than [], so asking about a column without patterns adds no empty entry.
    const auto it = patterns_.find(&c);
    return it == patterns_.end() ? nullptr : &it->second;
}

QList<PatternStyle> GridSplit::patternStyles(int col) const
{
    const QList<PatternStyle>* own = patternsOf(grid_.column(col));
    return own ? *own : QList<PatternStyle>();
}

} // namespace grid
