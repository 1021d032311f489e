#pragma once
// Installs the users list in the program: registers FenUsagers' public members
// (services/PublicMembers.h) and the window the main window hosts as its users
// list (the form "FenUsagers", shell/ListWindow.h).

namespace users {

void installeFenUsagers();

} // namespace users
