/*
 * Keeps a table view, its columns and a shared recordset in step. A move of the recordset enters
 * through followRecordset; a move in the view enters through viewCurrentChanged, which passes it
 * to the recordset and then raises rowColChange. The selection is held as bookmarks in sel_, and
 * the view's own selection is rebuilt from them after each model reset. While syncing_ is above
 * zero, changes of current cell and selection are the grid's own and are not passed back. Changes
 * to the set of columns run between a begin and an end call of the model, and the column pointers
 * held elsewhere are dropped before a column is destroyed.
 */
#include "platform/grid/DataGrid.h"

#include "platform/controls/KeyHooks.h"
#include "platform/controls/RecordsetResolver.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridDelegate.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridPane.h"
#include "platform/grid/GroupingArea.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VirtualKey.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <stdexcept>

namespace grid {

namespace {
// Counts depth instead of setting a flag, because guarded calls nest: a rowColChange handler run
// from followRecordset may move the recordset and enter followRecordset again. The inner guard
// then takes the count from 2 to 1, and the outer call stays guarded.
struct Guard {
    explicit Guard(int& depth) : d(depth) { ++d; }
    ~Guard() { --d; }
    int& d;
};
} // namespace

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent), model_(new GridModel(columns_, this)), sel_(*this), panes_(*this), groups_(*this),
      header_(new GridHeader(this)), area_(new GroupingArea(*this)), rowDrag_(new RowDrag(*this)),
      layouts_(*this)
{
    setHorizontalHeader(header_);
    area_->watch(*header_);
    for (QWidget* w : {header_->viewport(), static_cast<QWidget*>(area_), static_cast<QWidget*>(horizontalScrollBar())})
        rowDrag_->watch(*w);                           // a row drag goes on over these
    connect(header_, &QHeaderView::sectionClicked, this, &DataGrid::headerSectionClicked);
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Rows of one height: a list of any length is laid out without measuring its rows.
    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    rows->setMinimumSectionSize(1);
    // 225 twips is 15 pixels at 96 dots per inch.
    rows->setFixedWidth(ui::twipsToPixels(225));
    rows->setHighlightSections(false);

    // setModel created this selection model, so these connections have to come after it; a later
    // setModel would install another one without them.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &DataGrid::viewCurrentChanged);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &DataGrid::viewSelectionChanged);
    connect(&model_->source(), &db::RecordsetModel::currentRowChanged, this, [this] { followRecordset(); });
    // Connected after setModel, so the view's own reset runs first and drops the current cell and
    // selection; afterReset then puts them back.
    connect(model_, &QAbstractItemModel::modelReset, this, &DataGrid::afterReset);

}

DataGrid::~DataGrid()
{
    // The other panes show the columns, which go before the widget's children do.
    while (panes_.count() > 1) panes_.remove(panes_.count() - 1);
    // The model is a child object and is deleted after columns_ is gone, so the view lets go of it
    // while both still exist.
    setModel(nullptr);
}

// ---- binding

void DataGrid::setDataMember(const QString& commandName)
{
    // Stored before the lookup: if ReBind throws, the new name stays and a later ReBind tries it
    // again.
    dataMember_ = commandName;
    ReBind();
}

void DataGrid::ReBind()
{
    controls::bindRecordset(dataMember_, [this](db::Recordset* rs) { bind(rs); });
}

void DataGrid::bind(db::Recordset* rs)
{
    if (rs != rs_) {   // bookmarks of another recordset name other rows
        // Emptied without touching the view, as the reset below makes afterReset show the
        // selection anew.
        sel_.items_.clear();
        sel_.set_.clear();
    }
    // Set before setRecordset, because afterReset runs during that call and reads rs_.
    rs_ = rs;
    model_->source().setRecordset(rs);   // resets the rows; afterReset puts back selection and current row
    if (rs && columns_.empty()) generateColumns();
}

void DataGrid::Refresh()
{
    for (int s = 0; s < panes_.count(); ++s) {
        QTableView& v = panes_.at(s).view();
        v.viewport()->update();
        v.horizontalHeader()->viewport()->update();
    }
    area_->update();
}

db::Recordset* DataGrid::recordset() const { return rs_; }

// ---- columns

GridColumn& DataGrid::column(int index)
{
    // The negative check matters for the cast below: -1 as size_t would be a huge index.
    if (index < 0 || index >= columnCount()) throw std::out_of_range("no such grid column");
    return *columns_[size_t(index)];
}

GridColumn* DataGrid::column(const QString& caption)
{
    for (const auto& c : columns_)
        if (c->caption() == caption) return c.get();
    return nullptr;
}

GridColumn* DataGrid::columnByField(const QString& field)
{
    for (const auto& c : columns_)
        if (c->dataField().compare(field, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

GridColumn& DataGrid::addColumn(const QString& caption, const QString& dataField)
{
    // The column goes to the end, so the indexes of the existing ones stay as they are.
    const int at = columnCount();
    // The column is in columns_ and has its field resolved before endAddColumn lets the views ask
    // for its cells.
    model_->beginAddColumn(at);
    columns_.push_back(std::unique_ptr<GridColumn>(new GridColumn(*this, at, caption, dataField)));
    model_->resolveField(*columns_.back());
    model_->endAddColumn();
    // A new column is at least as wide as its heading.
    columns_.back()->fitCaption();
    return *columns_.back();
}

void DataGrid::removeColumn(int index)
{
    column(index);   // range check
    // The order counts: the key columns and the panes' patterns refer to the column by pointer, so
    // they drop it before erase destroys it, and the indexes are right again before endDropColumn.
    // Removing column 1 of four turns old columns 2 and 3 into 1 and 2.
    model_->beginDropColumn(index);
    groups_.forget(columns_[size_t(index)].get());
    for (int s = 0; s < panes_.count(); ++s) panes_.at(s).forget(columns_[size_t(index)].get());
    columns_.erase(columns_.begin() + index);
    renumberColumns();
    model_->endDropColumn();
}

// Must run while the columns still exist, since it clears what refers to them by pointer.
void DataGrid::forgetColumns()
{
    groups_.set({});
    for (int s = 0; s < panes_.count(); ++s) panes_.at(s).patterns_.clear();
}

void DataGrid::generateColumns()
{
    model_->beginColumns();
    forgetColumns();
    columns_.clear();
    // With no open recordset the grid ends up with no columns, and a later bind tries again.
    if (rs_ && rs_->isOpen())
        for (int i = 0; i < rs_->fieldCount(); ++i) {
            const QString name = rs_->fieldInfo(i).name;
            columns_.push_back(std::unique_ptr<GridColumn>(new GridColumn(*this, i, name, name)));
        }
    model_->endColumns();
}

// Restores the rule that a column's index_ is its place in columns_, which an erase breaks for the
// columns behind the gap.
void DataGrid::renumberColumns()
{
    for (size_t i = 0; i < columns_.size(); ++i) columns_[i]->index_ = int(i);
}

void DataGrid::columnChanged(int index) { model_->columnChanged(index); }
void DataGrid::resolveField(GridColumn& c) { model_->resolveField(c); }

// ---- rows

db::Bookmark DataGrid::Bookmark() const
{
    return rs_ && rs_->isOpen() && rs_->hasCurrentRow() ? rs_->bookmark() : db::Bookmark();
}

void DataGrid::setBookmark(db::Bookmark b)
{
    if (rs_) rs_->setBookmark(b);
}

db::Bookmark DataGrid::rowBookmark(int row) const { return rs_ ? rs_->bookmarkAt(row) : db::Bookmark(); }

int DataGrid::currentRowIndex() const { return model_->source().currentRow(); }

void DataGrid::followRecordset()
{
    // viewCurrentChanged still raises rowColChange under this guard, but does not write the row
    // back to the recordset.
    Guard g(syncing_);
    const int row = model_->source().currentRow();
    if (row < 0 || columns_.empty()) {
        // NoUpdate moves only the current cell; the selected rows stay as they are.
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    // The cell stays in its column, unless that column is hidden: a hidden current cell is
    // never scrolled to and the arrow keys cannot move from it, so it takes the first column shown.
    int col = currentIndex().isValid() ? currentIndex().column() : -1;
    const QHeaderView* header = horizontalHeader();
    // Walks in display order and stops at the first shown column. With columns displayed as 2, 0,
    // 1 and column 2 hidden, a current cell in column 2 goes to column 0.
    for (int visual = 0; (col < 0 || isColumnHidden(col)) && visual < header->count(); ++visual)
        col = header->logicalIndex(visual);
    selectionModel()->setCurrentIndex(model_->index(row, qMax(0, col)), QItemSelectionModel::NoUpdate);
}

void DataGrid::updateRow(int row)
{
    // An invalid index has row -1, as on the first move or after a reset.
    if (row < 0) return;
    for (int s = 0; s < panes_.count(); ++s) {
        QTableView& v = panes_.at(s).view();
        // Each pane is asked for its own row position; a row scrolled out of sight gives a
        // rectangle outside the viewport, and nothing is painted.
        v.viewport()->update(QRect(0, v.rowViewportPosition(row), v.viewport()->width(), v.rowHeight(row)));
    }
}

void DataGrid::viewCurrentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The whole current row is highlighted: the view repaints only the cells.
    if (current.row() != previous.row()) {
        updateRow(previous.row());
        updateRow(current.row());
    }
    // The row comparison leaves out moves within a row, and moves that the recordset has already
    // made.
    if (!syncing_ && current.isValid() && current.row() != model_->source().currentRow()) {
        try {
            model_->source().setCurrentRow(current.row());
        } catch (const db::DbException&) {
            // The recordset kept its row (a pending edit it could not save, listed on its
            // connection): the grid goes back to it.
            followRecordset();
            // The move back has already come through this method again, which raised rowColChange
            // if the column differed from the last one raised.
            return;
        }
    }
    raiseRowColChange(current.isValid() ? current.column() : -1, false);
}

void DataGrid::raiseRowColChange(int col, bool evenIfSame)
{
    // The row is taken from the recordset and not from the view, so a refused move compares as the
    // row that was kept.
    const db::Bookmark row = Bookmark();
    if (!evenIfSame && row == lastRow_ && col == lastCol_) return;
    // lastRow_ and lastCol_ are left alone during a hold. A walk from row 5 through 6 and 7 to 8
    // therefore ends in one signal that names row 5 as the previous row.
    if (holds_ > 0) {
        heldChange_ = true;
        return;
    }
    // The old values are copied and the new ones stored before the signal, because a handler may
    // move the row and come back here.
    const QVariant lastRow = lastRow_.toVariant();
    const int lastCol = lastCol_;
    lastRow_ = row;
    lastCol_ = col;
    emit rowColChange(lastRow, lastCol);
}

DataGrid::RowChangeHold::RowChangeHold(DataGrid& grid) : grid_(&grid) { ++grid.holds_; }

DataGrid::RowChangeHold::~RowChangeHold()
{
    // grid_ is null if the grid was destroyed during the hold. With nested holds, only the end of
    // the outermost one raises the signal.
    if (!grid_ || --grid_->holds_ > 0 || !grid_->heldChange_) return;
    grid_->heldChange_ = false;
    // The row may be back where the hold found it, with other values: raised all the same.
    const QModelIndex current = grid_->currentIndex();
    grid_->raiseRowColChange(current.isValid() ? current.column() : -1, true);
}

// ---- selection

void DataGrid::viewSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (syncing_) return;
    // A range may cover only some cells of a row, so a bookmark leaves only when its row is no
    // longer selected as a whole.
    for (const QItemSelectionRange& r : deselected)
        for (int row = r.top(); row <= r.bottom(); ++row)
            if (!selectionModel()->isRowSelected(row, {})) sel_.removeQuiet(rowBookmark(row));
    // Sorted so that rows selected in one step enter top down: ranges 8-9 and 2-3 are added as 2,
    // 3, 8, 9. Rows picked one by one arrive in separate calls and keep the order of the clicks.
    QList<QItemSelectionRange> ranges(selected.begin(), selected.end());
    std::sort(ranges.begin(), ranges.end(), [](const auto& a, const auto& b) { return a.top() < b.top(); });
    for (const QItemSelectionRange& r : ranges)
        for (int row = r.top(); row <= r.bottom(); ++row) sel_.addQuiet(rowBookmark(row));
}

void DataGrid::showSelected(db::Bookmark b, bool selected)
{
    // A bookmark that is not among the rows now shown gives -1, and there is nothing to mark in
    // the view.
    const int row = rs_ ? rs_->rowOf(b) : -1;
    if (row < 0 || columns_.empty()) return;
    Guard g(syncing_);
    selectionModel()->select(model_->index(row, 0), (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
                                                        | QItemSelectionModel::Rows);
}

void DataGrid::showSelection()
{
    Guard g(syncing_);
    QItemSelection s;
    if (rs_ && !columns_.empty())
        for (db::Bookmark b : sel_.items())
            if (const int row = rs_->rowOf(b); row >= 0) s.select(model_->index(row, 0), model_->index(row, columnCount() - 1));
    // Applied in one call, which replaces whatever the view had selected; the guard keeps
    // viewSelectionChanged from editing sel_ in answer.
    selectionModel()->select(s, QItemSelectionModel::ClearAndSelect);
}

void DataGrid::afterReset()
{
    // Rows that are gone (deleted, filtered out) leave the selection; the others stay selected.
    const QList<db::Bookmark> kept = sel_.items();
    for (db::Bookmark b : kept)
        if (!rs_ || !rs_->isOpen() || !rs_->contains(b)) sel_.removeQuiet(b);
    showSelection();
    followRecordset();
    // Called by hand for a reset that leaves no row: the current index is invalid before and
    // after, so the view signals nothing, yet rowColChange is due. If followRecordset has already
    // raised it, row and column are the last ones and nothing more is sent.
    viewCurrentChanged(currentIndex(), {});
}

QItemSelectionModel::SelectionFlags DataGrid::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    return rowSelection(event, QTableView::selectionCommand(index, event));
}

QItemSelectionModel::SelectionFlags DataGrid::rowSelection(const QEvent* event, QItemSelectionModel::SelectionFlags base)
{
    // Without an event, as when the row header selects a row, the view's own answer stands.
    if (event) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::KeyPress: {
            const auto mods = static_cast<const QInputEvent*>(event)->modifiers();
            // Without Shift or Ctrl, a press, drag or key clears the selection and selects
            // nothing, so it only moves the current row. The release does nothing, as the press
            // has done the clearing.
            if (!(mods & (Qt::ShiftModifier | Qt::ControlModifier)))
                return event->type() == QEvent::MouseButtonRelease ? QItemSelectionModel::NoUpdate
                                                                   : QItemSelectionModel::Clear;
            break;
        }
        default:
            break;
        }
    }
    return base;
}

// ---- events

void DataGrid::keyPressEvent(QKeyEvent* e)
{
    // The codes are passed by reference through both signals, so a handler's change comes back in
    // k.
    const controls::HookedKey k = controls::runKeyHooks(*e, [this](int& c, int s) { emit keyDown(c, s); },
                                                        [this](int& c) { emit keyPress(c); });
    if (k.swallowed() || k.withheld()) {
        // Accepted so that a cancelled key does not travel on to the parent widget.
        e->accept();
        return;
    }
    if (k.keyCode != k.typedKey) {   // the handler asked for another key
        QKeyEvent other(QEvent::KeyPress, ui::qtKey(k.keyCode), ui::qtModifiers(k.keyCode, k.shift));
        // Given straight to the base class, so the hooks do not run a second time for the
        // replacement key.
        QTableView::keyPressEvent(&other);
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void DataGrid::mousePressEvent(QMouseEvent* e)
{
    if (!viewPressed(*this, e)) QTableView::mousePressEvent(e);
}

void DataGrid::mouseMoveEvent(QMouseEvent* e)
{
    if (!viewMoved(*this, e)) QTableView::mouseMoveEvent(e);
}

void DataGrid::mouseReleaseEvent(QMouseEvent* e)
{
    // The view finishes its own handling first, so mouseUp handlers find the selection and current
    // row settled.
    QTableView::mouseReleaseEvent(e);
    viewReleased(*this, e);
}

bool DataGrid::viewPressed(QTableView& view, QMouseEvent* e)
{
    view.setFocus(Qt::MouseFocusReason);
    if (e->button() == Qt::RightButton) {   // the pop-up's commands act on the row under the pointer
        rightPressed(view.indexAt(e->position().toPoint()));
        e->accept();
        return true;
    }
    if (e->button() != Qt::LeftButton) return false;
    // A left press in any pane ends the column range, even when it goes on to start a row drag.
    setSelColumns(-1, -1);
    // When the row drag takes the press, the view does not see it and the selection stays as it
    // is.
    return rowDrag_->pressed(view, panes_.indexOf(view), e);
}

void DataGrid::rightPressed(const QModelIndex& at)
{
    if (!at.isValid()) return;   // below the rows: the pop-up acts on the current row
    const db::Bookmark b = rowBookmark(at.row());
    if (!sel_.contains(b)) {     // a row inside the selection keeps it, for a command on every selected row
        sel_.clear();
        sel_.add(b);
    }
    // The selection is in place before the row change reaches the window's handlers.
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
}

bool DataGrid::viewMoved(QTableView&, QMouseEvent* e) { return rowDrag_->moved(e); }

void DataGrid::viewReleased(QTableView& view, QMouseEvent* e)
{
    rowDrag_->released(e);
    // Reported relative to the whole grid, not to the pane's viewport, so the same origin holds
    // for every pane.
    const QPoint p = view.viewport()->mapTo(this, e->position().toPoint());
    emit mouseUp(ui::mouseButton(e->button()), ui::shiftState(e->modifiers()), ui::pixelsToTwips(p.x()),
                 ui::pixelsToTwips(p.y()));
}

void DataGrid::paintEvent(QPaintEvent* e)
{
    panes_.at(0).delegate_->beginPaint();
    QTableView::paintEvent(e);
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableView::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton) emit dblClick();
}

// ---- styles

GridStyle DataGrid::styleOf(int split, int row, int col, int state, const GridStyle& rowStyle)
{
    // A column outside the range has no style of its own and is painted like its row.
    if (col < 0 || col >= columnCount()) return rowStyle;
    const GridColumn& c = *columns_[size_t(col)];
    const QList<PatternStyle>* patterns = panes_.at(split).patternsOf(c);
    // The text is needed only to match patterns, so the cell is not read when the column has none.
    const QString text = patterns ? model_->index(row, col).data().toString() : QString();
    return styles_.cellStyle({c, patterns, text, state, split, rowBookmark(row)}, rowStyle);
}

GridStyle DataGrid::cellStyle(int split, int row, int col)
{
    return styleOf(split, row, col, Plain, rowStyle(row));
}

bool DataGrid::isMergedWithAbove(int row, int col) const
{
    if (row <= 0 || col < 0 || col >= columnCount() || !columns_[size_t(col)]->merge_) return false;
    // Compares the displayed values: in a column reading A, A, B, row 1 merges and row 2 does not.
    // Two empty cells compare equal too.
    return model_->index(row, col).data() == model_->index(row - 1, col).data();
}

void DataGrid::MergeAllCols(bool merge)
{
    // Sets the field directly, so that one repaint at the end serves all columns.
    for (const auto& c : columns_) c->merge_ = merge;
    Refresh();
}

void DataGrid::MergeSelectedCols(bool merge)
{
    if (selStartCol_ == -1) return;
    for (int i = 0; i < columnCount(); ++i) {
        GridColumn& c = column(i);
        // The range holds display positions, not indexes, so each column is asked for its place.
        // With columns displayed as 2, 0, 1, the range 0 to 1 takes columns 2 and 0.
        if (c.order() >= selStartCol_ && c.order() <= selEndCol_) c.setMerge(merge);
    }
}

// ---- column range

void DataGrid::setSelColumns(int startOrder, int endOrder)
{
    // One negative end clears the whole range; otherwise the ends are put in order, so 4 and 2
    // become 2 to 4.
    if (startOrder < 0 || endOrder < 0) startOrder = endOrder = -1;
    selStartCol_ = qMin(startOrder, endOrder);
    selEndCol_ = qMax(startOrder, endOrder);
}

void DataGrid::headerSectionClicked(int logical)
{
    const int order = horizontalHeader()->visualIndex(logical);
    // The range extends from its lower end: with 2 to 4 selected, Shift+click on 6 gives 2 to 6,
    // and on 1 gives 1 to 2.
    if ((QApplication::keyboardModifiers() & Qt::ShiftModifier) && selStartCol_ >= 0)
        setSelColumns(selStartCol_, order);
    else
        setSelColumns(order, order);
}

// ---- panes

void DataGrid::updateGeometries()
{
    // Laying out the panes changes the viewport's margins, which resizes the viewport
    // and comes back here: the outer call does the work.
    if (layingOut_) return;
    Guard g(layingOut_);
    QTableView::updateGeometries();
    const QRect cr = contentsRect();
    if (area_->isVisible()) area_->setGeometry(cr.left(), cr.top(), cr.width(), area_->bandHeight());
    panes_.layout();
}

// ---- key columns

void DataGrid::setGroupingAreaVisible(bool visible)
{
    area_->setVisible(visible);
    area_->raise();
    // Every pane's header leaves the same band free, so the headings stay level across panes. The
    // cast relies on each pane having a GridHeader.
    for (int s = 0; s < panes_.count(); ++s)
        static_cast<GridHeader*>(panes_.at(s).view().horizontalHeader())->setTopBand(visible ? area_->bandHeight() : 0);
    updateGeometries();
}

// Asks isHidden, so that the answer follows the setting even while the window itself is not yet
// shown.
bool DataGrid::isGroupingAreaVisible() const { return !area_->isHidden(); }
QWidget* DataGrid::groupingArea() const { return area_; }

// ---- row drag

void DataGrid::dragEnterEvent(QDragEnterEvent* e)
{
    if (!rowDrag_->takeEvent(e, e->position().toPoint())) QTableView::dragEnterEvent(e);
}

void DataGrid::dragMoveEvent(QDragMoveEvent* e)
{
    if (!rowDrag_->takeEvent(e, e->position().toPoint())) QTableView::dragMoveEvent(e);
}

void DataGrid::dragLeaveEvent(QDragLeaveEvent* e)
{
    // A leave event carries no position, so an empty point stands in.
    if (!rowDrag_->takeEvent(e, {})) QTableView::dragLeaveEvent(e);
}

void DataGrid::dropEvent(QDropEvent* e)
{
    if (!rowDrag_->takeEvent(e, e->position().toPoint())) QTableView::dropEvent(e);
}

// ---- geometry

int DataGrid::visibleRowAt(int y) const { return y >= 0 && y < viewport()->height() ? rowAt(y) : -1; }

// The tests run from the outside in, and the first match wins: grouping area, column header, then
// the rows. A point below the last row is NotInCells, even left of the cells.
int DataGrid::PointAt(double x, double y) const
{
    // The twips in one pixel, by which the point is divided: at 96 dots per inch that is 15, so x
    // = 600 becomes pixel 40.
    const double pixel = ui::pixelsToTwips(1);
    const QPoint v(qRound(x / pixel), qRound(y / pixel));
    const QPoint p = viewport()->mapTo(this, v);
    if (!rect().contains(p)) return NotInCells;
    if (isGroupingAreaVisible() && area_->geometry().contains(p)) return AtGroupingArea;
    // Only the height is compared, so the headings of the other panes count as well.
    if (!header_->isHidden() && p.y() >= header_->geometry().top() && p.y() <= header_->geometry().bottom())
        return AtColumnHeader;
    if (visibleRowAt(v.y()) < 0) return NotInCells;
    // Viewport coordinates start right of the row header, so a negative x on a row lies on its
    // record selector.
    if (v.x() < 0) return AtRowSelector;
    return v.x() >= viewport()->width() || columnAt(v.x()) >= 0 ? AtCell : NotInCells;   // right of pane 0: another pane's cells
}

} // namespace grid
