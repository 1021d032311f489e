#pragma once
// The key-down and key-press hooks of an entry control, run before the control
// handles a key: key-down gets the Windows key code and shift state and may
// change the code (0 swallows the key); key-press then gets the character the
// key types, if any, and may change it (0 withholds it).

#include <QString>
#include <functional>

class QKeyEvent;

namespace controls {

struct HookedKey {
    int keyCode = 0;        // after key-down (0: swallowed, or a key without a code)
    int typedKey = 0;       // before key-down
    int character = 0;      // after key-press (0: none or withheld)
    int typedCharacter = 0; // the key's own character (0: none)
    int shift = 0;
    bool swallowed() const { return typedKey != 0 && keyCode == 0; }
    // The key-press handler set the key's own character to 0: the control does not take it.
    bool withheld() const { return keyCode == typedKey && typedCharacter != 0 && character == 0; }
    bool changed() const { return keyCode != typedKey || character != typedCharacter; }
};

HookedKey runKeyHooks(const QKeyEvent& event, const std::function<void(int&, int)>& keyDown,
                      const std::function<void(int&)>& keyPress);

} // namespace controls
