#include "app/Modules.h"

#include "board/FenReservation.h"
#include "reference_tables/Editors.h"
#include "search/Installe.h"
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
}

} // namespace modules
