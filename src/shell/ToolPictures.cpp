/*
 * Draws the tool icons with vector code instead of loading image files. toolPicture takes a name,
 * answers from a cache if it can, and otherwise finds the drawing function in a table built on
 * first use and has render run it once for each of five pixel sizes. The drawing functions combine
 * shared shapes, such as a page, a calendar or a bus, with a badge, pencil or arrow painted on
 * top. They work on one painter, so a later shape covers an earlier one, and pen, brush and font
 * stay as the last shape left them unless it restores them.
 */
#include "shell/ToolPictures.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace shell {

namespace {

// Pictures are drawn on a 32 x 32 grid and rendered at two sizes.
using Draw = std::function<void(QPainter&)>;

const QColor kInk(40, 40, 48);
const QColor kBlue(36, 99, 180);
const QColor kGreen(38, 140, 62);
const QColor kRed(196, 44, 44);
const QColor kOrange(222, 130, 20);
const QColor kPaper(252, 252, 246);
const QColor kTeal(20, 130, 140);
const QColor kPurple(120, 70, 160);

// Widths are in grid units and scale with the painter: a width of 2 is 1 pixel in the 16-pixel
// picture and 3 pixels in the 48-pixel one. Round caps lengthen a line by half its width at both
// ends.
QPen pen(const QColor& c, qreal w = 2) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// The sheet's upper right corner is cut by a fixed 6 units whatever the size of r, so r must be
// clearly wider and taller than that.
void page(QPainter& p, QRectF r = {7, 3, 18, 25})
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 6, r.top());
    path.lineTo(r.right(), r.top() + 6);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(pen(kInk, 1.5));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - 6, r.top()), QPointF(r.right() - 6, r.top() + 6));
    p.drawLine(QPointF(r.right() - 6, r.top() + 6), QPointF(r.right(), r.top() + 6));
    p.setPen(pen(QColor(150, 150, 160), 1.2));
    // Text lines start 10 below the top, clear of the fold, and stop 3 short of the bottom. The
    // default sheet (top 3, bottom 28) gets lines at 13, 17 and 21; one of height 17 gets a single
    // line.
    for (qreal y = r.top() + 10; y < r.bottom() - 3; y += 4) p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

// Every measure is multiplied by s around the point at, which lies between head and shoulders.
// With s = 0.6 the head has radius 3 and the body is 10.8 x 7.2. Without a pen no outline adds to
// these sizes.
void person(QPainter& p, const QColor& c, QPointF at = {16, 16}, qreal s = 1)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(at.x(), at.y() - 6 * s), 5 * s, 5 * s);
    QPainterPath body;
    body.addRoundedRect(QRectF(at.x() - 9 * s, at.y() + 1 * s, 18 * s, 12 * s), 6 * s, 6 * s);
    p.drawPath(body);
}

void calendar(QPainter& p, const QColor& c)
{
    p.setPen(pen(kInk, 1.5));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(4, 6, 24, 22), 2, 2);
    p.setBrush(c);
    p.drawRect(QRectF(4, 6, 24, 6));
    p.setPen(pen(kInk, 2));
    p.drawLine(QPointF(10, 3), QPointF(10, 8));
    p.drawLine(QPointF(22, 3), QPointF(22, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 120, 130));
    // The columns start at x = 7, 12, 17 and 22 and the rows at y = 15, 19 and 23, so the last
    // cell ends at (25, 25.5), inside the frame that ends at 28.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) p.drawRect(QRectF(7 + col * 5, 15 + row * 4, 3, 2.5));
}

// A round mark in the lower right corner, with its white sign.
void badge(QPainter& p, const QColor& c, const std::function<void()>& sign)
{
    // The white rim sets the disc off from the picture beneath, so the badge has to be drawn after
    // it. Centre 24, radius 7 and half the rim reach 31.75, just within the grid.
    p.setPen(pen(Qt::white, 1.5));
    p.setBrush(c);
    p.drawEllipse(QPointF(24, 24), 7, 7);
    // The pen is set before sign runs, so the callbacks only draw their lines and get the same
    // white stroke.
    p.setPen(pen(Qt::white, 2.5));
    sign();
}

void badgePlus(QPainter& p, const QColor& c = kGreen)
{
    // Capturing p by reference works because badge calls the sign before it returns and does not
    // keep it.
    badge(p, c, [&] {
        p.drawLine(QPointF(20, 24), QPointF(28, 24));
        p.drawLine(QPointF(24, 20), QPointF(24, 28));
    });
}

void badgeMinus(QPainter& p)
{
    badge(p, kRed, [&] { p.drawLine(QPointF(20, 24), QPointF(28, 24)); });
}

void badgeCross(QPainter& p)
{
    badge(p, kRed, [&] {
        p.drawLine(QPointF(21, 21), QPointF(27, 27));
        p.drawLine(QPointF(27, 21), QPointF(21, 27));
    });
}

// The pencil is drawn lying along the x axis with its point at the origin, then moved to tip and
// turned. As y grows downwards, -45 degrees makes it rise to the right: the barrel's end at x = 20
// lands about 14 right of the tip and 14 above it.
void pencil(QPainter& p, QPointF tip = {17, 28})
{
    // Saving and restoring undoes the move and the turn, as well as pen and brush; otherwise
    // whatever is drawn next would be tilted too.
    p.save();
    p.translate(tip);
    p.rotate(-45);
    p.setPen(pen(kInk, 1.2));
    p.setBrush(kOrange);
    p.drawRect(QRectF(4, -3, 16, 6));
    p.setBrush(QColor(240, 200, 150));
    QPolygonF cone{{0, 0}, {4, -3}, {4, 3}};
    p.drawPolygon(cone);
    p.setBrush(QColor(230, 120, 140));
    p.drawRect(QRectF(20, -3, 3, 6));
    p.restore();
}

void magnifier(QPainter& p, QPointF c = {13, 13}, qreal r = 8)
{
    p.setPen(pen(kInk, 3));
    // The handle starts on the rim, as 0.7 is about the cosine of 45 degrees, and is drawn first
    // so that the lens covers its rounded start. With the defaults it ends at 13 + 8 * 1.9 = 28.2
    // on both axes.
    p.drawLine(c + QPointF(r * 0.7, r * 0.7), c + QPointF(r * 1.9, r * 1.9));
    p.setPen(pen(kInk, 2));
    p.setBrush(QColor(200, 230, 250));
    p.drawEllipse(c, r, r);
}

void funnel(QPainter& p, const QColor& c = kBlue)
{
    QPolygonF f{{4, 5}, {28, 5}, {18, 16}, {18, 27}, {14, 24}, {14, 16}};
    p.setPen(pen(kInk, 1.5));
    p.setBrush(c);
    p.drawPolygon(f);
}

// Draws the shaft and two barbs of length 5 at the to end. The two points must differ, since the
// barbs take their direction from the line between them.
void arrow(QPainter& p, QPointF from, QPointF to, const QColor& c, qreal w = 2.5)
{
    p.setPen(pen(c, w));
    p.drawLine(from, to);
    // The line runs backwards, from the tip to the start, because setLength and setAngle keep the
    // first point fixed: both barbs thus begin at the tip. For (4, 11) to (28, 11) its angle is
    // 180, so the barbs lie at 215 and 145 degrees.
    const QLineF l(to, from);
    QLineF a = l;
    a.setLength(5);
    a.setAngle(l.angle() + 35);
    QLineF b2 = l;
    b2.setLength(5);
    b2.setAngle(l.angle() - 35);
    p.drawLine(a);
    p.drawLine(b2);
}

// The pixel size is in grid units as well, since the painter's scale applies to text: 22 becomes
// 11 pixels in the 16-pixel picture. The pen gives the text its colour, and Qt substitutes another
// font where the named one is not installed.
void glyph(QPainter& p, const QString& text, const QColor& c, qreal size = 22, QRectF box = {0, 0, 32, 32})
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(int(size));
    f.setBold(true);
    p.setFont(f);
    p.setPen(c);
    p.drawText(box, Qt::AlignCenter, text);
}

void bus(QPainter& p, const QColor& c)
{
    p.setPen(pen(kInk, 1.5));
    p.setBrush(c);
    p.drawRoundedRect(QRectF(3, 8, 26, 15), 3, 3);
    p.setBrush(QColor(210, 235, 250));
    for (int i = 0; i < 3; ++i) p.drawRect(QRectF(6 + i * 7, 11, 5, 5));
    p.setBrush(kInk);
    // The wheels come last, as they overlap the body: they span y = 21 to 27 and the body ends at
    // 23.
    p.drawEllipse(QPointF(9, 24), 3, 3);
    p.drawEllipse(QPointF(23, 24), 3, 3);
}

void house(QPainter& p)
{
    p.setPen(pen(kInk, 1.5));
    p.setBrush(QColor(230, 200, 150));
    p.drawRect(QRectF(6, 15, 14, 12));
    p.setBrush(kRed);
    // The roof's base at y = 16 lies below the top of the walls at 15, so it hides their upper
    // edge. Its right end at 23 leaves the side free for an arrow or a pencil.
    p.drawPolygon(QPolygonF{{3, 16}, {13, 6}, {23, 16}});
    p.setBrush(kInk);
    p.drawRect(QRectF(11, 20, 4, 7));
}

void printer(QPainter& p)
{
    p.setPen(pen(kInk, 1.5));
    p.setBrush(kPaper);
    p.drawRect(QRectF(9, 3, 14, 9));
    p.setBrush(QColor(150, 155, 170));
    // The order gives the depth: the casing hides the foot of the upper sheet, and the lower sheet
    // is then painted over the casing.
    p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(9, 19, 14, 10));
    p.setBrush(kGreen);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(25, 15), 1.5, 1.5);
}

void chart(QPainter& p)
{
    p.setPen(pen(kInk, 1.5));
    p.drawLine(QPointF(4, 28), QPointF(28, 28));
    p.drawLine(QPointF(4, 28), QPointF(4, 4));
    p.setPen(Qt::NoPen);
    const QColor colors[] = {kBlue, kGreen, kOrange, kRed};
    const qreal heights[] = {10, 18, 13, 22};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colors[i]);
        // Since y grows downwards, a bar starts at 27 minus its height to stand on 27, just above
        // the axis at 28. The tallest, 22, reaches up to y = 5.
        p.drawRect(QRectF(7 + i * 5.5, 27 - heights[i], 4, heights[i]));
    }
}

void refresh(QPainter& p)
{
    p.setPen(pen(kGreen, 3));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // arc runs from 60 to 330 degrees and leaves a quarter open, with the arrowhead covering its
    // end at 60 degrees, near (21, 7).
    p.drawArc(QRectF(6, 6, 20, 20), 60 * 16, 270 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF{{20, 2}, {27, 9}, {18, 11}});
}

void windows(QPainter& p, int mode)
{
    p.setPen(pen(kInk, 1.2));
    auto win = [&](QRectF r) {
        p.setBrush(kPaper);
        p.drawRect(r);
        p.setBrush(kBlue);
        p.drawRect(QRectF(r.left(), r.top(), r.width(), 4));
    };
    // Mode 0 stacks two windows, 1 sets them side by side, and any other value overlaps three, the
    // last one in front.
    if (mode == 0) { win({3, 4, 26, 11}); win({3, 17, 26, 11}); }
    else if (mode == 1) { win({3, 4, 12, 24}); win({17, 4, 12, 24}); }
    else { win({3, 3, 18, 15}); win({8, 8, 18, 15}); win({13, 13, 16, 15}); }
}

void cylinder(QPainter& p)
{
    p.setPen(pen(kInk, 1.5));
    p.setBrush(QColor(180, 190, 210));
    p.drawRect(QRectF(6, 8, 20, 17));
    p.setPen(Qt::NoPen);
    // The borderless ellipse hides the body's straight lower edge and rounds it off. Only the
    // front half of its outline is then drawn, and the lid, painted last, covers the straight
    // upper edge in the same way.
    p.drawEllipse(QRectF(6, 20, 20, 8));
    p.setPen(pen(kInk, 1.5));
    p.drawArc(QRectF(6, 20, 20, 8), 180 * 16, 180 * 16);
    p.setBrush(QColor(210, 220, 235));
    p.drawEllipse(QRectF(6, 4, 20, 8));
}

void trash(QPainter& p)
{
    p.setPen(pen(kInk, 1.5));
    p.setBrush(QColor(170, 175, 185));
    p.drawPolygon(QPolygonF{{8, 9}, {24, 9}, {22, 28}, {10, 28}});
    p.drawLine(QPointF(5, 8), QPointF(27, 8));
    p.drawLine(QPointF(13, 5), QPointF(19, 5));
    p.drawLine(QPointF(13, 12), QPointF(13.5, 25));
    p.drawLine(QPointF(19, 12), QPointF(18.5, 25));
}

void rows(QPainter& p, bool grouped)
{
    p.setPen(pen(kInk, 1.2));
    for (int i = 0; i < 4; ++i) {
        p.setBrush(i % 2 ? kPaper : QColor(220, 230, 245));
        p.drawRect(QRectF(12, 4 + i * 6, 16, 6));
    }
    p.setBrush(grouped ? kOrange : kPaper);
    // One tall cell of 24 replaces four cells of 6, so the first column looks merged across all
    // the rows beside it.
    if (grouped) p.drawRect(QRectF(4, 4, 8, 24));
    else for (int i = 0; i < 4; ++i) p.drawRect(QRectF(4, 4 + i * 6, 8, 6));
}

void bands(QPainter& p)
{
    const QColor c[] = {QColor(250, 210, 120), QColor(170, 220, 170), QColor(170, 200, 240), QColor(240, 170, 170)};
    p.setPen(pen(kInk, 1));
    for (int i = 0; i < 4; ++i) {
        p.setBrush(c[i]);
        p.drawRect(QRectF(4, 4 + i * 6, 24, 6));
    }
}

// Keys must match the names passed to toolPicture letter for letter, accents included. A key set
// twice would keep the later drawing without any warning.
QHash<QString, Draw> pictures()
{
    QHash<QString, Draw> d;
    d["btnCreer"] = [](QPainter& p) { page(p); badgePlus(p); };
    d["btnCreerReservationReg"] = [](QPainter& p) { calendar(p, kBlue); badgePlus(p); };
    d["btnCreerReservationOcc"] = [](QPainter& p) { calendar(p, kTeal); badgePlus(p); };
    d["btnModifier"] = [](QPainter& p) { page(p); pencil(p); };
    d["btnModifierUsagers"] = [](QPainter& p) { person(p, kBlue, {13, 14}); pencil(p); };
    // At scale 0.6 around (16, 18) the figure spans x = 10.6 to 21.4, which keeps it inside the
    // page's 7 to 25.
    d["btnModifierAdmission"] = [](QPainter& p) { page(p); person(p, kBlue, {16, 18}, 0.6); pencil(p); };
    d["btnModifierAdresse"] = [](QPainter& p) { house(p); pencil(p, {19, 29}); };
    d["btnRetirer"] = [](QPainter& p) { page(p); badgeCross(p); };
    d["btnConsulter"] = [](QPainter& p) { page(p, {4, 3, 18, 25}); magnifier(p, {20, 19}, 6); };
    d["btnReactiver"] = [](QPainter& p) { page(p); refresh(p); };
    // A function that takes just the painter can be stored directly. Shapes with default arguments
    // need a lambda, because a std::function cannot fill in defaults.
    d["btnImprimer"] = printer;
    d["btnCouper"] = [](QPainter& p) { glyph(p, QString(QChar(0x2702)), kInk, 26); };
    d["btnCopier"] = [](QPainter& p) { page(p, {4, 2, 16, 21}); page(p, {12, 9, 16, 21}); };
    d["btnColler"] = [](QPainter& p) {
        p.setPen(pen(kInk, 1.5));
        p.setBrush(QColor(190, 140, 90));
        p.drawRoundedRect(QRectF(5, 5, 18, 23), 2, 2);
        p.setBrush(QColor(160, 160, 170));
        p.drawRect(QRectF(10, 3, 8, 5));
        page(p, {13, 12, 15, 17});
    };
    d["btnRechercher"] = [](QPainter& p) { magnifier(p); };
    d["btnRechercherSuivant"] = [](QPainter& p) { magnifier(p, {11, 11}, 7); arrow(p, {17, 27}, {29, 27}, kGreen); };
    d["btnTrier"] = [](QPainter& p) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kBlue);
        p.drawText(QRectF(2, 1, 16, 14), Qt::AlignCenter, QStringLiteral("A"));
        p.drawText(QRectF(2, 17, 16, 14), Qt::AlignCenter, QStringLiteral("Z"));
        arrow(p, {24, 4}, {24, 28}, kInk);
    };
    d["btnFiltrer"] = [](QPainter& p) { funnel(p); };
    d["btnAnnulerFiltre"] = [](QPainter& p) { funnel(p, QColor(150, 170, 200)); badgeCross(p); };
    d["btnSwap"] = [](QPainter& p) { arrow(p, {4, 11}, {28, 11}, kBlue); arrow(p, {28, 22}, {4, 22}, kOrange); };
    d["btnRefresh"] = refresh;
    // The paler, smaller figure is drawn first so that the front one overlaps it.
    d["btnUsagers"] = [](QPainter& p) { person(p, QColor(120, 150, 200), {21, 15}, 0.8); person(p, kBlue, {12, 17}); };
    d["btnReservations"] = [](QPainter& p) { calendar(p, kBlue); };
    d["btnDossiers"] = [](QPainter& p) {
        p.setPen(pen(kInk, 1.5));
        p.setBrush(QColor(240, 200, 100));
        p.drawRoundedRect(QRectF(3, 7, 26, 20), 2, 2);
        p.drawRect(QRectF(3, 5, 10, 4));
        person(p, kBlue, {16, 18}, 0.6);
    };
    d["btnAdmissions"] = [](QPainter& p) { page(p); person(p, kGreen, {16, 18}, 0.6); };
    d["btnDéménagements"] = [](QPainter& p) { house(p); arrow(p, {20, 10}, {30, 10}, kGreen); };
    d["btnReguliers"] = [](QPainter& p) { calendar(p, kBlue); };
    d["btnModiReg"] = [](QPainter& p) { calendar(p, kBlue); pencil(p, {17, 30}); };
    d["btnRetraitsReg"] = [](QPainter& p) { calendar(p, kBlue); badgeMinus(p); };
    d["btnOccasionnels"] = [](QPainter& p) {
        calendar(p, kTeal);
        p.setPen(pen(kRed, 2.5));
        // Clearing the brush is needed here: calendar leaves its grey one set, which would fill
        // the ellipse and hide the days.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(17, 20), 5, 4);
    };
    d["btnRepartition"] = [](QPainter& p) { bus(p, kOrange); };
    d["btnStatistiques"] = chart;
    // This is a different key from btnRepartition without the accent, and the pencil tells the two
    // buses apart.
    d["btnRépartition"] = [](QPainter& p) { bus(p, kOrange); pencil(p, {17, 31}); };
    d["btnHeureRepartition"] = [](QPainter& p) {
        p.setPen(pen(kInk, 2));
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(16, 16), 12, 12);
        p.drawLine(QPointF(16, 16), QPointF(16, 8));
        p.drawLine(QPointF(16, 16), QPointF(22, 19));
    };
    d["btnAutoRep"] = [](QPainter& p) { bus(p, kPurple); glyph(p, QStringLiteral("A"), Qt::white, 10, {10, 0, 12, 10}); };
    d["btnAutoRepRoutes"] = [](QPainter& p) { bus(p, kBlue); glyph(p, QStringLiteral("R"), kInk, 10, {10, 0, 12, 9}); };
    d["btnAutoRepCourses"] = [](QPainter& p) { bus(p, kGreen); glyph(p, QStringLiteral("C"), kInk, 10, {10, 0, 12, 9}); };
    d["btnMAJStatistiques"] = [](QPainter& p) { chart(p); badgePlus(p, kBlue); };
    d["btnStatsComplementaires"] = [](QPainter& p) { chart(p); pencil(p, {17, 31}); };
    d["btnTelephones"] = [](QPainter& p) { glyph(p, QString(QChar(0x260E)), kInk, 26); };
    d["btnOptions"] = [](QPainter& p) { glyph(p, QString(QChar(0x2699)), QColor(90, 90, 110), 28); };
    d["btnOuvrirDB"] = cylinder;
    // The arrow runs from right to left, its tip inside the cylinder.
    d["btnDorvik3"] = [](QPainter& p) { cylinder(p); arrow(p, {30, 16}, {18, 16}, kGreen, 3); };
    d["btnEpurationUsagers"] = [](QPainter& p) { trash(p); };
    d["btnEpurationStats"] = [](QPainter& p) { trash(p); };
    d["btnEpurationAdressesUsagers"] = [](QPainter& p) { trash(p); };
    d["btnEpurationArrets"] = [](QPainter& p) { trash(p); };
    d["btnAssistant"] = [](QPainter& p) { bus(p, kOrange); glyph(p, QStringLiteral("?"), kBlue, 12, {18, 0, 14, 12}); };
    d["btnCouleurs"] = bands;
    d["btnMerge"] = [](QPainter& p) { rows(p, true); };
    d["btnHorizontal"] = [](QPainter& p) { windows(p, 0); };
    d["btnVertical"] = [](QPainter& p) { windows(p, 1); };
    d["btnCascade"] = [](QPainter& p) { windows(p, 2); };
    d["btnContenuAide"] = [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(16, 16), 13, 13);
        glyph(p, QStringLiteral("?"), Qt::white, 20);
    };
    d["btnRechercheAide"] = [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(12, 12), 10, 10);
        glyph(p, QStringLiteral("?"), Qt::white, 14, {2, 2, 20, 20});
        magnifier(p, {22, 22}, 5);
    };
    d["btnApropos"] = [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kTeal);
        p.drawEllipse(QPointF(16, 16), 13, 13);
        glyph(p, QStringLiteral("i"), Qt::white, 20);
    };
    d["btnQuitter"] = [](QPainter& p) {
        p.setPen(pen(kInk, 1.5));
        p.setBrush(QColor(170, 110, 70));
        p.drawRect(QRectF(5, 3, 14, 26));
        p.setBrush(kInk);
        p.drawEllipse(QPointF(16, 16), 1.5, 1.5);
        arrow(p, {16, 16}, {30, 16}, kRed, 3);
    };
    // These last keys are names of bands, not of tools.
    d["barUsagers"] = [](QPainter& p) { person(p, kBlue); };
    d["barReservation"] = [](QPainter& p) { calendar(p, kBlue); };
    return d;
}

// Runs one drawing on a square pixmap of size pixels. The scale maps the 32-unit grid onto it, so
// 20 pixels give a factor of 0.625 and 48 give 1.5.
QPixmap render(const Draw& draw, int size)
{
    QPixmap pm(size, size);
    // A new pixmap has undefined content, so it must be cleared before painting; the untouched
    // parts stay see-through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / 32.0, size / 32.0);
    draw(p);
    return pm;
}

} // namespace

// Call it on the GUI thread once the application object exists, as QPixmap requires that and the
// cache has no lock.
QIcon toolPicture(const QString& name)
{
    static const QHash<QString, Draw> all = pictures();
    static QHash<QString, QIcon> cache;
    if (auto it = cache.constFind(name); it != cache.constEnd()) return *it;
    QIcon icon;
    if (auto it = all.constFind(name); it != all.constEnd()) {
        // With several sizes in the icon, QIcon can choose a drawn one instead of stretching a
        // single picture.
        for (int size : {16, 20, 24, 32, 48}) icon.addPixmap(render(*it, size));
    }
    // The null icon of an unknown name is stored as well, so a repeated request ends at the cache.
    cache.insert(name, icon);
    return icon;
}

} // namespace shell
