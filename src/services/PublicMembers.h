#pragma once
// The public members of windows (and procedures of modules) that other parts
// of the program call without knowing the window: the main window's commands,
// its frame events and the refresh routines. Each one is a constant here,
// recording the window whose module provides it, so a misspelt name does not
// compile and a member that its window forgets to register fails a test
// (DispatchTest's MembersOfEveryBuiltWindowAreRegistered).
//
// How a window registers its public members: when the program is installed
// (shell::installeProgramme, directly or through an install function of the
// window's module), CallOuts::set is called once for each constant below whose
// owner is its window, e.g.
//     CallOuts::set(members::FenUsagers::CreerUsager,
//                   [](int) { Forms::load<FenUsagers>().CreerUsager(); });
// adds here a constant for any further member others must reach, and adds its
// window to the built windows of that test. Until a member is registered, the
// commands that call it stay disabled and the refresh routines skip it.

#include <QString>

namespace services {

struct Member {
    const char* owner;       // the window (or module) whose module registers it
    const char* name;        // the member's name in that window
    bool procedure = false;  // a procedure of a module, known by its name alone

    // The name it is registered under: "FenUsagers.CreerUsager", or "RafraichirTout" for a procedure.
    QString key() const
    {
        return procedure ? QString::fromUtf8(name) : QString::fromUtf8(owner) + u'.' + QString::fromUtf8(name);
    }
    bool operator==(const Member& o) const { return key() == o.key(); }
};

namespace members {

// The calls take one integer argument where the member has one (noted); the others ignore it.

namespace fenAbout {
inline constexpr Member Show{"fenAbout", "Show"};                        // the about box, modal
}
namespace FenOptions {
inline constexpr Member Show{"FenOptions", "Show"};
inline constexpr Member VoirGrilleOperateurs{"FenOptions", "VoirGrilleOperateurs"};
}
namespace FenTelephones {
inline constexpr Member Show{"FenTelephones", "Show"};
}
namespace FenStatsCompl {
inline constexpr Member Show{"FenStatsCompl", "Show"};
}
namespace FenUsagers {
inline constexpr Member CreerUsager{"FenUsagers", "CreerUsager"};
inline constexpr Member ModifierUsager{"FenUsagers", "ModifierUsager"};
inline constexpr Member EffacerUsager{"FenUsagers", "EffacerUsager"};
inline constexpr Member Consultation{"FenUsagers", "Consultation"};
inline constexpr Member ImprimerUsager{"FenUsagers", "ImprimerUsager"};
inline constexpr Member RechercherSuivant{"FenUsagers", "RechercherSuivant"};
inline constexpr Member SelectAutreTri{"FenUsagers", "SelectAutreTri"};
inline constexpr Member AnnulerFiltreUsager{"FenUsagers", "AnnulerFiltreUsager"};
inline constexpr Member SwapReservation{"FenUsagers", "SwapReservation"};
inline constexpr Member ReactiverDossier{"FenUsagers", "ReactiverDossier"};
inline constexpr Member AfficheTri{"FenUsagers", "AfficheTri"};          // argument: the sort mode
// ---- the users list (src/users): its further members, and the later windows it calls
inline constexpr Member AfficheGrille{"FenUsagers", "AfficheGrille"};
inline constexpr Member LoadLayout{"FenUsagers", "LoadLayout"};
inline constexpr Member SelectModeTri{"FenUsagers", "SelectModeTri"};    // argument: the sort mode
inline constexpr Member RechercherUsager{"FenUsagers", "RechercherUsager"};
inline constexpr Member FiltreUsager{"FenUsagers", "FiltreUsager"};
// What the search bar runs on the users list once it has stored the criterion, filter or keys.
inline constexpr Member ExecuteRecherche{"FenUsagers", "ExecuteRecherche"};
inline constexpr Member ExecuteFiltrage{"FenUsagers", "ExecuteFiltrage"};
inline constexpr Member ExecuteTri{"FenUsagers", "ExecuteTri"};
inline constexpr Member ExecuteAnnulerFiltre{"FenUsagers", "ExecuteAnnulerFiltre"};
// Members of windows built elsewhere that the users list calls; each command
// that needs one stays disabled until its window registers it.
namespace later {
inline constexpr Member AjouterUsager{"FenAddUsager", "AjouterUsager"};
inline constexpr Member ModifierDossierUsager{"FenAddUsager", "ModifierDossierUsager"};
inline constexpr Member ConsulterDossierUsager{"FenAddUsager", "ConsulterDossierUsager"};
inline constexpr Member ModifierModiUsagers{"FenModiUsager", "ModifierModiUsagers"};
inline constexpr Member ConsulterModiAdmission{"FenModiUsager", "ConsulterModiAdmission"};
inline constexpr Member ModifierDemenagement{"FenDemenagement", "ModifierDemenagement"};
inline constexpr Member ConsulterDemenagement{"FenDemenagement", "ConsulterDemenagement"};
inline constexpr Member FenUsagersFermeture{"FenUsagersFermeture", "Show"};     // closes the current or selected files
inline constexpr Member FenImprimer{"FenImprimer", "Show"};
inline constexpr Member FenTri{"FenTri", "Show"};
inline constexpr Member SetMode1Usager{"FenReservation", "SetMode1Usager"};    // argument: 1 on, 0 off
}
}
namespace FenetrePrincipale1 {
// The main window's view switch and board opener, for the list windows.
inline constexpr Member SetModeAffichage{"FenetrePrincipale1", "SetModeAffichage"};   // argument: the view
inline constexpr Member AfficheFenetreReservations{"FenetrePrincipale1", "AfficheFenetreReservations"};
}
namespace FenAddReserv {
inline constexpr Member CreerReservation{"FenAddReserv", "CreerReservation"};   // argument: 0 regular, 1 occasional
inline constexpr Member ConsulterReservation{"FenAddReserv", "ConsulterReservation"};
inline constexpr Member RefreshAdressesUsager{"FenAddReserv", "RefreshAdressesUsager"};
}
namespace FenReservation {
inline constexpr Member ModifierReservation{"FenReservation", "ModifierReservation"};
inline constexpr Member RetraitReservation{"FenReservation", "RetraitReservation"};
inline constexpr Member ImprimerReservation{"FenReservation", "ImprimerReservation"};
inline constexpr Member MAJStats{"FenReservation", "MAJStats"};
inline constexpr Member RechercherSuivant{"FenReservation", "RechercherSuivant"};
inline constexpr Member SelectAutreTri{"FenReservation", "SelectAutreTri"};
inline constexpr Member AnnulerFiltreReservation{"FenReservation", "AnnulerFiltreReservation"};
inline constexpr Member SwapUsager{"FenReservation", "SwapUsager"};
inline constexpr Member AfficheRepartition{"FenReservation", "AfficheRepartition"};
inline constexpr Member AfficheHeureRepartition{"FenReservation", "AfficheHeureRepartition"};
inline constexpr Member AutoRepBookmarks{"FenReservation", "AutoRepBookmarks"};     // argument: TypeRep
inline constexpr Member AjusteEtatClavier{"FenReservation", "AjusteEtatClavier"};   // argument: the Shift state
inline constexpr Member AfficheTri{"FenReservation", "AfficheTri"};                 // argument: the sort mode
inline constexpr Member AjusteCouleursTri{"FenReservation", "AjusteCouleursTri"};
inline constexpr Member AfficheGrilleVisuaRep{"FenReservation", "AfficheGrilleVisuaRep"};
inline constexpr Member SaveLastDate{"FenReservation", "SaveLastDate"};
inline constexpr Member AjusteDateTransport{"FenReservation", "AjusteDateTransport"};
}
namespace FenModiUsager {
inline constexpr Member AjouterModiUsagers{"FenModiUsager", "AjouterModiUsagers"};
}
namespace FenDemenagement {
inline constexpr Member AjouterDemenagement{"FenDemenagement", "AjouterDemenagement"};
}
namespace FenRech {
inline constexpr Member SetModeOperation{"FenRech", "SetModeOperation"};   // argument: 1 filter, 2 search
inline constexpr Member RefreshFenRech{"FenRech", "RefreshFenRech"};
inline constexpr Member FocusCChampFiltre{"FenRech", "FocusCChampFiltre"};
}
namespace FenAideRepartition {
inline constexpr Member AfficheTous{"FenAideRepartition", "AfficheTous"};
inline constexpr Member RefreshRoutesCourses{"FenAideRepartition", "RefreshRoutesCourses"};
}
namespace FTPModule {
inline constexpr Member AfficheJournalFTP{"FTPModule", "AfficheJournalFTP"};
}

// Procedures, registered by the module of the window they need.
inline constexpr Member RafraichirTout{"FenetrePrincipale1", "RafraichirTout", true};
inline constexpr Member ChangeBaseDonnees{"FenetrePrincipale1", "ChangeBaseDonnees", true};
inline constexpr Member EpureStatistiques{"FenetrePrincipale1", "EpureStatistiques", true};
inline constexpr Member EpureDossiersUsagers{"FenEpurationUsagers", "EpureDossiersUsagers", true};
inline constexpr Member ImporteDossiersDorvik{"FenImporter", "ImporteDossiersDorvik", true};

} // namespace members

} // namespace services
