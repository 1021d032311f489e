/*
 * Paints a laid-out page model onto an image, a PDF or a printer, with paintPage as the one
 * routine behind all three. The model stays in points, and each target adds only its scale, which
 * is its resolution over 72. The PDF and the printer get paper and orientation from the same
 * helpers, but print sets no layout itself, so setUpPrinter has to come before it. Painting and
 * ink measurement share their font and flags, so a measured box agrees with the drawn text.
 */
#include "platform/report/ReportRenderer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace report {

namespace {

QPageSize pageSizeOf(const PageModel& model)
{
    // Paper size 5 gives Legal; any other value falls back to Letter.
    return QPageSize(model.paperSize == 5 ? QPageSize::Legal : QPageSize::Letter);
}

QPageLayout::Orientation orientationOf(const PageModel& model)
{
    return model.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

} // namespace

QFont textFont(const PageText& text, double unitToDevice)
{
    // Font sizes are points of the page: under a scale of `unitToDevice` a point
    // size of size / scale gives `size` points on the device.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    // At 300 dpi the scale is 300 / 72, about 4.17, so 10-point text gets a 2.4-point font: 10
    // pixels on the device, which the painter's scale enlarges to about 41.7, again 10 points.
    font.setPointSizeF(text.size / unitToDevice);
    font.setBold(text.bold);
    font.setItalic(text.italic);
    return font;
}

int textFlags(const PageText& text)
{
    return int(text.align | Qt::AlignTop | (text.wrap ? Qt::TextWordWrap : Qt::TextSingleLine));
}

QRectF inkRect(const PageText& text)
{
    constexpr double fine = 10;
    // Built once and used only for its resolution of 720 dpi, at which one point is 10 pixels.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(72 * fine / 0.0254));
        image.setDotsPerMeterY(qRound(72 * fine / 0.0254));
        return image;
    }();
    const QRectF box(text.rect.topLeft() * fine, text.rect.size() * fine);
    const QRectF n = QFontMetricsF(textFont(text), &device).boundingRect(box, textFlags(text), text.text);
    return QRectF(n.topLeft() / fine, n.size() / fine);
}

void paintPage(QPainter& painter, const Page& page, double unitToDevice)
{
    // writePdf and print use one painter for all their pages, so without save and restore the
    // scale would multiply from page to page.
    painter.save();
    painter.scale(unitToDevice, unitToDevice);
    QPen pen(Qt::black);
    pen.setWidthF(0.5);
    painter.setPen(pen);
    for (const PageLine& l : page.lines)
        painter.drawLine(l.from, l.to);
    // Bars go over the lines but under the texts, which would otherwise be covered.
    for (const QRectF& b : page.bars)
        painter.fillRect(b, QColor(150, 160, 175));
    for (const PageText& t : page.texts) {
        if (t.text.isEmpty())
            continue;
        painter.setFont(textFont(t, unitToDevice));
        painter.drawText(t.rect, textFlags(t), t.text);
    }
    painter.restore();
}

QImage pageImage(const PageModel& model, int page, double dotsPerInch)
{
    const double scale = dotsPerInch / 72.0;
    // Adding 0.5 rounds to the nearest pixel: 612 points at 100 dpi give 850.
    QImage image(QSize(int(model.pageSize.width() * scale + 0.5), int(model.pageSize.height() * scale + 0.5)),
                 QImage::Format_RGB32);
    // Set before the painter begins: font points become pixels by this resolution, and textFont
    // counts on it matching the scale.
    image.setDotsPerMeterX(int(dotsPerInch / 0.0254));
    image.setDotsPerMeterY(int(dotsPerInch / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPage(painter, model.pages.at(page), scale);
    return image;
}

bool writePdf(const PageModel& model, const QString& path, const QString& title)
{
    QPdfWriter writer(path);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Velmoran"));
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(pageSizeOf(model), orientationOf(model), QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const double scale = writer.resolution() / 72.0;
    for (int i = 0; i < model.pageCount(); ++i) {
        // Beginning the painter has already opened the first page.
        if (i > 0)
            writer.newPage();
        paintPage(painter, model.pages[i], scale);
    }
    return painter.end();
}

void setUpPrinter(QPrinter& printer, const PageModel& model)
{
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(pageSizeOf(model), orientationOf(model), QMarginsF()));
}

bool print(const PageModel& model, QPrinter& printer)
{
    int first = 1, last = model.pageCount();
    // Printer pages count from 1: a range of 2 to 9 over five pages prints 2 to 5.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double scale = printer.resolution() / 72.0;
    // A range may start at any page, so the index cannot tell which page is the first printed.
    bool firstPage = true;
    for (int i = first; i <= last; ++i) {
        if (!firstPage)
            printer.newPage();
        firstPage = false;
        paintPage(painter, model.pages[i - 1], scale);
    }
    return painter.end();
}

} // namespace report
