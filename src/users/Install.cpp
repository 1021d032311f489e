#include "users/Install.h"

#include "data/VelmoranData.h"
#include "services/CallOuts.h"
#include "services/Forms.h"
#include "users/FenAddUsager.h"
#include "users/FenUsagers.h"

namespace users {

void installFenUsagers()
{
    using services::CallOuts;
    using services::Forms;
    namespace m = services::members::FenUsagers;
    auto on = [](void (FenUsagers::*member)()) {
        return [member](int) { (Forms::load<FenUsagers>().*member)(); };
    };
    auto withArgument = [](void (FenUsagers::*member)(int)) {
        return [member](int argument) { (Forms::load<FenUsagers>().*member)(argument); };
    };
    CallOuts::set(m::CreerUsager, on(&FenUsagers::CreerUsager));
    CallOuts::set(m::ModifierUsager, on(&FenUsagers::ModifierUsager));
    CallOuts::set(m::EffacerUsager, on(&FenUsagers::EffacerUsager));
    CallOuts::set(m::Consultation, on(&FenUsagers::Consultation));
    CallOuts::set(m::ImprimerUsager, on(&FenUsagers::ImprimerUsager));
    CallOuts::set(m::RechercherSuivant, on(&FenUsagers::RechercherSuivant));
    CallOuts::set(m::SelectAutreTri, on(&FenUsagers::SelectAutreTri));
    CallOuts::set(m::AnnulerFiltreUsager, on(&FenUsagers::AnnulerFiltreUsager));
    CallOuts::set(m::SwapReservation, on(&FenUsagers::SwapReservation));
    CallOuts::set(m::AfficheGrille, on(&FenUsagers::AfficheGrille));
    // The detail tabs from the current file, once the list is loaded.
    CallOuts::set(m::VoirUsager, [](int) {
        if (FenUsagers* w = Forms::find<FenUsagers>())
            w->VoirUsager(data::VelmoranData::instance().Recordsets(QStringLiteral("QueryUsagersPlus")));
    });
    CallOuts::set(m::LoadLayout, on(&FenUsagers::LoadLayout));
    CallOuts::set(m::RechercherUsager, on(&FenUsagers::RechercherUsager));
    CallOuts::set(m::FiltreUsager, on(&FenUsagers::FiltreUsager));
    // The merge switch reaches the list only when it is loaded.
    CallOuts::set(m::AfficheTri, [](int mode) {
        if (FenUsagers* w = Forms::find<FenUsagers>()) w->AfficheTri(mode);
    });
    CallOuts::set(m::SelectModeTri, withArgument(&FenUsagers::SelectModeTri));
    // Reached whatever window is active, but only on a list that exists.
    CallOuts::set(m::ReactiverDossier, [](int) {
        if (FenUsagers* w = Forms::find<FenUsagers>()) w->ReactiverDossier();
    });
    // Other windows read the view the list shows, while it is loaded.
    CallOuts::setReader(m::ModeAffichageUsager, [] {
        const FenUsagers* w = Forms::find<FenUsagers>();
        return w ? w->ModeAffichageUsager : 0;
    });
    CallOuts::setForm(QStringLiteral("FenUsagers"), []() -> QWidget* { return &Forms::load<FenUsagers>(); });
}

void installUsers()
{
    installFenAddUsager();
    installFenUsagers();
}

} // namespace users
