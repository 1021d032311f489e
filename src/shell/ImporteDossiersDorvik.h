#pragma once
// The main window's import command: the folder of Dorvik 3.0's tables, then
// the import window. It traps nothing: a failure passes to the main window's
// command that called it.

#include <QString>
#include <functional>

namespace shell {

// Asks for the folder of Dorvik 3.0's tables and, when one is chosen, runs
// `showImportWindow` with it (the import window's RepertoireFichier, shown
// modally). The folder picker is closed afterwards in every case.
void ImporteDossiersDorvik(const std::function<void(const QString& repertoire)>& showImportWindow);

} // namespace shell
