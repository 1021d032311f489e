#pragma once
// What the options module adds to the running program: the main window's
// import command (ImporteDossiersDorvik), which asks for the folder through
// `demandeRepertoire` (the shell's folder picker) and then shows the import window;
// the options window's members (FenOptions.Show, FenOptions.VoirGrilleOperateurs).

#include <QString>
#include <functional>

namespace options {

using DemandeRepertoire = std::function<void(const std::function<void(const QString& repertoire)>& afficheImportation)>;

void installOptions(DemandeRepertoire demandeRepertoire);

} // namespace options
