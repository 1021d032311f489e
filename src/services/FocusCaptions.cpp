/*
 * Follows the application's focus changes and recolours the captions registered for one window's
 * editors. Each change looks up the caption of the widget left and of the widget entered, then
 * repaints them.
 */
#include "services/FocusCaptions.h"

#include <QApplication>
#include <QWidget>

namespace services {

namespace {
constexpr const char* kPainted = "focusPainted";
}

FocusCaptions::FocusCaptions(QWidget& window) : QObject(&window), window_(window)
{
    connect(qApp, &QApplication::focusChanged, this, &FocusCaptions::focusMoved);
}

void FocusCaptions::paint(QWidget* editor, QWidget* caption)
{
    captions_.insert(editor, caption);
    connect(editor, &QObject::destroyed, this, [this, editor] { captions_.remove(editor); });
}

bool FocusCaptions::isPainted(const QWidget& caption) { return caption.property(kPainted).toBool(); }

QWidget* FocusCaptions::captionOf(QWidget* focused) const
{
    // Climbs from the focused inner widget to a registered editor, stopping at the window; focus
    // in another window finds nothing.
    for (QWidget* w = focused; w && w != &window_; w = w->parentWidget()) {
        const auto it = captions_.constFind(w);
        if (it != captions_.constEnd()) return it->data();
    }
    return nullptr;
}

void FocusCaptions::focusMoved(QWidget* old, QWidget* now)
{
    QWidget* leaving = captionOf(old);
    QWidget* entering = captionOf(now);
    // Skipped when both editors share a caption, which simply stays highlighted.
    if (leaving && leaving != entering) set(leaving, false);
    if (entering) set(entering, true);
}

void FocusCaptions::set(QWidget* caption, bool on)
{
    QPalette p = caption->palette();
    p.setColor(QPalette::WindowText, window_.palette().color(on ? QPalette::Highlight : QPalette::ButtonText));
    caption->setPalette(p);
    caption->setProperty(kPainted, on);
}

} // namespace services
