/*
 * Builds an unparented label, which the caller or its layout must take over, with its buddy
 * already set.
 */
#include "platform/controls/Caption.h"

#include <QLabel>

namespace controls {

QLabel* caption(const QString& text, QWidget* buddy, bool bold)
{
    auto* l = new QLabel(text);
    l->setBuddy(buddy);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

} // namespace controls
