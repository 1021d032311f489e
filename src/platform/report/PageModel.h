#pragma once
// PageModel: a laid-out report, page by page: text boxes, rules and filled bars in points
// (1/72 inch) on a page of the report's paper. The renderer paints it on any
// device; tests read its texts.

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace report {

struct PageText {
    QRectF rect;             // on the page, margins included
    QString text;
    Qt::Alignment align = Qt::AlignLeft;
    bool bold = false, italic = false;
    double size = 9;         // points
    bool wrap = false;       // broken over lines inside rect
};

struct PageLine {
    QPointF from, to;
};

struct Page {
    QList<PageText> texts;
    QList<PageLine> lines;
    QList<QRectF> bars;      // filled boxes of bar charts
    QStringList strings() const;     // the texts in placing order
};

struct PageModel {
    QSizeF pageSize;         // points: letter 612 x 792, legal 612 x 1008, swapped in landscape
    int orientation = 1;     // 1 portrait, 2 landscape
    int paperSize = 1;       // 1 letter, 5 legal
    QList<Page> pages;

    int pageCount() const { return int(pages.size()); }
    QStringList strings(int page) const { return pages.at(page).strings(); }
    bool contains(int page, const QString& text) const { return strings(page).contains(text); }
};

} // namespace report
