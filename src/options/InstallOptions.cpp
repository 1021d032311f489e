/*
 * Registers the import call-out alone: the given folder picker runs first and receives
 * AfficheImportation as its continuation.
 */
#include "options/InstallOptions.h"

#include "options/FenImporter.h"
#include "services/CallOuts.h"

namespace options {

void installeOptions(DemandeRepertoire demandeRepertoire)
{
    services::CallOuts::set(services::members::ImporteDossiersDorvik,
                            [demandeRepertoire](int) { demandeRepertoire(AfficheImportation); });
}

} // namespace options
