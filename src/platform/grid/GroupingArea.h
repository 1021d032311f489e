#pragma once
// GroupingArea: the band of a DataGrid above the headers that shows the key
// columns (GroupColumns) as boxes, left to right, or a hint while there is none,
// and takes the operator's changes of them: a header dragged into the band
// becomes a key column where it is let go, a box dragged within the band moves,
// a box dragged out of it is taken out. The grid raises groupingChange after the
// band shows the new arrangement; a cancel set to nonzero puts the previous one
// back. Code changes of GroupColumns raise nothing. Plain mouse tracking (no
// platform drag), so it runs the same under any platform. Internal to the grid:
// the windows show it with DataGrid::setGroupingAreaVisible.

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QHeaderView;

namespace grid {

class DataGrid;
class GridColumn;

class GroupingArea : public QWidget {
    Q_OBJECT
public:
    explicit GroupingArea(DataGrid& grid);
    static QString hint();                 // shown while there is no key column
    int bandHeight() const;
    QRect boxRect(int position) const;     // of a key column's box
    QList<QRect> boxRects() const;         // of every box, as GroupColumns::boxes lists them
    int positionAt(int x) const;           // where a column dropped at x goes
    void watch(QHeaderView& header);       // takes that pane's headers let go over the band

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void drop(int col, int position);      // a header let go over the band
    void move(int from, int to);           // a box within the band; to -1 takes it out
    void changed(const QList<GridColumn*>& before, int position, int col);

    DataGrid& grid_;
    int pressed_ = -1;                     // the box pressed
    QPointer<QHeaderView> headerPress_;    // a header press that may end over the band
    int headerSection_ = -1;
    QPoint headerPressPos_;
};

} // namespace grid
