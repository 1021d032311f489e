/*
 * Fills the program's call-out table with one entry per public action of the maintenance windows,
 * so that other modules can open them without including their classes. Each entry is a lambda that
 * ignores its int argument, loads its form and calls one method on it. Forms are asked for inside
 * the lambdas, so installing loads no window; an entry has to be installed before a caller can use
 * it.
 */
#include "user_maintenance/Install.h"

#include "services/CallOuts.h"
#include "services/EditorRegistry.h"
#include "services/Forms.h"
#include "user_maintenance/FenDemenagement.h"
#include "user_maintenance/FenEpurationUsagers.h"
#include "user_maintenance/FenModiUsager.h"
#include "user_maintenance/FenReservationAddAdresse.h"
#include "user_maintenance/FenTelephones.h"
#include "user_maintenance/FenUsagersFermeture.h"

namespace user_maintenance {

void installUserMaintenance()
{
    using services::CallOuts;
    using services::Forms;
    namespace m = services::members;
    CallOuts::set(m::FenUsagersFermeture::Show, [](int) { Forms::load<FenUsagersFermeture>().Show(); });
    CallOuts::set(m::FenEpurationUsagers::Show, [](int) { Forms::load<FenEpurationUsagers>().Show(); });
    // The three entries of this form load the same class and differ only in the method called,
    // which sets the mode it opens in.
    CallOuts::set(m::FenModiUsager::AjouterModiUsagers, [](int) { Forms::load<FenModiUsager>().AjouterModiUsagers(); });
    CallOuts::set(m::FenModiUsager::ModifierModiUsagers, [](int) { Forms::load<FenModiUsager>().ModifierModiUsagers(); });
    CallOuts::set(m::FenModiUsager::ConsulterModiAdmission,
                  [](int) { Forms::load<FenModiUsager>().ConsulterModiAdmission(); });
    CallOuts::set(m::FenDemenagement::AjouterDemenagement, [](int) { Forms::load<FenDemenagement>().AjouterDemenagement(); });
    CallOuts::set(m::FenDemenagement::ModifierDemenagement,
                  [](int) { Forms::load<FenDemenagement>().ModifierDemenagement(); });
    CallOuts::set(m::FenDemenagement::ConsulterDemenagement,
                  [](int) { Forms::load<FenDemenagement>().ConsulterDemenagement(); });
    CallOuts::set(m::FenTelephones::Show, [](int) { Forms::load<FenTelephones>().Show(); });
    CallOuts::set(m::FenReservationAddAdresse::Show, [](int) { Forms::load<FenReservationAddAdresse>().Show(); });
    // The address combos and the options window open it as the editor of their table.
    services::registerEditor(services::EditorTable::Adresses, QStringLiteral("FenReservationAddAdresse"), [] {
        // The cast to the base class needs the full definition of the form, hence its include
        // above.
        auto& fenetre = Forms::load<FenReservationAddAdresse>();
        return static_cast<QDialog*>(&fenetre);
    });
}

} // namespace user_maintenance
