/*
 * Lets handlers see, alter or swallow a key before QLineEdit acts on it.
 */
#include "platform/controls/TextBox.h"

#include "platform/controls/KeyHooks.h"
#include "platform/ui/VirtualKey.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace controls {

void TextBox::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // Focus coming back from a popup or another window does not count as a new entry.
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason) emit gotFocus();
}

void TextBox::keyPressEvent(QKeyEvent* e)
{
    const HookedKey k = runKeyHooks(*e, [this](int& c, int s) { emit keyDown(c, s); },
                                    [this](int& c) { emit keyPress(c); });
    if (k.swallowed()) return;
    // A handler replaced the character: the new one is inserted directly, and 0 drops it.
    if (k.typedCharacter >= 32 && k.character != k.typedCharacter) {
        if (k.character != 0) insert(QString(QChar(k.character)));
        return;
    }
    // QLineEdit handles a substitute event for the altered key.
    if (k.changed()) {
        QKeyEvent other(QEvent::KeyPress, ui::qtKey(k.keyCode), ui::qtModifiers(k.keyCode, k.shift));
        QLineEdit::keyPressEvent(&other);
        return;
    }
    QLineEdit::keyPressEvent(e);
}

} // namespace controls
