#pragma once
// DataGrid: a read-only table bound to a shared recordset of the catalogue by
// its command name (`DataMember`, found through controls::resolveRecordset;
// binding opens a closed recordset).
//
//  - Rows are the recordset's filtered and sorted rows; a requery, filter or sort
//    of the recordset shows at once. Rows live in the recordset's memory:
//    painting and scrolling never read the database.
//  - The grid's current row is the recordset's current row, both ways: a move of
//    the recordset (find, bookmark) moves the grid, a click or key moves the recordset.
//  - Columns are designed (addColumn) and kept across a change of DataMember and
//    ReBind; a grid bound with no column gets one per field, captioned with its name.
//  - Selection: a plain click or arrow key only moves
//    the current row and clears the selection; Ctrl+click adds or removes a row,
//    Shift+click selects from the current row, a record selector (row header)
//    selects its row. SelBookmarks keeps the selected rows in selection order.
//  - Events: dblClick, rowColChange (after the current cell changed, with the
//    previous row's bookmark and column), keyDown (the Windows key code may be
//    changed or set to 0 to cancel the key), keyPress, mouseUp (button 1 left,
//    2 right, 4 middle; shift mask; x and y in twips). A right click does not move
//    the current row (the pop-up menus act on it).
//
// Room is left for what the lists add later: named styles and style requests
// (a delegate over the cells), splits (the column setters take a pane), key
// columns with merged values and a grouping area above the header, row drag,
// and saved layouts (caption, field, order, width, visibility of each column).

#include "platform/db/Bookmark.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/SelBookmarks.h"

#include <QPointer>
#include <QTableView>
#include <memory>
#include <vector>

namespace grid {

class GridModel;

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
    void clearColumns();
    void generateColumns();                        // one per field of the recordset, after clearing

    // ---- rows
    db::Bookmark Bookmark() const;                 // of the current row; null when none
    void setBookmark(db::Bookmark b);              // makes that row current (3001 when not a row)
    db::Bookmark rowBookmark(int row) const;       // of a row (0-based among the rows); null when none
    int currentRowIndex() const;                   // 0-based; -1 when none
    SelBookmarks& selBookmarks() { return sel_; }
    const SelBookmarks& selBookmarks() const { return sel_; }

signals:
    void dblClick();
    void rowColChange(const QVariant& lastRow, int lastCol);
    void keyDown(int& keyCode, int shift);
    void keyPress(int& character);
    void mouseUp(int button, int shift, double x, double y);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyboardSearch(const QString&) override {}   // typed characters go to the window's handlers
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    friend class GridColumn;
    friend class SelBookmarks;
    void bind(db::Recordset* rs);
    void columnChanged(int index);
    void resolveField(GridColumn& c);
    void followRecordset();                        // view current := recordset current
    void viewCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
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
};

} // namespace grid
