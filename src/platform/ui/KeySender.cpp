#include "platform/ui/KeySender.h"

#include "platform/ui/VirtualKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {

QList<SentKey>& sentLog()
{
    static QList<SentKey> log;
    return log;
}

// The character a letter or digit key types, so a sent character lands in a text box
// as a typed one does (a letter in upper case with Shift alone); none for other keys.
QString typedText(const SentKey& k)
{
    if (k.shift & ~ShiftBit) return {};
    if (k.virtualKey >= vk::Digit0 && k.virtualKey <= vk::Digit9) return k.shift ? QString() : QString(QChar(k.virtualKey));
    if (k.virtualKey >= vk::Numpad0 && k.virtualKey <= vk::Numpad9) return QString(QChar('0' + k.virtualKey - vk::Numpad0));
    if (k.virtualKey >= vk::KeyA && k.virtualKey <= vk::KeyZ) {
        const QChar c(k.virtualKey);
        return QString(k.shift ? c : c.toLower());
    }
    return {};
}

// Carries one queued keystroke to whatever has the focus at delivery time.
// While keys are queued it watches the operator's input: a key or a click
// that arrives first has them delivered before it.
class KeyDelivery : public QObject {
public:
    static const QEvent::Type kType;
    struct Event : QEvent {
        Event(SentKey k) : QEvent(kType), key(k) {}
        SentKey key;
    };

    static KeyDelivery& instance()
    {
        static KeyDelivery* d = new KeyDelivery;   // lives as long as the application
        return *d;
    }

    void queue(SentKey k)
    {
        if (queued_++ == 0) qApp->installEventFilter(this);
        QCoreApplication::postEvent(this, new Event(k));
    }

    bool event(QEvent* e) override
    {
        if (e->type() != kType) return QObject::event(e);
        ++delivered_;
        if (--queued_ == 0) qApp->removeEventFilter(this);
        const SentKey k = static_cast<Event*>(e)->key;
        QPointer<QWidget> target = QApplication::focusWidget();
        if (!target) return true;
        const Qt::Key key = (k.virtualKey == vk::Tab && (k.shift & ShiftBit)) ? Qt::Key_Backtab
                                                                              : qtKey(k.virtualKey);
        const Qt::KeyboardModifiers mods = qtModifiers(k.virtualKey, k.shift);
        const QString text = typedText(k);
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QCoreApplication::sendEvent(target, &press);
        if (!target) return true;
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        QCoreApplication::sendEvent(target, &release);
        return true;
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (queued_ == 0 || !e->spontaneous()) return false;
        switch (e->type()) {
        case QEvent::KeyPress: case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress: case QEvent::MouseButtonDblClick: break;
        default: return false;
        }
        QPointer<QWidget> focus = QApplication::focusWidget();
        // Keys the delivered ones send in turn come first too.
        for (int seen = -1; queued_ > 0 && delivered_ != seen;) {
            seen = delivered_;
            QCoreApplication::sendPostedEvents(this, kType);
        }
        // A key addressed to a widget the sent keys took the focus from goes
        // where the focus is now, as it would have had they come first.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (e->type() != QEvent::KeyPress || !widget || widget->isWindow() || widget != focus) return false;
        QWidget* now = QApplication::focusWidget();
        if (!now || now == widget) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        QKeyEvent moved(k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), ushort(k->count()));
        QCoreApplication::sendEvent(now, &moved);
        return true;
    }

private:
    int queued_ = 0;
    int delivered_ = 0;
};

const QEvent::Type KeyDelivery::kType = QEvent::Type(QEvent::registerEventType());

} // namespace

void KeySender::send(int virtualKey, int shift)
{
    sentLog().append({virtualKey, shift});
    KeyDelivery::instance().queue({virtualKey, shift});
}

const QList<SentKey>& KeySender::log() { return sentLog(); }
void KeySender::clearLog() { sentLog().clear(); }

} // namespace ui
