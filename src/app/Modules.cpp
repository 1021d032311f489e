#include "app/Modules.h"

#include "board/FenReservation.h"
#include "options/InstallOptions.h"
#include "printing/Impression.h"
#include "printing/PrintState.h"
#include "dispatch/Repartition.h"
#include "reference_tables/Editors.h"
#include "reservation_entry/Editors.h"
#include "reservation_entry/FenAddReserv.h"
#include "search/Installe.h"
#include "services/CallOuts.h"
#include "platform/grid/DataGrid.h"
#include "services/EditorRegistry.h"
#include "services/Forms.h"
#include "services/MainWindowLink.h"
#include "shell/ImporteDossiersDorvik.h"
#include "shell/Purges.h"
#include "shell/Startup.h"
#include "trips/InstallTrips.h"
#include "users/FenAddUsager.h"
#include "users/FenUsagers.h"
#include "users/UsagersInstall.h"
#include "withdrawals/Withdrawals.h"
#include "user_maintenance/FenUsagersFermeture.h"
#include "user_maintenance/Install.h"

namespace modules {

void installeModules()
{
    shell::installeProgramme();
    reference_tables::installEditors();
    search::installeRecherche();
    board::installeFenReservation();
    dispatch::installeRepartition();
    users::installeFenAddUsager();
    users::installeFenUsagers();
    reservation_entry::installeFenAddReserv();
    options::installeOptions(shell::ImporteDossiersDorvik);
    printing::installeImpression();
    // User record maintenance: closing reads the users grid's selection, in its order.
    user_maintenance::installeUserMaintenance();
    user_maintenance::FenUsagersFermeture::setSelectionUsagers([] {
        const users::FenUsagers* w = services::Forms::find<users::FenUsagers>();
        return w ? w->GrilleUsagers->selBookmarks().items() : QList<db::Bookmark>{};
    });
    // The closed-files purge: the shell asks the date, then the purge window lists the files.
    services::CallOuts::set(services::members::EpureDossiersUsagers, [](int) {
        shell::EpureDossiersUsagers([] { services::CallOuts::call(services::members::FenEpurationUsagers::Show); });
    });
    trips::installeTrips();
    // The print window's preselection: the active list window, its view and the board's date.
    printing::setActiveListProvider([] {
        namespace m = services::members;
        using services::CallOuts;
        printing::ActiveList active;
        active.form = services::mainwindow::activeListWindow();
        if (active.form == QLatin1String("FenUsagers"))
            active.view = CallOuts::read(m::FenUsagers::ModeAffichageUsager).value_or(0);
        else if (active.form == QLatin1String("FenReservation"))
            active.view = CallOuts::read(m::FenReservation::ModeAffichageReservations).value_or(0);
        const int day = CallOuts::read(m::FenReservation::CDateTransports).value_or(0);
        if (day > 0) active.boardDate = QDate::fromJulianDay(day);
        return active;
    });
    // The reservation window's combos open the registry's editors (addresses: its own editor, when built).
    reservation_entry::setEditorLookup([](const QString& table, const QString&) { return services::editorOf(table); });
    withdrawals::installeWithdrawals();
}

} // namespace modules
