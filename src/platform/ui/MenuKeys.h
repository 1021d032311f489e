#pragma once
// Alt with a key is a menu or command key: it opens a menu that has that access
// letter, or runs a key of a window, and never types its letter. The window system
// still gives such a key its text, and Qt's boxes would type it; the filter
// installed here takes the text away before any control sees the key, so the key
// itself still reaches the control's key handling (Alt+Down, the board's Alt
// with digits). AltGr, which arrives as Ctrl+Alt, types as ever.

#include <Qt>

class QCoreApplication;

namespace ui {

// Alt held without Ctrl: a menu or command key.
bool isMenuKey(Qt::KeyboardModifiers modifiers);

// Installs, once, the filter by which a menu key types nothing in any control of any window.
void installMenuKeys(QCoreApplication& app);

} // namespace ui
