/*
 * Builds a modal, maximised window around one report viewer, hands it the page model and the
 * caller's print function, and then leaves display and printing to the viewer.
 */
#include "printing/FenPreview.h"

#include "platform/report/ReportPreview.h"
#include "platform/ui/BusyCursor.h"

#include <QVBoxLayout>

namespace printing {

FenPreview::FenPreview(const report::PageModel& pages, std::function<void()> print, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FenPreview"));
    setWindowTitle(QStringLiteral("Apercu avant impression"));
    setModal(true);
    // Lives until the constructor returns, so the busy cursor covers the loading of the pages.
    ui::BusyCursor busy;
    CRViewer1 = new report::ReportPreview(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CRViewer1);
    CRViewer1->setModel(pages);
    CRViewer1->setZoomPageWidth();
    // print is moved into the viewer and must not be used after this line.
    CRViewer1->setPrintHandler(std::move(print));
    setWindowState(Qt::WindowMaximized);
}

} // namespace printing
