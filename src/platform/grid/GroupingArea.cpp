/*
 * Draws the key boxes and turns mouse gestures into changes of the grid's GroupColumns. Box drags
 * arrive through the widget's own mouse events and end in move(); header drags are seen through an
 * event filter on the header's viewport and end in drop(). Both save the previous list, apply the
 * change and call changed() only if the list differs, which lets the handler cancel. Box geometry
 * is recomputed from the captions on each use, so painting and hit testing agree.
 */
#include "platform/grid/GroupingArea.h"

#include "platform/grid/DataGrid.h"
#include "platform/grid/GroupColumns.h"

#include <QCoreApplication>
#include <QHeaderView>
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

QString GroupingArea::hint()
{
    return QStringLiteral("Déplacez l'entête d'une colonne ici afin de spécifier un mode de tri");
}

// Leaves the text 10 pixels over inside its box: a font height of 16 gives a band of 34 and, less
// the margins, boxes of 26.
int GroupingArea::bandHeight() const { return fontMetrics().height() + 4 * kMargin + 2; }

QList<QRect> GroupingArea::boxRects() const
{
    const QFontMetrics fm = fontMetrics();
    QList<QRect> rects;
    int x = kMargin;
    for (const KeyBox& b : grid_.groupColumns().boxes()) {
        rects.append(QRect(x, kMargin, fm.horizontalAdvance(b.caption) + 16, height() - 2 * kMargin));
        // QRect::right() is the last pixel inside the box, so the 1 steps past it before the gap.
        x = rects.last().right() + 1 + kGap;
    }
    return rects;
}

QRect GroupingArea::boxRect(int position) const
{
    const QList<KeyBox> boxes = grid_.groupColumns().boxes();
    const QList<QRect> rects = boxRects();
    // Positions count key columns only. With boxes X (unheaded), A, B, position 1 is B, whose
    // rectangle is rects[2].
    for (int i = 0, column = 0; i < boxes.size(); ++i) {
        if (!boxes[i].column) continue;
        if (column++ == position) return rects[i];
    }
    return {};
}

int GroupingArea::positionAt(int x) const
{
    const int n = grid_.groupColumns().count();
    // The middle of each box decides: left of it the column goes before that box, otherwise after
    // it.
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
        p.drawText(rect().adjusted(kMargin, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, hint());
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
    // boxRect() skips unheaded keys, so their boxes cannot be dragged.
    for (int i = 0; i < grid_.groupColumns().count(); ++i)
        if (boxRect(i).contains(e->position().toPoint())) pressed_ = i;
}

// With no box held, the move is ignored and passes on to the parent widget.
void GroupingArea::mouseMoveEvent(QMouseEvent* e) { e->setAccepted(pressed_ >= 0); }

void GroupingArea::mouseReleaseEvent(QMouseEvent* e)
{
    const int from = pressed_;
    pressed_ = -1;
    if (from < 0 || e->button() != Qt::LeftButton) return;
    const QPoint p = e->position().toPoint();
    if (!rect().contains(p)) {
        move(from, -1);
        return;
    }
    int to = positionAt(p.x());
    // With A, B, C, letting A go between B and C gives 2, which becomes 1 once A is out, so the
    // result is B, A, C.
    if (to > from) --to;   // the box leaves its own place first
    if (to != from) move(from, to);
}

void GroupingArea::watch(QHeaderView& header) { header.viewport()->installEventFilter(this); }

// A header pressed and let go over the band becomes a key column there. The header
// itself is sent the move and release back at the press, so it moves nothing.
bool GroupingArea::eventFilter(QObject* o, QEvent* e)
{
    // The filter sits on the viewport, so the header is the watched object's parent.
    auto* header = o && o->parent() ? qobject_cast<QHeaderView*>(o->parent()) : nullptr;
    if (!header || (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease)) return false;
    auto* me = static_cast<QMouseEvent*>(e);
    if (me->button() != Qt::LeftButton) return false;
    const QPoint pos = me->position().toPoint();
    if (e->type() == QEvent::MouseButtonPress) {
        headerPress_ = header;
        headerSection_ = header->logicalIndexAt(pos);
        headerPressPos_ = pos;
        // The header still handles the press itself; it is only noted here in case the release
        // falls on the band.
        return false;
    }
    const int col = headerSection_;
    // Cleared before the release is sent below: that event comes back through this filter and must
    // pass on to the header.
    headerSection_ = -1;
    if (col < 0 || headerPress_ != header || isHidden()) return false;
    const QPoint inBand = mapFromGlobal(header->viewport()->mapToGlobal(pos));
    if (!rect().contains(inBand)) return false;
    // The header may take the release sent below as a click and select the column, so the selected
    // columns are saved and put back.
    const int start = grid_.SelStartCol(), end = grid_.SelEndCol();
    QWidget* vp = header->viewport();
    const QPoint back = headerPressPos_;
    QMouseEvent moveBack(QEvent::MouseMove, back, vp->mapToGlobal(back), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &moveBack);
    QMouseEvent release(QEvent::MouseButtonRelease, back, vp->mapToGlobal(back), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &release);
    grid_.setSelColumns(start, end);   // not a click on the header
    drop(col, positionAt(inBand.x()));
    // The header has already had its release, so the real one is withheld.
    return true;
}

void GroupingArea::drop(int col, int position)
{
    if (col < 0 || col >= grid_.columnCount()) return;
    GroupColumns& keys = grid_.groupColumns();
    GridColumn& c = grid_.column(col);
    const QList<GridColumn*> before = keys.items();
    const int was = keys.indexOf(c);
    // insert() counts places without the column, so a key moving right shifts down by one, as for
    // a dragged box.
    if (was >= 0 && was < position) --position;
    keys.insert(position, c);
    if (keys.items() != before) changed(before, keys.indexOf(c), col);
}

void GroupingArea::move(int from, int to)
{
    GroupColumns& keys = grid_.groupColumns();
    const QList<GridColumn*> before = keys.items();
    // Taken before the removal, since changed() needs the column's index afterwards; removing a
    // key doesn't destroy the column.
    GridColumn& c = keys.item(from);
    if (to < 0) keys.remove(from);
    else keys.insert(to, c);
    if (keys.items() != before) changed(before, to, c.index());
}

void GroupingArea::changed(const QList<GridColumn*>& before, int position, int col)
{
    repaint();   // the handler works with the arrangement the operator sees
    int cancel = 0;
    emit grid_.groupingChange(position, col, cancel);
    // set() raises no event, so putting the old list back cannot ask the handler again.
    if (cancel) grid_.groupColumns().set(before);
}

} // namespace grid
