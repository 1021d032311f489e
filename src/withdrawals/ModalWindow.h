#pragma once
// What the withdrawal and group-change windows share as modal windows of the
// main window (shown through services::mainwindow::runModalOver): they see
// every key before their controls do, and Ctrl+E opens the telephone list
// whichever control has the focus.

class QDialog;

namespace withdrawals {

// From now on Ctrl+E, whatever other modifiers, opens the telephone list
// (modal) when the focus is in `window`; the key then goes on to the control.
// Lasts as long as the window.
void previewTelephonesKey(QDialog& window);

} // namespace withdrawals
