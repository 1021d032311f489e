#pragma once
// ReportPreview: the viewer of a laid-out report: one page at a time, with
// page buttons, a zoom list (page width, whole page, 50 % to 200 %) and a
// print button that calls back its owner. Opens at the page-width zoom and
// follows its size. It shows a page model; it neither owns nor changes a report.

#include "platform/report/PageModel.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace report {

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    enum class Zoom { PageWidth, WholePage, Percent };

    explicit ReportPreview(QWidget* parent = nullptr);

    void setModel(PageModel model);
    const PageModel& model() const { return model_; }

    int currentPage() const { return page_; }      // 0-based
    void setCurrentPage(int page);                 // clamped to the pages
    void setZoomPageWidth();
    void setZoomWholePage();
    void setZoomPercent(int percent);
    Zoom zoom() const { return zoom_; }
    double dotsPerInch() const { return dpi_; }    // of the page shown

    // Called by the print button; the button is hidden while none is set.
    void setPrintHandler(std::function<void()> handler);

    QToolButton* previousButton() const { return previous_; }
    QToolButton* nextButton() const { return next_; }
    QToolButton* lastButton() const { return last_; }
    QToolButton* printButton() const { return print_; }
    QLabel* pageLabel() const { return pageLabel_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void render();

    PageModel model_;
    int page_ = 0;
    Zoom zoom_ = Zoom::PageWidth;
    int percent_ = 100;
    double dpi_ = 72;
    std::function<void()> printHandler_;

    QToolButton *first_, *previous_, *next_, *last_, *print_;
    QComboBox* zoomList_;
    QLabel* pageLabel_;
    QScrollArea* scroll_;
    QLabel* image_;
};

} // namespace report
