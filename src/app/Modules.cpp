#include "app/Modules.h"

#include "board/FenReservation.h"
#include "dispatch/Repartition.h"
#include "reference_tables/Editors.h"
#include "shell/Startup.h"
#include "users/FenAddUsager.h"

namespace modules {

void installeModules()
{
    shell::installeProgramme();
    reference_tables::installEditors();
    board::installeFenReservation();
    dispatch::installeRepartition();
    users::installeFenAddUsager();
}

} // namespace modules
