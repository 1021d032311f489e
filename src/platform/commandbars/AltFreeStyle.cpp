/*
 * Turns off Alt-key navigation of the menu bar by answering that one style hint with 0 and passing
 * every other hint to the wrapped style.
 */
#include "platform/commandbars/AltFreeStyle.h"

#include <QApplication>
#include <QPointer>
#include <QStyleFactory>

namespace commandbars {

int AltFreeStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const
{
    if (hint == SH_MenuBar_AltKeyNavigation) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

AltFreeStyle* AltFreeStyle::instance()
{
    static QPointer<AltFreeStyle> style;
    if (!style) {
        // The proxy takes ownership of its base, so it gets a style of its own.
        style = new AltFreeStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}

} // namespace commandbars
