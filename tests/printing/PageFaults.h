#pragma once
// What a reader sees wrong on a laid-out page, measured in the font and with
// the flags the page is painted with, in points: a text cut at its box, a text
// off the page, two texts that touch or overlap. Returns one line per fault.

#include "platform/report/PageModel.h"
#include "platform/report/ReportRenderer.h"

#include <QStringList>

#include <algorithm>
#include <string>

namespace pagefaults {

// The box the text's ink takes, as the page is painted.
inline QRectF needed(const report::PageText& t) { return report::inkRect(t); }

inline QStringList of(const report::PageModel& model, int page)
{
    QStringList faults;
    const QList<report::PageText>& texts = model.pages.at(page).texts;
    const QRectF sheet(QPointF(0, 0), model.pageSize);
    QList<QRectF> ink;
    for (const report::PageText& t : texts) {
        const QRectF n = needed(t);
        ink << (t.text.isEmpty() ? QRectF() : n.intersected(t.rect));
        if (t.text.isEmpty())
            continue;
        if (n.width() > t.rect.width() + 0.5 || n.height() > t.rect.height() + 0.5)
            faults << QStringLiteral("« %1 » needs %2 x %3 pt in %4 x %5")
                          .arg(t.text)
                          .arg(n.width(), 0, 'f', 1)
                          .arg(n.height(), 0, 'f', 1)
                          .arg(t.rect.width())
                          .arg(t.rect.height());
        if (!sheet.contains(t.rect))
            faults << QStringLiteral("« %1 » lies off the page at x %2 to %3").arg(t.text).arg(t.rect.left()).arg(t.rect.right());
    }
    for (int i = 0; i < ink.size(); ++i)
        for (int j = i + 1; j < ink.size(); ++j) {
            const QRectF& a = ink[i];
            const QRectF& b = ink[j];
            if (a.isEmpty() || b.isEmpty())
                continue;
            const bool sameLine = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) > 1;
            const bool apart = a.right() + 1 <= b.left() || b.right() + 1 <= a.left();
            if (sameLine && !apart)
                faults << QStringLiteral("« %1 » touches « %2 »").arg(texts[i].text, texts[j].text);
        }
    return faults;
}

// The faults of one page, one a line, for a test's message: empty when there are none.
inline std::string listed(const report::PageModel& model, int page)
{
    return of(model, page).join(u'\n').toStdString();
}

} // namespace pagefaults
