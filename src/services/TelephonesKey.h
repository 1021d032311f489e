#pragma once
// Ctrl+E opens the telephone list from the entry windows (the user file,
// reservation, withdrawal, group-change, dispatch, trip-made, print and options
// windows), whichever of their controls has the focus: the window sees the key
// before its controls do, as a list that is open sees it too.

class QWidget;

namespace services {

// From now on Ctrl+E, whatever other modifiers, opens the telephone list
// (modal) when the focus is in `window`; the key then goes on to the control.
// Lasts as long as the window.
void previewTelephonesKey(QWidget& window);

} // namespace services
