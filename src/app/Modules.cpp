#include "app/Modules.h"

#include "board/FenReservation.h"
#include "options/InstallOptions.h"
#include "reference_tables/Editors.h"
#include "reservation_entry/Editors.h"
#include "reservation_entry/FenAddReserv.h"
#include "search/Installe.h"
#include "services/EditorRegistry.h"
#include "shell/ImporteDossiersDorvik.h"
#include "shell/Startup.h"
#include "users/FenAddUsager.h"
#include "users/UsagersInstall.h"

namespace modules {

void installeModules()
{
    shell::installeProgramme();
    reference_tables::installEditors();
    search::installeRecherche();
    board::installeFenReservation();
    users::installeFenAddUsager();
    users::installeFenUsagers();
    reservation_entry::installeFenAddReserv();
    options::installeOptions(shell::ImporteDossiersDorvik);
    // The reservation window's combos open the registry's editors (addresses: its own editor, when built).
    reservation_entry::setEditorLookup([](const QString& table, const QString&) { return services::editorOf(table); });
}

} // namespace modules
