#include "platform/ui/MenuKeys.h"
#include "platform/ui/AppFilter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace ui {

bool isMenuKey(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier);
}

namespace {

class MenuKeysTypeNothing : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->text().isEmpty() || !isMenuKey(key->modifiers())) return false;
        // An open menu picks its entries by their letters, with Alt or without.
        if (qobject_cast<QMenu*>(watched) || qobject_cast<QMenuBar*>(watched)) return false;
        QKeyEvent bare(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                       key->nativeModifiers(), QString(), key->isAutoRepeat(), key->count());
        // The bare key goes to the control and up its parents as the key would have;
        // the key itself is done with.
        QCoreApplication::sendEvent(watched, &bare);
        key->accept();
        return true;
    }
};

} // namespace

void installMenuKeys(QCoreApplication& app)
{
    installAppFilterOnce<MenuKeysTypeNothing>(app, "velmoranMenuKeys");
}

} // namespace ui
