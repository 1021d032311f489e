#pragma once
// The users module in the program: the users list (installFenUsagers, its
// public members and the form "FenUsagers" the main window hosts,
// shell/ListWindow.h) and the user-file window (installFenAddUsager).

namespace users {

void installUsers();

} // namespace users
