/*
 * Runs a callback at a window's first show event, through an event filter that is owned by the
 * window and then removes itself.
 */
#include "services/FirstShow.h"

#include <QEvent>
#include <QWidget>

namespace services {

namespace {

class FirstShow : public QObject {
public:
    FirstShow(QWidget& window, std::function<void()> fill) : QObject(&window), fill_(std::move(fill))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show && watched == parent()) {
            // Removed before the callback runs, so a show event raised inside it cannot start it
            // again.
            watched->removeEventFilter(this);
            deleteLater();
            const std::function<void()> fill = std::move(fill_);
            fill();
        }
        return false;
    }

private:
    std::function<void()> fill_;
};

} // namespace

void fillWhenFirstShown(QWidget& window, std::function<void()> fill) { new FirstShow(window, std::move(fill)); }

} // namespace services
