#include "services/TelephonesKey.h"

#include "services/CallOuts.h"

#include <QApplication>
#include <QKeyEvent>

namespace services {

namespace {

// Sees the keys of the whole program and takes those whose focus is in its window.
class TelephonesKey : public QObject {
public:
    explicit TelephonesKey(QWidget& window) : QObject(&window), window_(window) { qApp->installEventFilter(this); }
    ~TelephonesKey() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Once per key, as the focused control receives it. An open combo list
        // is a window of its own: it passes its keys on to its combo.
        if (event->type() != QEvent::KeyPress) return false;
        QWidget* target = QApplication::focusWidget();
        if (!target || (target != &window_ && !window_.isAncestorOf(target)))
            // The window is not the active one: the control it would give the keys to.
            target = window_.focusWidget() ? window_.focusWidget() : &window_;
        if (watched != target) return false;
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_E && (k->modifiers() & Qt::ControlModifier))
            CallOuts::call(members::FenTelephones::Show);
        return false;
    }

private:
    QWidget& window_;
};

} // namespace

void previewTelephonesKey(QWidget& window) { new TelephonesKey(window); }

} // namespace services
