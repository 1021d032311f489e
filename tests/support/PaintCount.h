#pragma once
// Counts the paints a widget gets while the counter lives: how many times a
// change draws it.

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace testsupport {

class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget& widget) : widget_(&widget) { widget.installEventFilter(this); }
    ~PaintCount() override
    {
        if (widget_) widget_->removeEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++count;
        return false;
    }

private:
    QPointer<QWidget> widget_;
};

} // namespace testsupport
