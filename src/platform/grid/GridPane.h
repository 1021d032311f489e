#pragma once
// GridHeader: the column headers of a DataGrid's panes, with room above the
// sections for the grouping area. GridPane: a pane after the first (the grid
// itself is pane 0); it shows the grid's model through the grid's selection
// model, scrolls with the grid, and passes keys, clicks and drags to the grid.
// Internal to the grid.

#include <QHeaderView>
#include <QTableView>

namespace grid {

class DataGrid;

class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(QWidget* parent);
    void setTopBand(int height);        // empty room above the sections
    QSize sizeHint() const override;

private:
    int band_ = 0;
};

class GridPane : public QTableView {
    Q_OBJECT
public:
    explicit GridPane(DataGrid& grid);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void keyboardSearch(const QString&) override {}
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    QPoint inGrid(QPointF pos) const;   // a point of this pane's rows in pane 0's viewport (same row)
    DataGrid& grid_;
};

} // namespace grid
