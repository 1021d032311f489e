/*
 * Shows a laid-out report on screen, one page at a time, under a bar of page, zoom and print
 * controls. Buttons, keys and the zoom list change the page number or the zoom mode, and each such
 * change ends in render(), which brings the bar up to date and draws the current page again as an
 * image. Pages are drawn when shown and not kept. Printing itself is left to a handler the owner
 * supplies.
 */
#include "platform/report/ReportPreview.h"

#include "platform/report/ReportRenderer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace report {

namespace {
QToolButton* button(QWidget* parent, const QString& name, const QString& text, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}
} // namespace

ReportPreview::ReportPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReportPreview"));
    first_ = button(this, QStringLiteral("btnPremierePage"), QStringLiteral("|◀"), QStringLiteral("Première page"));
    previous_ = button(this, QStringLiteral("btnPagePrecedente"), QStringLiteral("◀"), QStringLiteral("Page précédente"));
    next_ = button(this, QStringLiteral("btnPageSuivante"), QStringLiteral("▶"), QStringLiteral("Page suivante"));
    last_ = button(this, QStringLiteral("btnDernierePage"), QStringLiteral("▶|"), QStringLiteral("Dernière page"));
    print_ = button(this, QStringLiteral("btnImprimer"), QStringLiteral("Imprimer..."), QStringLiteral("Imprimer le rapport"));
    // Stays hidden until setPrintHandler() is given a handler.
    print_->setVisible(false);
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("lblPage"));
    zoomList_ = new QComboBox(this);
    zoomList_->setObjectName(QStringLiteral("cmbZoom"));
    zoomList_->addItems({QStringLiteral("Largeur de page"), QStringLiteral("Page entière"), QStringLiteral("50 %"),
                         QStringLiteral("75 %"), QStringLiteral("100 %"), QStringLiteral("150 %"),
                         QStringLiteral("200 %")});

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    for (QWidget* w : {static_cast<QWidget*>(first_), static_cast<QWidget*>(previous_),
                       static_cast<QWidget*>(pageLabel_), static_cast<QWidget*>(next_), static_cast<QWidget*>(last_)})
        bar->addWidget(w);
    bar->addSpacing(12);
    bar->addWidget(zoomList_);
    bar->addStretch(1);
    bar->addWidget(print_);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scrollPages"));
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    // Created without a parent because setWidget() hands it to the scroll area, which then owns
    // it.
    image_ = new QLabel;
    image_->setObjectName(QStringLiteral("imgPage"));
    scroll_->setWidget(image_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);

    connect(first_, &QToolButton::clicked, this, [this] { setCurrentPage(0); });
    connect(previous_, &QToolButton::clicked, this, [this] { setCurrentPage(page_ - 1); });
    connect(next_, &QToolButton::clicked, this, [this] { setCurrentPage(page_ + 1); });
    connect(last_, &QToolButton::clicked, this, [this] { setCurrentPage(model_.pageCount() - 1); });
    connect(print_, &QToolButton::clicked, this, [this] {
        if (printHandler_)
            printHandler_();
    });
    // activated is sent for the user's choice alone, so the setCurrentIndex() calls in the zoom
    // methods do not come back here. The table follows the order of the list's entries: index 4 is
    // 100 %, and the two zeros hold the places of the fitted modes.
    connect(zoomList_, &QComboBox::activated, this, [this](int index) {
        static const int percents[] = {0, 0, 50, 75, 100, 150, 200};
        if (index == 0)
            setZoomPageWidth();
        else if (index == 1)
            setZoomWholePage();
        else
            setZoomPercent(percents[index]);
    });
}

void ReportPreview::setModel(PageModel model)
{
    model_ = std::move(model);
    page_ = 0;
    render();
}

void ReportPreview::setCurrentPage(int page)
{
    // Callers may pass a page before the first or past the last, as the buttons and keys do with
    // page_ - 1 and page_ + 1. The inner max keeps the upper limit at 0 for an empty model, since
    // clamp needs its limits in order.
    page_ = std::clamp(page, 0, std::max(0, model_.pageCount() - 1));
    render();
}

void ReportPreview::setZoomPageWidth()
{
    zoom_ = Zoom::PageWidth;
    zoomList_->setCurrentIndex(0);
    render();
}

void ReportPreview::setZoomWholePage()
{
    zoom_ = Zoom::WholePage;
    zoomList_->setCurrentIndex(1);
    render();
}

void ReportPreview::setZoomPercent(int percent)
{
    zoom_ = Zoom::Percent;
    percent_ = std::clamp(percent, 10, 400);
    render();
}

void ReportPreview::setPrintHandler(std::function<void()> handler)
{
    printHandler_ = std::move(handler);
    // An empty handler hides the button again.
    print_->setVisible(bool(printHandler_));
}

void ReportPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A fixed percentage does not depend on the window's size, so the page need not be drawn
    // again.
    if (zoom_ != Zoom::Percent)
        render();
}

void ReportPreview::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: setCurrentPage(page_ + 1); return;
    case Qt::Key_PageUp: setCurrentPage(page_ - 1); return;
    case Qt::Key_Home: setCurrentPage(0); return;
    case Qt::Key_End: setCurrentPage(model_.pageCount() - 1); return;
    default: QWidget::keyPressEvent(event);
    }
}

void ReportPreview::render()
{
    const int count = model_.pageCount();
    pageLabel_->setText(count == 0 ? QString() : QStringLiteral("Page %1 de %2").arg(page_ + 1).arg(count));
    // Set before the early return below, so that an empty model leaves the four page buttons
    // disabled.
    first_->setEnabled(page_ > 0);
    previous_->setEnabled(page_ > 0);
    next_->setEnabled(page_ + 1 < count);
    last_->setEnabled(page_ + 1 < count);
    if (count == 0 || model_.pageSize.isEmpty()) {
        image_->clear();
        return;
    }
    const QSize view = scroll_->viewport()->size();
    const double inchesWide = model_.pageSize.width() / 72.0, inchesHigh = model_.pageSize.height() / 72.0;
    const double ratio = devicePixelRatioF();
    switch (zoom_) {
    case Zoom::PageWidth:
        // The scroll bar's width is taken off even while it is hidden, so its appearing does not
        // push the page out of view. A view of 891 pixels with a 17 pixel bar leaves 850, or 100
        // dpi for a page 8.5 inches wide. The floor of 20 keeps a tiny window from giving a zero
        // or negative resolution.
        dpi_ = std::max(20.0, (view.width() - 24 - scroll_->verticalScrollBar()->sizeHint().width()) / inchesWide);
        break;
    case Zoom::WholePage:
        // The smaller of the two resolutions lets both the width and the height fit.
        dpi_ = std::max(20.0, std::min((view.width() - 24) / inchesWide, (view.height() - 24) / inchesHigh));
        break;
    case Zoom::Percent:
        // 100 % is 96 dpi, so 150 % gives 144.
        dpi_ = 96.0 * percent_ / 100.0;
        break;
    }
    // Drawn with as many pixels as the screen really has, then marked with the ratio so it keeps
    // its size: at a ratio of 2, 96 dpi is drawn at 192 and stays sharp.
    QImage img = pageImage(model_, page_, dpi_ * ratio);
    img.setDevicePixelRatio(ratio);
    image_->setPixmap(QPixmap::fromImage(img));
    // The scroll area does not resize its widget by itself here, so the label has to take the new
    // image's size for the scroll bars to match.
    image_->resize(image_->sizeHint());
}

} // namespace report
