#include "platform/grid/GroupingArea.h"

#include "platform/grid/DataGrid.h"
#include "platform/grid/GroupColumns.h"

#include <QMouseEvent>
#include <QPainter>

namespace grid {

namespace {
constexpr int kMargin = 4;
constexpr int kGap = 6;
} // namespace

GroupingArea::GroupingArea(DataGrid& grid) : QWidget(&grid), grid_(grid)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Dark);
    hide();
}

int GroupingArea::bandHeight() const { return fontMetrics().height() + 4 * kMargin + 2; }

QList<QRect> GroupingArea::boxRects() const
{
    const QFontMetrics fm = fontMetrics();
    QList<QRect> rects;
    int x = kMargin;
    for (const KeyBox& b : grid_.groupColumns().boxes()) {
        rects.append(QRect(x, kMargin, fm.horizontalAdvance(b.caption) + 16, height() - 2 * kMargin));
        x = rects.last().right() + 1 + kGap;
    }
    return rects;
}

QRect GroupingArea::boxRect(int position) const
{
    const QList<KeyBox> boxes = grid_.groupColumns().boxes();
    const QList<QRect> rects = boxRects();
    for (int i = 0, column = 0; i < boxes.size(); ++i) {
        if (!boxes[i].column) continue;
        if (column++ == position) return rects[i];
    }
    return {};
}

int GroupingArea::positionAt(int x) const
{
    const int n = grid_.groupColumns().count();
    for (int i = 0; i < n; ++i)
        if (x < boxRect(i).center().x()) return i;
    return n;
}

void GroupingArea::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QList<KeyBox> boxes = grid_.groupColumns().boxes();
    if (boxes.isEmpty()) {
        p.setPen(palette().color(QPalette::Light));
        p.drawText(rect().adjusted(kMargin, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, DataGrid::groupingAreaText());
        return;
    }
    const QList<QRect> rects = boxRects();
    for (int i = 0; i < boxes.size(); ++i) {
        const QRect r = rects[i];
        p.fillRect(r, palette().button());
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.drawText(r, Qt::AlignCenter, boxes[i].caption);
    }
}

void GroupingArea::mousePressEvent(QMouseEvent* e)
{
    pressed_ = -1;
    if (e->button() != Qt::LeftButton) return;
    for (int i = 0; i < grid_.groupColumns().count(); ++i)
        if (boxRect(i).contains(e->position().toPoint())) pressed_ = i;
}

void GroupingArea::mouseMoveEvent(QMouseEvent* e) { e->setAccepted(pressed_ >= 0); }

void GroupingArea::mouseReleaseEvent(QMouseEvent* e)
{
    const int from = pressed_;
    pressed_ = -1;
    if (from < 0 || e->button() != Qt::LeftButton) return;
    const QPoint p = e->position().toPoint();
    if (!rect().contains(p)) {
        grid_.groupingMove(from, -1);
        return;
    }
    int to = positionAt(p.x());
    if (to > from) --to;   // the box leaves its own place first
    if (to != from) grid_.groupingMove(from, to);
}

} // namespace grid
