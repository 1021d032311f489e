/*
 * Registers the window modules and makes the links between them that cross module borders: the
 * closing window receives the selection of the users grid, and the purge command leads on to its
 * window. Both links are callbacks that look up their window or member when they are called, so no
 * window has to be loaded at this point.
 */
#include "app/Modules.h"

#include "board/Install.h"
#include "options/Install.h"
#include "printing/Install.h"
#include "dispatch/Install.h"
#include "reference_tables/Install.h"
#include "reservation_entry/Install.h"
#include "search/Install.h"
#include "services/CallOuts.h"
#include "platform/grid/DataGrid.h"
#include "services/Forms.h"
#include "shell/ImporteDossiersDorvik.h"
#include "shell/Purges.h"
#include "shell/Install.h"
#include "trips/Install.h"
#include "users/FenUsagers.h"
#include "users/Install.h"
#include "withdrawals/Install.h"
#include "user_maintenance/FenUsagersFermeture.h"
#include "user_maintenance/Install.h"

namespace modules {

void installModules()
{
    shell::installShell();
    reference_tables::installReferenceTables();
    search::installSearch();
    board::installBoard();
    dispatch::installDispatch();
    users::installUsers();
    reservation_entry::installReservationEntry();
    options::installOptions(shell::ImporteDossiersDorvik);
    printing::installPrinting();
    // User record maintenance: closing reads the users grid's selection, in its order.
    user_maintenance::installUserMaintenance();
    user_maintenance::FenUsagersFermeture::setSelectionUsagers([] {
        // Without a loaded users window the selection is an empty list.
        const users::FenUsagers* w = services::Forms::find<users::FenUsagers>();
        return w ? w->GrilleUsagers->selBookmarks().items() : QList<db::Bookmark>{};
    });
    // The closed-files purge: the shell asks the date, then the purge window lists the files.
    services::CallOuts::set(services::members::EpureDossiersUsagers, [](int) {
        // The window is shown from the callback handed to the shell, not straight after the call;
        // the int argument is not used.
        shell::EpureDossiersUsagers([] { services::CallOuts::call(services::members::FenEpurationUsagers::Show); });
    });
    trips::installTrips();
    withdrawals::installWithdrawals();
}

} // namespace modules
