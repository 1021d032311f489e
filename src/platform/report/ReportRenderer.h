#pragma once
// Painting a laid-out report: onto any QPainter (the preview's page images),
// into a PDF file (QPdfWriter) and onto a printer (QPrinter). The page size
// and orientation are set on the writer or printer for this job only; the
// system's and the printer's stored defaults are never touched.

#include "platform/report/PageModel.h"

#include <QString>

#include <QFont>

class QPainter;
class QPrinter;
class QImage;

namespace report {

// The font a page text is painted in, `unitToDevice` device units to the point,
// and the flags it is drawn with in its box: what a measure of its ink reads.
QFont textFont(const PageText& text, double unitToDevice = 1);
int textFlags(const PageText& text);
// The box the text's ink takes in its box, in points: its own size, placed by its
// alignment. Measured finely (a tenth of a point), as a print's resolution draws
// it: a screen's whole pixels would round the small sizes up.
QRectF inkRect(const PageText& text);

// Paints one page; the painter's unit is a point (1/72 inch) from the page's top left corner.
void paintPage(QPainter& painter, const Page& page, double unitToDevice);

// The page as an image at `dotsPerInch` (white paper).
QImage pageImage(const PageModel& model, int page, double dotsPerInch);

// Writes every page into a PDF file; false when the file cannot be written.
bool writePdf(const PageModel& model, const QString& path, const QString& title = {});

// Gives the printer the model's paper and orientation for this job.
void setUpPrinter(QPrinter& printer, const PageModel& model);
// Prints the pages the printer's range asks for (all by default), with its copies;
// false when the printer cannot start (no printer, unwritable output file).
bool print(const PageModel& model, QPrinter& printer);

} // namespace report
