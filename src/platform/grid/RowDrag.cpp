#include "platform/grid/RowDrag.h"

#include "platform/grid/DataGrid.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VirtualKey.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

namespace grid {

namespace {
RowDrag::Runner& runner()
{
    static RowDrag::Runner r;
    return r;
}
} // namespace

RowDrag::RowDrag(DataGrid& grid) : QObject(&grid), grid_(grid), repeat_(new QTimer(this))
{
    repeat_->setInterval(100);
    connect(repeat_, &QTimer::timeout, this, [this] {
        if (dragging_ && entered_ && !leavePending_) moveTo(at_);
    });
}

void RowDrag::setRunner(Runner r) { runner() = std::move(r); }

void RowDrag::setRepeatInterval(int ms)
{
    repeat_->setInterval(qMax(0, ms));
    if (ms <= 0) repeat_->stop();
}

void RowDrag::setPicture(const QPixmap& picture)
{
    picture_ = picture;
    if (!dragging_ || picture.isNull()) return;
    // The picture is the pointer, over a place that takes the rows or not.
    if (drag_) {
        drag_->setDragCursor(picture, Qt::MoveAction);
        drag_->setDragCursor(picture, Qt::IgnoreAction);
    }
    QGuiApplication::changeOverrideCursor(QCursor(picture));   // at once, not at the next move
}

// ---- the press that may start a drag

bool RowDrag::pressed(QTableView& view, int split, QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    const QModelIndex at = view.indexAt(pos);
    if (!enabled_ || !at.isValid() || (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
        || !(anyRow_ || grid_.selBookmarks().contains(grid_.rowBookmark(at.row()))))
        return false;
    press_ = Press{at, pos, split};
    e->accept();
    return true;
}

bool RowDrag::moved(QMouseEvent* e)
{
    if (!press_) return false;
    if ((e->position().toPoint() - press_->pos).manhattanLength() >= QApplication::startDragDistance()) {
        const Press p = *press_;
        press_.reset();
        if (start(p.split, p.index.row(), p.index.column())) exec();
    }
    return true;
}

void RowDrag::released(QMouseEvent* e)
{
    if (!press_ || e->button() != Qt::LeftButton) return;
    const QModelIndex at = press_->index;   // no drag: the held-back click
    press_.reset();
    grid_.selectionModel()->clearSelection();
    grid_.selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
}

// ---- the drag's steps

bool RowDrag::start(int split, int row, int col)
{
    const db::Bookmark b = grid_.rowBookmark(row);
    if (!enabled_ || dragging_ || b.isNull() || (!anyRow_ && !grid_.selBookmarks().contains(b))) return false;
    int cancel = 0;
    emit grid_.rowDragStart(split, b.toVariant(), col, cancel);
    if (cancel || grid_.selBookmarks().count() == 0) return false;
    dragging_ = true;
    entered_ = false;
    refused_ = false;
    shift_ = ui::shiftState(QGuiApplication::keyboardModifiers());
    return true;
}

void RowDrag::moveTo(QPoint pos)
{
    if (!dragging_) return;
    const int row = grid_.visibleRowAt(pos.y());
    const int state = entered_ ? 2 : 0;
    entered_ = true;
    int cancel = 0;
    emit grid_.rowDragOver(row >= 0 ? grid_.rowBookmark(row).toVariant() : QVariant(), ui::pixelsToTwips(pos.x()),
                           ui::pixelsToTwips(pos.y()), state, cancel);
    // Over the headers or under the rows the drop still counts: it lands on the current row,
    // which the window moves while the pointer is there.
    refused_ = cancel != 0;
    at_ = pos;
    if (row < 0 && dragging_ && repeat_->interval() > 0) {
        if (!repeat_->isActive()) repeat_->start();
    } else {
        repeat_->stop();
    }
}

void RowDrag::leave()
{
    if (!dragging_ || !entered_) return;
    entered_ = false;
    repeat_->stop();
    refused_ = true;
    int cancel = 0;
    emit grid_.rowDragOver(QVariant(), 0, 0, 1, cancel);
}

bool RowDrag::drop(QPoint pos)
{
    if (!dragging_) return false;
    const int row = grid_.visibleRowAt(pos.y());
    const bool refused = refused_;
    cancel();
    if (refused) return false;
    emit grid_.rowDrop(row >= 0 ? grid_.rowBookmark(row).toVariant() : QVariant(), ui::pixelsToTwips(pos.x()),
                       ui::pixelsToTwips(pos.y()));
    return true;
}

void RowDrag::cancel()
{
    dragging_ = false;
    entered_ = false;
    leavePending_ = false;
    repeat_->stop();
}

void RowDrag::exec()
{
    for (int s = 0; s < grid_.splitCount(); ++s) {
        QTableView& v = grid_.split(s).view();
        for (QWidget* w : {v.viewport(), v.horizontalHeader()->viewport(), static_cast<QWidget*>(v.horizontalScrollBar())})
            w->setAcceptDrops(true);
    }
    grid_.groupingArea()->setAcceptDrops(true);
    auto* drag = new QDrag(&grid_);   // the grid is the drag's source
    drag_ = drag;
    auto* data = new QMimeData;
    QStringList marks;
    for (db::Bookmark b : grid_.selBookmarks().items()) marks << b.toVariant().toString();
    data->setData(QStringLiteral("application/x-velmoran-grid-rows"), marks.join(QLatin1Char(',')).toUtf8());
    drag->setMimeData(data);
    setPicture(picture_);
    if (runner()) runner()(*drag);
    else drag->exec(Qt::MoveAction);
    flushLeave();
    cancel();   // dropped elsewhere, or let go outside any target
    drag_ = nullptr;
    drag->deleteLater();
}

// ---- the Qt drag events

// The drag's own data, when no platform drag names the grid as its source (a runner's events).
bool RowDrag::isOwnDrag(const QDropEvent& e) const
{
    return e.source() == &grid_ || (drag_ && e.mimeData() == drag_->mimeData());
}

void RowDrag::flushLeave()
{
    if (!leavePending_) return;
    leavePending_ = false;
    leave();
}

bool RowDrag::takeEvent(QEvent* e, QPoint pos)
{
    if (!dragging_) return false;
    if (e->type() != QEvent::DragLeave) leavePending_ = false;   // still over the grid
    switch (e->type()) {
    case QEvent::DragLeave:
        // The pointer may only go from one of the grid's parts to another (rows, headers,
        // grouping area, panes): the window system sends that enter right after this leave.
        leavePending_ = true;
        QTimer::singleShot(0, this, [this] { flushLeave(); });
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* d = static_cast<QDragMoveEvent*>(e);
        if (!isOwnDrag(*d)) return false;
        if (const int shift = ui::shiftState(d->modifiers()); shift != shift_) {
            shift_ = shift;
            emit grid_.rowDragKeys(shift);
        }
        if (!dragging_) return true;   // the handler ended the drag
        moveTo(pos);
        if (refused_ && e->type() == QEvent::DragMove) d->ignore();   // entering is always taken
        else d->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(e);
        if (!isOwnDrag(*d)) return false;
        if (drop(pos)) d->acceptProposedAction();
        else d->ignore();
        return true;
    }
    default:
        return false;
    }
}

void RowDrag::watch(QWidget& w) { w.installEventFilter(this); }

bool RowDrag::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop: break;
    default: return false;
    }
    auto* w = qobject_cast<QWidget*>(o);
    auto* bar = qobject_cast<QScrollBar*>(o);
    if (!dragging_ || !w || (bar && bar->orientation() != Qt::Horizontal)) return false;
    QPoint at;
    if (e->type() != QEvent::DragLeave)
        at = grid_.viewport()->mapFromGlobal(w->mapToGlobal(static_cast<QDropEvent*>(e)->position().toPoint()));
    return takeEvent(e, at);
}

} // namespace grid
