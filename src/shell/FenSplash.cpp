/*
 * Paints the start-up picture in code, with a caption and a progress bar laid over its lower part.
 * Etape changes both, repaints at once when the window is visible, then runs the waiting events;
 * that is when a key press can reach keyPressEvent and close the window. No delete-on-close is set
 * here, so closing merely hides it and later calls of Etape still have their widgets to write to.
 */
#include "shell/FenSplash.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace shell {

FenSplash::FenSplash(QWidget* parent)
    // A plain window, not a splash-type one and not kept on top: window managers give
    // no keyboard to splash windows, and the start-up's dialogs, owned by it or not,
    // must show above it.
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FenSplash"));
    setWindowTitle(QStringLiteral("Velmoran"));
    // Lets the window itself hold the keyboard focus, which keyPressEvent depends on.
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(520, 320);

    CTacheDescription = new QLabel(this);
    CTacheDescription->setObjectName(QStringLiteral("CTacheDescription"));
    CTacheDescription->setAlignment(Qt::AlignCenter);
    CTacheDescription->setFrameShape(QFrame::Box);
    CTacheDescription->setAttribute(Qt::WA_TranslucentBackground);
    QFont bold = CTacheDescription->font();
    bold.setBold(true);
    CTacheDescription->setFont(bold);
    CTacheDescription->setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; "
                                                    "border: 1px solid rgba(255,255,255,160); padding: 4px; }"));

    CProgress = new QProgressBar(this);
    CProgress->setObjectName(QStringLiteral("CProgress"));
    CProgress->setRange(0, 100);
    CProgress->setValue(0);
    CProgress->setTextVisible(false);
    CProgress->setFixedHeight(14);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 0, 28, 24);
    layout->addStretch();
    layout->addWidget(CTacheDescription);
    layout->addWidget(CProgress);

    // Centres the window on the area left free by task bars: with 1920 x 1040 available, (959,
    // 519) less (259, 159) puts the corner at (700, 360).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void FenSplash::Etape(const QString& caption, int progress)
{
    CTacheDescription->setText(caption);
    CProgress->setValue(progress);
    // repaint draws before returning, so the step shows even if the work that follows blocks.
    // processEvents can deliver any waiting event, so callers must be ready for other handlers to
    // run inside this call.
    if (isVisible()) repaint();
    QCoreApplication::processEvents();
}

void FenSplash::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // It sees the keys typed while the start-up runs.
    activateWindow();
}

void FenSplash::keyPressEvent(QKeyEvent* e)
{
    e->accept();
    close();
}

void FenSplash::paintEvent(QPaintEvent*)
{
    // The picture: a deep blue field with the program's name.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(18, 52, 110));
    sky.setColorAt(1, QColor(40, 110, 170));
    p.fillRect(rect(), sky);
    p.setPen(QPen(QColor(255, 255, 255, 60), 2));
    // Qt counts arc angles in sixteenths of a degree: each arc starts at 20° and spans 140°,
    // ending at 160°. The four rectangles begin at x = -120, -80, -40 and 0, each 12 pixels lower
    // than the one before.
    for (int i = 0; i < 4; ++i) p.drawArc(QRect(-120 + i * 40, 150 + i * 12, 760, 260), 20 * 16, 140 * 16);
    QFont title = font();
    title.setPointSize(34);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 40, width(), 70), Qt::AlignCenter, QStringLiteral("Velmoran"));
    QFont sub = font();
    sub.setPointSize(11);
    p.setFont(sub);
    p.drawText(QRect(0, 110, width(), 30), Qt::AlignCenter, QStringLiteral("Transport adapté — répartition"));
    p.setPen(QPen(Qt::white, 1));
    // A one-pixel outline covers one pixel more than its rectangle each way, so without the -1 the
    // right and bottom edges would fall outside the window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace shell
