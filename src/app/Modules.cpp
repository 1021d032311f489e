#include "app/Modules.h"

#include "board/FenReservation.h"
#include "reference_tables/Editors.h"
#include "shell/Startup.h"
#include "users/FenAddUsager.h"
#include "withdrawals/Withdrawals.h"

namespace modules {

void installeModules()
{
    shell::installeProgramme();
    reference_tables::installEditors();
    board::installeFenReservation();
    users::installeFenAddUsager();
    withdrawals::installeWithdrawals();
}

} // namespace modules
