#include "app/Modules.h"

#include "board/FenReservation.h"
#include "shell/Startup.h"
#include "users/FenAddUsager.h"

namespace modules {

void installeModules()
{
    shell::installeProgramme();
    board::installeFenReservation();
    users::installeFenAddUsager();
}

} // namespace modules
