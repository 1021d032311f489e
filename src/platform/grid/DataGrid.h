#pragma once
// DataGrid: a read-only table bound to a shared recordset of the catalogue by
// its command name (`DataMember`, found through controls::resolveRecordset;
// binding opens a closed recordset). This is the face the windows call; its
// parts are collaborators with headers of their own: GridStyles (named styles
// and style requests), GridPanes and GridSplit (panes), GroupColumns and
// GroupingArea (key columns), RowDrag (dragging rows), GridLayouts (saved layouts).
//
//  - Rows are the recordset's filtered and sorted rows; a requery, filter or sort
//    of the recordset shows at once. Rows live in the recordset's memory:
//    painting and scrolling never read the database.
//  - The grid's current row is the recordset's current row, both ways: a move of
//    the recordset (find, bookmark) moves the grid, a click or key moves the recordset.
//  - Columns are designed (addColumn) and kept across a change of DataMember and
//    ReBind; a grid bound with no column gets one per field, captioned with its name.
//  - Selection: a plain click or arrow key only moves the current row and clears
//    the selection; Ctrl+click adds or removes a row, Shift+click selects from the
//    current row, a record selector (row header) selects its row. SelBookmarks
//    keeps the selected rows in selection order. A right press on a row makes it
//    current, as the pop-up menus act on the current row: a row outside the
//    selection becomes the whole selection, a row inside it keeps the selection.
//  - Events: dblClick; rowColChange (after the current cell changed, with the
//    previous row's bookmark and column; held back while a RowChangeHold lives);
//    keyDown (the Windows key code may be changed, or set to 0 to cancel the key);
//    keyPress (the character set to 0 withholds it; the grid searches nothing);
//    mouseUp (button 1 left, 2 right, 4 middle; shift mask; x and y in twips).
//  - Merge: a column with Merge shows a value equal to the one of the row above as
//    blank (the top row of the pane always shows its value).
//  - Column range: a header click selects that column's display position
//    (SelStartCol = SelEndCol), Shift+click extends it, a cell click clears it (-1).

#include "platform/db/Bookmark.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/GridLayouts.h"
#include "platform/grid/GridPanes.h"
#include "platform/grid/GridStyles.h"
#include "platform/grid/GroupColumns.h"
#include "platform/grid/RowDrag.h"
#include "platform/grid/SelBookmarks.h"

#include <QPixmap>
#include <QPointer>
#include <QTableView>
#include <memory>
#include <vector>

namespace grid {

class GridHeader;
class GridModel;
class GroupingArea;

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // ---- binding
    QString dataMember() const { return dataMember_; }
    // Binds to that command's recordset (empty: none). Throws db::DbException for
    // a command without a recordset; the grid is then unbound.
    void setDataMember(const QString& commandName);
    void ReBind();                   // binds to DataMember's recordset again; columns kept
    void Refresh();                  // repaints
    db::Recordset* recordset() const;

    // ---- columns
    int columnCount() const { return int(columns_.size()); }
    GridColumn& column(int index);                 // std::out_of_range when out of range
    GridColumn* column(const QString& caption);    // first in design order with that caption; nullptr
    GridColumn* columnByField(const QString& field);   // case ignored; nullptr
    GridColumn& addColumn(const QString& caption, const QString& dataField = {});
    void removeColumn(int index);

    // ---- rows
    db::Bookmark Bookmark() const;                 // of the current row; null when none
    void setBookmark(db::Bookmark b);              // makes that row current (3001 when not a row)
    db::Bookmark rowBookmark(int row) const;       // of a row (0-based among the rows); null when none
    int currentRowIndex() const;                   // 0-based; -1 when none
    // While one lives, moves of the current row raise no rowColChange; when the last one
    // ends, one rowColChange is raised if any was held back, with the row and column of
    // the hold's start as the previous ones. For a command that walks many rows, so that
    // what follows the current row is brought up to date once, for the row it ends on.
    class RowChangeHold {
    public:
        explicit RowChangeHold(DataGrid& grid);
        ~RowChangeHold();
        RowChangeHold(const RowChangeHold&) = delete;
        RowChangeHold& operator=(const RowChangeHold&) = delete;
    private:
        QPointer<DataGrid> grid_;
    };
    SelBookmarks& selBookmarks() { return sel_; }
    const SelBookmarks& selBookmarks() const { return sel_; }
    int SelStartCol() const { return selStartCol_; }   // display positions; -1 when no column range
    int SelEndCol() const { return selEndCol_; }
    void setSelColumns(int startOrder, int endOrder);  // -1, -1 clears

    // ---- styles (GridStyles)
    GridStyle& style(const QString& name) { return styles_.style(name); }   // added (unset) when missing
    void setCellStyleRequest(GridStyles::CellStyleHandler h) { styles_.setCellStyleRequest(std::move(h)); }
    void setRowStyleRequest(GridStyles::RowStyleHandler h) { styles_.setRowStyleRequest(std::move(h)); }
    // The style a plain cell is painted with (raises the requests as a paint does).
    GridStyle cellStyle(int split, int row, int col);
    bool isMergedWithAbove(int row, int col) const;   // the column merges and the row above shows the same text
    void MergeAllCols(bool merge = true);
    void MergeSelectedCols(bool merge = true);        // the columns shown in the column range; none without one

    // ---- panes (GridPanes)
    int splitCount() const { return panes_.count(); }
    GridSplit& split(int index) { return panes_.at(index); }   // std::out_of_range when out of range
    GridSplit& addSplit() { return panes_.add(); }             // a pane on the right, showing every column
    void removeSplit(int index) { panes_.remove(index); }      // any pane but 0

    // ---- key columns
    GroupColumns& groupColumns() { return groups_; }
    const GroupColumns& groupColumns() const { return groups_; }
    void setGroupingAreaVisible(bool visible);
    bool isGroupingAreaVisible() const;
    QWidget* groupingArea() const;                 // the area's widget (for the window's geometry needs)

    // ---- geometry
    // The area under a point given as the drag events give it (twips, pane 0's viewport).
    enum PointArea { NotInCells = 0, AtRowSelector = 4, AtColumnHeader = 6, AtCell = 9, AtGroupingArea = 10 };
    int PointAt(double x, double y) const;

    // ---- row drag (RowDrag)
    void setRowDragEnabled(bool enabled) { rowDrag_->setEnabled(enabled); }
    void setDragFromAnyRow(bool any) { rowDrag_->setFromAnyRow(any); }
    void setDragPicture(const QPixmap& picture) { rowDrag_->setPicture(picture); }   // the pointer during a drag
    QPixmap dragPicture() const { return rowDrag_->picture(); }
    RowDrag& rowDrag() { return *rowDrag_; }      // the drag's steps and settings

    // ---- layouts (GridLayouts)
    void setLayoutFileName(const QString& path) { layouts_.setFileName(path); }
    void setLayoutName(const QString& name) { layouts_.setName(name); }
    bool saveLayout(const QString& name) { return layouts_.save(name); }   // false when the file could not be written
    bool saveLayout() { return layouts_.save(layouts_.name()); }
    bool loadLayout(const QString& name) { return layouts_.load(name); }   // false (and nothing changed) when not found
    bool loadLayout() { return layouts_.load(layouts_.name()); }

signals:
    void dblClick();
    void rowColChange(const QVariant& lastRow, int lastCol);
    void keyDown(int& keyCode, int shift);
    void keyPress(int& character);
    void mouseUp(int button, int shift, double x, double y);
    // The operator changed the key columns (shown already); set cancel nonzero to undo.
    // position: the moved column's new place in the area, -1 when taken out.
    void groupingChange(int position, int colIndex, int& cancel);
    // Row drag: cancel nonzero refuses the start, or refuses a drop on that row.
    void rowDragStart(int split, const QVariant& bookmark, int col, int& cancel);
    // state 0 entering, 1 leaving, 2 over; bookmark of the row under the pointer (Null: none)
    void rowDragOver(const QVariant& bookmark, double x, double y, int state, int& cancel);
    void rowDrop(const QVariant& bookmark, double x, double y);   // bookmark Null: over no row
    // The modifier keys held changed during a row drag (shift mask 1 Shift, 2 Ctrl, 4 Alt).
    void rowDragKeys(int shift);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void updateGeometries() override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void keyboardSearch(const QString&) override {}   // typed characters go to the window's handlers
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    friend class GridColumn;
    friend class GridDelegate;
    friend class GridPane;
    friend class GridPanes;
    friend class GroupColumns;
    friend class RowDrag;
    friend class SelBookmarks;
    // A cell's and a row's style as GridStyles works them out, for the panes' painting.
    GridStyle styleOf(int split, int row, int col, int state, const GridStyle& rowStyle);
    GridStyle rowStyle(int row) { return styles_.rowStyle(rowBookmark(row)); }
    void headerSectionClicked(int logical);
    // Mouse handling shared by every pane; true when the event was taken.
    bool viewPressed(QTableView& view, QMouseEvent* e);
    bool viewMoved(QTableView& view, QMouseEvent* e);
    void viewReleased(QTableView& view, QMouseEvent* e);
    // A right press on a row makes it current; outside the selection it becomes the selection.
    void rightPressed(const QModelIndex& at);
    static QItemSelectionModel::SelectionFlags rowSelection(const QEvent* event, QItemSelectionModel::SelectionFlags base);
    void forgetColumns();
    void generateColumns();                        // one per field of the recordset, after clearing
    int visibleRowAt(int y) const;                 // the row shown at y of pane 0's viewport; -1 when none
    void bind(db::Recordset* rs);
    void columnChanged(int index);
    void resolveField(GridColumn& c);
    void followRecordset();                        // view current := recordset current
    void viewCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void raiseRowColChange(int col, bool evenIfSame);   // rowColChange, unless the row and column are the last raised or held
    void updateRow(int row);                       // repaints that row in every pane
    void viewSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void afterReset();
    void showSelected(db::Bookmark b, bool selected);
    void showSelection();                          // the view's selection := SelBookmarks
    void renumberColumns();

    QString dataMember_;
    QPointer<db::Recordset> rs_;
    std::vector<std::unique_ptr<GridColumn>> columns_;
    GridModel* model_;
    SelBookmarks sel_;
    int syncing_ = 0;                              // the grid's own changes of current row and selection
    db::Bookmark lastRow_;
    int lastCol_ = -1;
    int holds_ = 0;                                // RowChangeHold depth
    bool heldChange_ = false;                      // a rowColChange was held back
    int selStartCol_ = -1, selEndCol_ = -1;

    GridStyles styles_;
    GridPanes panes_;
    GroupColumns groups_;
    GridHeader* header_;
    GroupingArea* area_;
    int layingOut_ = 0;

    RowDrag* rowDrag_;

    GridLayouts layouts_;
};

} // namespace grid
