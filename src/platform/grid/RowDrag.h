#pragma once
// RowDrag: the drag of a DataGrid's rows, from the press that may start it to
// the drop; the grid's rowDragStart, rowDragOver, rowDrop and rowDragKeys are
// raised from here. Not for dragging anything else (the grouping area and the
// headers track their own mouse).
//
//  - Enabled (setEnabled), a press on a selected row that moves starts a drag of
//    the selected rows; from any row (setFromAnyRow) a press on any row does, and
//    the rowDragStart handler makes the selection the drag carries. A drag with
//    no row selected after that handler does not start. A press that may start a
//    drag is held back, so the selection stays for the drag, and acts as a plain
//    click when no drag follows.
//  - The steps are plain methods (start, moveTo, leave, drop) that the Qt drag
//    events call and tests call directly, in viewport coordinates of pane 0. The
//    drag carries the grid as its source for other widgets.
//  - Over the column headers, the grouping area and the horizontal scroll bars
//    the drag goes on with no row under the pointer, at a point above or below
//    pane 0's rows (DataGrid::PointAt tells the areas apart); while the pointer
//    rests there the drag-over is raised again (every 100 ms unless set
//    otherwise), so that a handler can scroll the rows.
//  - While the drag runs the picture is the pointer, wherever the pointer is, and
//    a change of the modifier keys held is raised (rowDragKeys): the platform's
//    drag keeps key events from the windows.

#include <QModelIndex>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <optional>

class QDrag;
class QDropEvent;
class QMouseEvent;
class QTableView;
class QTimer;

namespace grid {

class DataGrid;

class RowDrag : public QObject {
    Q_OBJECT
public:
    explicit RowDrag(DataGrid& grid);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    void setFromAnyRow(bool any) { anyRow_ = any; }
    void setRepeatInterval(int ms);              // the drag-over again over no row; 0: never
    void setPicture(const QPixmap& picture);     // the pointer during a drag; may change during it
    QPixmap picture() const { return picture_; }
    bool isDragging() const { return dragging_; }

    // False when the row is not selected (unless dragged from any row), the window
    // cancelled, or no row is selected after its handler.
    bool start(int split, int row, int col);
    void moveTo(QPoint pos);
    void leave();
    bool drop(QPoint pos);                       // whether rows were dropped
    void cancel();

    // Runs a started drag: QDrag::exec, or the runner put in its place (tests: the
    // offscreen platform runs no drag); an empty function puts exec back.
    using Runner = std::function<void(QDrag&)>;
    static void setRunner(Runner runner);

    // The grid's mouse handling, for a left button on one of its panes. pressed and
    // moved return true when they took the event.
    bool pressed(QTableView& view, int split, QMouseEvent* e);
    bool moved(QMouseEvent* e);
    void released(QMouseEvent* e);
    // A drag event over any of the grid's parts, at its point in pane 0's viewport;
    // false when it is no row drag of this grid's.
    bool takeEvent(QEvent* e, QPoint pos);
    // Lets the drag go on over that widget (a header, a horizontal scroll bar, the grouping area).
    void watch(QWidget& w);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Press {                               // a press held back, that may start a drag
        QModelIndex index;
        QPoint pos;
        int split;
    };
    void exec();
    bool isOwnDrag(const QDropEvent& e) const;
    void flushLeave();                           // reports a leave that no enter of the grid followed

    DataGrid& grid_;
    bool enabled_ = false;
    bool anyRow_ = false;
    bool dragging_ = false;
    QPointer<QDrag> drag_;                       // the drag running, for its pointer pictures
    QPixmap picture_;
    std::optional<Press> press_;
    bool entered_ = false;
    bool leavePending_ = false;
    QTimer* repeat_;                             // the drag-over again while the pointer rests over no row
    QPoint at_;
    int shift_ = 0;
    bool refused_ = false;
};

} // namespace grid
