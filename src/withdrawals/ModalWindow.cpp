#include "withdrawals/ModalWindow.h"

#include "services/CallOuts.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>

namespace withdrawals {

namespace {

// Sees the keys of the whole program and takes those whose focus is in its window.
class TelephonesKey : public QObject {
public:
    explicit TelephonesKey(QDialog& window) : QObject(&window), window_(window) { qApp->installEventFilter(this); }
    ~TelephonesKey() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Once per key, as the focused control receives it. An open combo list
        // is a window of its own: it passes its keys on to its combo.
        if (event->type() != QEvent::KeyPress) return false;
        QWidget* focus = QApplication::focusWidget();
        if (watched != focus || !window_.isAncestorOf(focus)) return false;
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_E && (k->modifiers() & Qt::ControlModifier))
            services::CallOuts::call(services::members::FenTelephones::Show);
        return false;
    }

private:
    QDialog& window_;
};

} // namespace

void previewTelephonesKey(QDialog& window) { new TelephonesKey(window); }

} // namespace withdrawals
