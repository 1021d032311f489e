/*
 * The value lives in value_ and, once there is a buddy, in its text as well. A click reads the
 * current value, steps it through setValue, which clamps and writes it back, and then decides
 * whether to emit change.
 */
#include "platform/controls/UpDown.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace controls {

UpDown::UpDown(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(this);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        layout->addWidget(b);
    }
    connect(up_, &QToolButton::clicked, this, [this] { step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
}

void UpDown::setBuddy(QLineEdit* box)
{
    // The box takes the value held here; its former text is overwritten.
    buddy_ = box;
    setValue(value_);
}

void UpDown::setRange(int min, int max)
{
    min_ = min;
    // std::clamp needs min <= max, so a range of 5 to 3 becomes 5 to 5.
    max_ = std::max(min, max);
    setValue(value_);
}

int UpDown::value() const
{
    if (buddy_) {
        bool ok = false;
        const int shown = buddy_->text().trimmed().toInt(&ok);
        // Typed text is clamped for reading but left as it is in the box.
        if (ok) return std::clamp(shown, min_, max_);
    }
    return value_;
}

void UpDown::setValue(int v)
{
    value_ = std::clamp(v, min_, max_);
    if (buddy_) buddy_->setText(QString::number(value_));
}

void UpDown::step(int by)
{
    const int before = value();
    setValue(before + by);
    if (value_ != before || !buddy_) emit change();
}

} // namespace controls
