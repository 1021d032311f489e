/*
 * Builds the further panes of a grid as table views that share its model and selection. Input goes
 * to the grid first or is shared with it, and the base class handles the presses, moves and drags
 * that the grid does not take. The constructor copies row height, column widths and hidden columns
 * from pane 0, so that a new pane starts out looking like it.
 */
#include "platform/grid/GridPane.h"

#include "platform/grid/DataGrid.h"
#include "platform/grid/GridDelegate.h"
#include "platform/grid/GroupingArea.h"

#include <QDropEvent>
#include <QMouseEvent>

namespace grid {

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
}

void GridHeader::setTopBand(int height)
{
    band_ = height;
    setViewportMargins(0, height, 0, 0);
    updateGeometry();
}

QSize GridHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // The table sizes its header from this hint, so the band must be counted in or the sections
    // would lose that height.
    s.rheight() += band_;
    return s;
}

GridPane::GridPane(DataGrid& grid) : QTableView(&grid), grid_(grid)
{
    auto* header = new GridHeader(this);
    setHorizontalHeader(header);
    header->setTopBand(grid.isGroupingAreaVisible() ? grid.area_->bandHeight() : 0);
    setModel(grid.model());
    // setModel() has just created a selection model of its own, and setSelectionModel() does not
    // delete the one it replaces. It is therefore deleted by hand, once the view no longer uses
    // it. The model has to be set first, as a view accepts only a selection model that works on
    // its own model.
    QItemSelectionModel* made = selectionModel();
    setSelectionModel(grid.selectionModel());
    delete made;
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always shown, because GridPanes::layout() adds the bar's height to the pane; a bar that came
    // and went would change the height left for the rows.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows line up across the panes only while their heights agree.
    verticalHeader()->setDefaultSectionSize(grid.verticalHeader()->defaultSectionSize());
    verticalHeader()->setMinimumSectionSize(1);
    for (int c = 0; c < grid.columnCount(); ++c) {
        setColumnWidth(c, grid.columnWidth(c));
        setColumnHidden(c, grid.isColumnHidden(c));
    }
}

void GridPane::keyPressEvent(QKeyEvent* e) { grid_.keyPressEvent(e); }

void GridPane::mousePressEvent(QMouseEvent* e)
{
    if (!grid_.viewPressed(*this, e)) QTableView::mousePressEvent(e);
}

void GridPane::mouseMoveEvent(QMouseEvent* e)
{
    if (!grid_.viewMoved(*this, e)) QTableView::mouseMoveEvent(e);
}

void GridPane::mouseReleaseEvent(QMouseEvent* e)
{
    QTableView::mouseReleaseEvent(e);
    grid_.viewReleased(*this, e);
}

void GridPane::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableView::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton) emit grid_.dblClick();
}

void GridPane::paintEvent(QPaintEvent* e)
{
    // The cast is unchecked: a GridDelegate must be installed before the first paint.
    static_cast<GridDelegate*>(itemDelegate())->beginPaint();
    QTableView::paintEvent(e);
}

// A drag of the grid's rows over this pane is the grid's drag: the rows line up.
QPoint GridPane::inGrid(QPointF pos) const
{
    // Goes through screen coordinates. With this viewport at (400, 30) on screen and the grid's at
    // (20, 30), the point (5, 50) becomes (385, 50): another x, the same row.
    return grid_.viewport()->mapFromGlobal(viewport()->mapToGlobal(pos.toPoint()));
}

void GridPane::dragEnterEvent(QDragEnterEvent* e)
{
    if (!grid_.rowDrag().takeEvent(e, inGrid(e->position()))) QTableView::dragEnterEvent(e);
}

void GridPane::dragMoveEvent(QDragMoveEvent* e)
{
    if (!grid_.rowDrag().takeEvent(e, inGrid(e->position()))) QTableView::dragMoveEvent(e);
}

void GridPane::dragLeaveEvent(QDragLeaveEvent* e)
{
    // A leave event carries no position, so an empty point is passed.
    if (!grid_.rowDrag().takeEvent(e, {})) QTableView::dragLeaveEvent(e);
}

void GridPane::dropEvent(QDropEvent* e)
{
    if (!grid_.rowDrag().takeEvent(e, inGrid(e->position()))) QTableView::dropEvent(e);
}

QItemSelectionModel::SelectionFlags GridPane::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    return DataGrid::rowSelection(event, QTableView::selectionCommand(index, event));
}

} // namespace grid
