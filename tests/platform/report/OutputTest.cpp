/*
 * Follows laid-out pages to their outputs: a PDF file, a printer, an image and the preview widget.
 * A helper builds a report with a generated plain list and returns its page model, which the tests
 * hand to the code under test without a database. PDF contents are read back with an external
 * tool; where that gives no text, the text checks are skipped, after the writing itself has been
 * checked.
 */
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRenderer.h"

#include "support/TestSupport.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Orientation 2 is landscape and paper 5 is Legal, as the printer test shows; the defaults of 1
// give upright Letter pages of 612 by 792 points.
report::PageModel sample(int rows, int orientation = 1, int paper = 1)
{
    const char* def = R"({ "name": "crpEchantillon", "table": "T", "title": "Échantillon d'usagers",
      "formulas": ["''"], "fields": [ {"name": "Nom", "type": "text", "length": 30}, {"name": "Age", "type": "long"} ],
      "list": "*" })";
    report::Report r(report::ReportDefinition::fromJson(def));
    r.setFormulaText(1, QStringLiteral("'Centre d''accueil'"));
    r.setPaperOrientation(orientation);
    r.setPaperSize(paper);
    std::vector<std::vector<db::Value>> data;
    // Ages run from 20 to 79 and start over, since i % 60 wraps: row 60 is 20 again.
    for (int i = 0; i < rows; ++i)
        data.push_back({db::Value(QStringLiteral("Usager %1").arg(i)), db::Value(qint64(20 + i % 60))});
    r.setRows(std::move(data));
    return r.layout();
}

// The text of a PDF by pdftotext, pages separated by form feeds; empty when the tool is missing.
QString pdfText(const QString& path)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return {};
    QProcess p;
    // The lone dash as last argument sends the text to standard output, where it is read below.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(ReportOutput, APdfHoldsEveryPageWithItsTexts)
{
    testsupport::TempDir dir;
    const report::PageModel m = sample(120);
    ASSERT_EQ(m.pageCount(), 3);
    const QString path = dir.file(QStringLiteral("echantillon.pdf"));
    ASSERT_TRUE(report::writePdf(m, path, QStringLiteral("crpEchantillon")));
    const QString text = pdfText(path);
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // pdftotext ends the last page with a form feed as well, which would otherwise leave an empty
    // fourth part.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    // Has to stop here on a mismatch, as pages[2] below would be out of range.
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Centre d'accueil")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Échantillon d'usagers")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Usager 0")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Usager 119")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Page 2 de 3")));
}

TEST(ReportOutput, APrinterGetsThePaperOfTheJobAndPrintsToAPdfFile)
{
    testsupport::TempDir dir;
    const report::PageModel m = sample(10, 2, 5);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.file(QStringLiteral("imprime.pdf")));
    // Paper and orientation come from the model and must be set before painting starts.
    report::setUpPrinter(printer, m);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Legal);
    ASSERT_TRUE(report::print(m, printer));
    const QString text = pdfText(dir.file(QStringLiteral("imprime.pdf")));
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    EXPECT_TRUE(text.contains(QStringLiteral("Usager 9")));
}

TEST(ReportOutput, APageImageIsPaintedAtTheAskedResolution)
{
    const report::PageModel m = sample(3);
    const QImage img = report::pageImage(m, 0, 36);
    // Letter is 612 by 792 points at 72 to the inch; at 36 dots per inch both sides halve.
    EXPECT_EQ(img.size(), QSize(306, 396));
    // Something dark was painted (the texts), on white paper.
    bool dark = false;
    for (int y = 0; y < img.height() && !dark; ++y)
        for (int x = 0; x < img.width() && !dark; ++x)
            dark = qGray(img.pixel(x, y)) < 128;
    EXPECT_TRUE(dark);
    // This corner pixel lies in the margin, where no text falls, so it must still be paper.
    EXPECT_EQ(img.pixel(1, 1), qRgb(255, 255, 255));
}

TEST(ReportPreviewWidget, OpensAtPageWidthPagesThroughAndPrintsThroughItsOwner)
{
    report::ReportPreview preview;
    preview.resize(900, 700);
    preview.show();
    preview.setModel(sample(120));
    EXPECT_EQ(preview.zoom(), report::ReportPreview::Zoom::PageWidth);
    EXPECT_EQ(preview.pageLabel()->text(), QStringLiteral("Page 1 de 3"));
    EXPECT_FALSE(preview.previousButton()->isEnabled());
    const double narrow = preview.dotsPerInch();
    preview.resize(1200, 700);
    EXPECT_GT(preview.dotsPerInch(), narrow);   // page width follows the window

    QTest::mouseClick(preview.nextButton(), Qt::LeftButton);
    // The page index counts from 0, the label from 1.
    EXPECT_EQ(preview.currentPage(), 1);
    QTest::mouseClick(preview.lastButton(), Qt::LeftButton);
    EXPECT_EQ(preview.pageLabel()->text(), QStringLiteral("Page 3 de 3"));
    EXPECT_FALSE(preview.nextButton()->isEnabled());
    preview.setZoomPercent(100);
    // 100 percent means 96 dots per inch, whatever the width of the window.
    EXPECT_DOUBLE_EQ(preview.dotsPerInch(), 96.0);

    // Without a print handler the button stays hidden. isVisibleTo() asks about the button within
    // the preview, not whether the window is on screen.
    EXPECT_FALSE(preview.printButton()->isVisibleTo(&preview));
    int printed = 0;
    preview.setPrintHandler([&] { ++printed; });
    QTest::mouseClick(preview.printButton(), Qt::LeftButton);
    EXPECT_EQ(printed, 1);
}

} // namespace
