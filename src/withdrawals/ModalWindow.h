#pragma once
// What the withdrawal and group-change windows share as modal windows of the
// main window: shown owned by it, Ctrl+E opening the telephone list.

class QDialog;
class QKeyEvent;

namespace withdrawals {

// Gives the dialog the main window as owner (when there is one) and runs it modally.
void runOwnedModal(QDialog& dialog);
// Ctrl+E, whatever other modifiers: the telephone list, modal; the key goes on.
void telephonesOnCtrlE(const QKeyEvent& e);

} // namespace withdrawals
