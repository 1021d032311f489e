#pragma once
// The shell's part of the program: wires the main window's needs (the Options
// row, the closing of the connection) and registers the members this part of
// the program provides (fenAbout.Show, ChangeBaseDonnees, RafraichirTout,
// EpureStatistiques).

namespace shell {

void installShell();

} // namespace shell
