/*
 * Owns the list of panes, links their scrolling and shares out the grid's width among them. Entry
 * 0 wraps the grid itself, which is why it can't be removed; the others each have a GridPane that
 * add() creates and remove() deletes. Both end in updateGeometries(). layout() narrows the grid's
 * viewport with a right margin and places the other panes over the room this frees.
 */
#include "platform/grid/GridPanes.h"

#include "platform/grid/DataGrid.h"
#include "platform/grid/GridPane.h"
#include "platform/grid/GroupingArea.h"

#include <QHeaderView>
#include <QScrollBar>
#include <stdexcept>

namespace grid {

GridPanes::GridPanes(DataGrid& grid) : grid_(grid)
{
    panes_.push_back(std::unique_ptr<GridSplit>(new GridSplit(grid, grid)));
}

GridSplit& GridPanes::at(int index) const
{
    if (index < 0 || index >= count()) throw std::out_of_range("no such grid pane");
    return *panes_[size_t(index)];
}

int GridPanes::indexOf(const QTableView& view) const
{
    for (size_t i = 0; i < panes_.size(); ++i)
        if (&panes_[i]->view() == &view) return int(i);
    return -1;
}

GridSplit& GridPanes::add()
{
    auto* pane = new GridPane(grid_);
    grid_.area_->watch(*pane->horizontalHeader());
    grid_.rowDrag_->watch(*pane->horizontalHeader()->viewport());
    grid_.rowDrag_->watch(*pane->horizontalScrollBar());
    QScrollBar* rows = grid_.verticalScrollBar();
    // The two bars drive each other without looping, since setValue() emits valueChanged only when
    // the value really changes.
    QObject::connect(rows, &QScrollBar::valueChanged, pane->verticalScrollBar(), &QScrollBar::setValue);
    QObject::connect(pane->verticalScrollBar(), &QScrollBar::valueChanged, rows, &QScrollBar::setValue);
    pane->verticalScrollBar()->setValue(rows->value());
    panes_.push_back(std::unique_ptr<GridSplit>(new GridSplit(grid_, *pane)));
    grid_.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);   // its range is set for the narrowed pane
    grid_.area_->raise();
    pane->show();
    grid_.updateGeometries();
    return *panes_.back();
}

void GridPanes::remove(int index)
{
    if (index == 0) throw std::out_of_range("pane 0 is the grid itself");
    // The view is fetched while the entry still exists, and deleted only after the GridSplit that
    // refers to it is gone.
    QTableView* pane = &at(index).view();
    panes_.erase(panes_.begin() + index);
    delete pane;
    // layout() returns early for a single pane, so the margin that made room for the others has to
    // be cleared here.
    if (panes_.size() == 1) grid_.setViewportMargins(0, 0, 0, 0);
    grid_.updateGeometries();
}

void GridPanes::layout()
{
    if (panes_.size() < 2) return;
    DataGrid& g = grid_;
    const QRect cr = g.contentsRect();
    const QMargins m = g.viewportMargins();   // as the table set them: row selectors and headers
    const int bar = g.verticalScrollBar()->isVisible() ? g.verticalScrollBar()->width() : 0;
    const int room = qMax(0, cr.width() - m.left() - bar);
    // With a width of 1000, a left margin of 20, a bar of 16 and three panes, room is 964 and each
    // is 321. The right margin becomes 643, which leaves pane 0 a viewport of 321.
    const int each = room / count();
    g.setViewportMargins(m.left(), m.top(), room - each, 0);
    const QRect vg = g.viewport()->geometry();
    // The new margin has moved and narrowed the viewport, so both headers are fitted to it again.
    g.horizontalHeader()->setGeometry(vg.left(), vg.top() - m.top(), vg.width(), m.top());
    g.verticalHeader()->setGeometry(vg.left() - m.left(), vg.top(), m.left(), vg.height());
    QScrollBar* h = g.horizontalScrollBar();
    // The range follows the narrowed viewport: columns of 900 pixels in a viewport of 321 scroll
    // up to 579.
    h->setRange(0, qMax(0, g.horizontalHeader()->length() - vg.width()));
    h->setPageStep(vg.width());
    if (QWidget* box = h->parentWidget(); box && box != &g && h->isVisible())   // pane 0's bar under pane 0 only
        box->setGeometry(box->x(), box->y(), vg.right() + 1 - box->x(), box->height());
    int x = vg.right() + 1;
    const int barHeight = panes_.back()->view().horizontalScrollBar()->sizeHint().height();
    for (size_t i = 1; i < panes_.size(); ++i) {
        // The last pane takes what the division left over: in the example above, 322 instead of
        // 321.
        const int w = i + 1 == panes_.size() ? vg.right() + 1 + room - each - x : each;
        panes_[i]->view().setGeometry(x, cr.top(), w, vg.bottom() + 1 - cr.top() + barHeight);
        x += w;
    }
}

} // namespace grid
