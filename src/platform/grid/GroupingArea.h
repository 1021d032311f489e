#pragma once
// The grouping area of a DataGrid: a band above the headers that shows the key
// columns as boxes, left to right, or a hint while there is none. The operator
// drags a box within the band to move it, or out of the band to take it out;
// headers are dropped on it by the grid. Plain mouse tracking (no platform drag),
// so it runs the same under any platform. Internal to the grid.

#include <QList>
#include <QRect>
#include <QWidget>

namespace grid {

class DataGrid;

class GroupingArea : public QWidget {
    Q_OBJECT
public:
    explicit GroupingArea(DataGrid& grid);
    int bandHeight() const;
    QRect boxRect(int position) const;     // of a key column's box
    QList<QRect> boxRects() const;         // of every box, as GroupColumns::boxes lists them
    int positionAt(int x) const;           // where a column dropped at x goes

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    DataGrid& grid_;
    int pressed_ = -1;
};

} // namespace grid
