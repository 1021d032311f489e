#pragma once
// FenPreview ("Apercu avant impression"): the preview of a laid-out report,
// modal, maximised; its viewer fills the window and opens at the page width.
// The viewer's print button prints through its owner's print dialog.

#include "platform/report/PageModel.h"

#include <QDialog>
#include <functional>

namespace report { class ReportPreview; }

namespace printing {

class FenPreview : public QDialog {
    Q_OBJECT
public:
    FenPreview(const report::PageModel& pages, std::function<void()> print, QWidget* parent = nullptr);
    report::ReportPreview* CRViewer1;
};

} // namespace printing
