#pragma once
// What the withdrawal and group-change windows share as modal windows of the
// main window (shown through services::mainwindow::runModalOver): Ctrl+E opening
// the telephone list.

class QKeyEvent;

namespace withdrawals {

// Ctrl+E, whatever other modifiers: the telephone list, modal; the key goes on.
void telephonesOnCtrlE(const QKeyEvent& e);
// The keys both windows share: Ctrl+E as above; returns whether the key is Esc,
// which closes the window as Annuler does.
bool closesOnKey(const QKeyEvent& e);

} // namespace withdrawals
