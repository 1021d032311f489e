#include "platform/controls/KeyHooks.h"

#include "platform/ui/MenuKeys.h"
#include "platform/ui/VirtualKey.h"

#include <QKeyEvent>

namespace controls {

HookedKey runKeyHooks(const QKeyEvent& event, const std::function<void(int&, int)>& keyDown,
                      const std::function<void(int&)>& keyPress)
{
    HookedKey k;
    k.typedKey = k.keyCode = ui::virtualKey(event);
    k.shift = ui::shiftState(event.modifiers());
    const QString text = event.text();
    // A menu key types no character, whatever text the window system gave it.
    if (!ui::isMenuKey(event.modifiers()) && text.size() == 1 &&
        (text[0].isPrint() || text[0] == u'\b' || text[0] == u'\r' || text[0] == u'\x1b'))
        k.typedCharacter = text[0].unicode();
    if (k.keyCode != 0) {   // keys without a code (punctuation) only type their character
        if (keyDown) keyDown(k.keyCode, k.shift);
        if (k.keyCode == 0) return k;   // swallowed: no character either
    }
    // A key turned into another one types nothing of its own.
    k.character = k.keyCode == k.typedKey ? k.typedCharacter : 0;
    if (k.character != 0 && keyPress) keyPress(k.character);
    return k;
}

} // namespace controls
