/*
 * Asks for a folder through the picker form and hands a non-empty answer to the caller's callback.
 */
#include "shell/ImporteDossiersDorvik.h"

#include "services/Forms.h"
#include "shell/FenRepertoire.h"

namespace shell {

void ImporteDossiersDorvik(const std::function<void(const QString&)>& showImportWindow)
{
    const QString repertoire =
        services::Forms::load<FenRepertoire>().Rechercher(QStringLiteral("DV_USAG.DBF"), QStringLiteral("Répertoire de Dorvik 3.0"));
    // The picker stays loaded until the callback has returned or thrown.
    struct ClosePicker {
        ~ClosePicker() { services::Forms::unload<FenRepertoire>(); }
    } closePicker;
    if (!repertoire.isEmpty() && showImportWindow) showImportWindow(repertoire);
}

} // namespace shell
