#pragma once
// Runs a DataGrid's row drag in a test. The offscreen platform runs no drag, so
// while a ScriptedRowDrag lives, a drag that the grid starts (a press and a move
// on its rows) is run by the test's steps instead of QDrag::exec: they move the
// pointer over widgets and let go, and each widget gets the events the window
// system sends it (leave, enter followed by a move, drop).

#include "platform/grid/DataGrid.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace testsupport {

class ScriptedRowDrag {
public:
    using Steps = std::function<void(ScriptedRowDrag&)>;

    explicit ScriptedRowDrag(Steps steps) : steps_(std::move(steps))
    {
        grid::RowDrag::setRunner([this](QDrag& d) {
            drag_ = &d;
            ++runs_;
            steps_(*this);
            leave();   // a drag let go nowhere ends with the pointer out of every widget
            drag_ = nullptr;
        });
    }
    ~ScriptedRowDrag() { grid::RowDrag::setRunner({}); }
    ScriptedRowDrag(const ScriptedRowDrag&) = delete;
    ScriptedRowDrag& operator=(const ScriptedRowDrag&) = delete;

    // The pointer moves to pos of w (w's coordinates), leaving the widget it was over.
    void moveTo(QWidget& w, QPoint pos)
    {
        if (over_ != &w) {
            sendLeave();
            QDragEnterEvent enter(pos, Qt::MoveAction, drag_->mimeData(), Qt::LeftButton, modifiers);
            QCoreApplication::sendEvent(&w, &enter);
            if (!enter.isAccepted()) return;   // not a drop site: it gets no more of the drag
            over_ = &w;
        }
        QDragMoveEvent move(pos, Qt::MoveAction, drag_->mimeData(), Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(&w, &move);
        accepted_ = move.isAccepted();
        at_ = pos;
        QCoreApplication::processEvents();   // the event loop runs between two events of the window system
    }
    // The pointer goes where no widget takes the drag.
    void leave()
    {
        sendLeave();
        QCoreApplication::processEvents();
    }
    // Lets go at the last point; whether the widget there took the rows.
    bool drop()
    {
        if (!over_ || !accepted_) return false;
        QDropEvent d(at_, Qt::MoveAction, drag_->mimeData(), Qt::NoButton, modifiers);
        QCoreApplication::sendEvent(over_, &d);
        over_ = nullptr;
        return d.isAccepted();
    }
    bool accepted() const { return accepted_; }   // the widget under the pointer would take the rows there
    QDrag& drag() { return *drag_; }              // the drag running (in the steps only)
    int runs() const { return runs_; }            // drags started so far

    Qt::KeyboardModifiers modifiers = Qt::NoModifier;   // held during the next events

private:
    void sendLeave()
    {
        if (!over_) return;
        QDragLeaveEvent out;
        QCoreApplication::sendEvent(over_, &out);
        over_ = nullptr;
        accepted_ = false;
    }

    Steps steps_;
    QDrag* drag_ = nullptr;
    QPointer<QWidget> over_;
    QPoint at_;
    bool accepted_ = false;
    int runs_ = 0;
};

} // namespace testsupport
