#pragma once
// The public members of windows (and procedures of modules) that other parts
// of the program call without knowing the window: the main window's commands,
// its frame events and the refresh routines. Each one is a constant here,
// recording the window whose module provides it, so a misspelt name does not
// compile and a member that its window forgets to register fails a test
// (tests/app: Modules.EveryMemberTheCommandsNameIsRegistered…).
//
// How a window registers its public members: its module has an install
// function (e.g. users::installFenAddUsager) that calls CallOuts::set once for
// each constant below whose owner is its window, e.g.
//     CallOuts::set(members::FenUsagers::CreerUsager,
//                   [](int) { Forms::load<FenUsagers>().CreerUsager(); });
// and that function joins modules::installModules (src/app/Modules.cpp), which
// the program runs once before the start-up. Add here a constant for any
// further member others must reach, and take the members the window now
// registers out of that test's list of members still to come. Until a member
// is registered, the commands that call it stay disabled and the refresh
// routines skip it.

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
// Read through CallOuts::read: the view the users window shows (1 to 3).
inline constexpr Member ModeAffichageUsager{"FenUsagers", "ModeAffichageUsager"};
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
// The users list's further members (src/users).
inline constexpr Member AfficheGrille{"FenUsagers", "AfficheGrille"};
inline constexpr Member VoirUsager{"FenUsagers", "VoirUsager"};   // the detail tabs from rsQueryUsagersPlus's current row
inline constexpr Member LoadLayout{"FenUsagers", "LoadLayout"};
// Called by the search bar on views 1 to 3.
inline constexpr Member RechercherUsager{"FenUsagers", "RechercherUsager"};
inline constexpr Member FiltreUsager{"FenUsagers", "FiltreUsager"};
inline constexpr Member SelectModeTri{"FenUsagers", "SelectModeTri"};    // argument: the sort mode (4 stored keys)
}
namespace FenAddUsager {
inline constexpr Member AjouterUsager{"FenAddUsager", "AjouterUsager"};                   // create mode, modal
inline constexpr Member ModifierDossierUsager{"FenAddUsager", "ModifierDossierUsager"};   // modify the list's current file
inline constexpr Member ConsulterDossierUsager{"FenAddUsager", "ConsulterDossierUsager"}; // consult it, locked
}
namespace FenUsagersFermeture {
inline constexpr Member Show{"FenUsagersFermeture", "Show"};   // closes the current or selected files
}
namespace FenEpurationUsagers {
// The purge of closed files, modal, on rsQueryDossiersFermes as EpureDossiersUsagers set it.
inline constexpr Member Show{"FenEpurationUsagers", "Show"};
}
namespace FenImprimer {
inline constexpr Member Show{"FenImprimer", "Show"};   // the print window, modal, made anew
}
namespace FenMAJStat {
inline constexpr Member Show{"FenMAJStat", "Show"};   // the trips-made update, modeless
}
namespace FenAddReserv {
inline constexpr Member CreerReservation{"FenAddReserv", "CreerReservation"};   // argument: 0 regular, 1 occasional
inline constexpr Member ConsulterReservation{"FenAddReserv", "ConsulterReservation"};
inline constexpr Member RefreshAdressesUsager{"FenAddReserv", "RefreshAdressesUsager"};
// The board's modify command opens the window on its current row; argument:
// ModeOperation (0 regular, 1 occasional, 2 a dated change of a regular one).
inline constexpr Member ModifierReservation{"FenAddReserv", "ModifierReservation"};
}
namespace FenReservation {
inline constexpr Member SetMode1Usager{"FenReservation", "SetMode1Usager"};    // argument: 1 on, 0 off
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
// The board as the main window's list window (shell/ListWindow.cpp): its form is
// registered under "FenReservation" (CallOuts::setForm), shown by the main window.
inline constexpr Member LoadLayout{"FenReservation", "LoadLayout"};
inline constexpr Member Unload{"FenReservation", "Unload"};   // its unload steps, then the window destroyed
// Called by the search bar and the main window; the print and trips-made entry
// points are registered only while the window they open is.
inline constexpr Member RechercherReservation{"FenReservation", "RechercherReservation"};
inline constexpr Member FiltrerReservation{"FenReservation", "FiltrerReservation"};
inline constexpr Member SelectModeTri{"FenReservation", "SelectModeTri"};           // argument: the sort mode
inline constexpr Member TrierReserv{"FenReservation", "TrierReserv"};
inline constexpr Member SaveLayout{"FenReservation", "SaveLayout"};
inline constexpr Member ResetLayout{"FenReservation", "ResetLayout"};
inline constexpr Member MergeCols{"FenReservation", "MergeCols"};
inline constexpr Member UnmergeCols{"FenReservation", "UnmergeCols"};
inline constexpr Member MergeAllCols{"FenReservation", "MergeAllCols"};
inline constexpr Member UnmergeAllCols{"FenReservation", "UnmergeAllCols"};
inline constexpr Member ChargeCouleurs{"FenReservation", "ChargeCouleurs"};
inline constexpr Member AjusteChangementGrille{"FenReservation", "AjusteChangementGrille"};
}
namespace FenModiUsager {
inline constexpr Member AjouterModiUsagers{"FenModiUsager", "AjouterModiUsagers"};
inline constexpr Member ModifierModiUsagers{"FenModiUsager", "ModifierModiUsagers"};
inline constexpr Member ConsulterModiAdmission{"FenModiUsager", "ConsulterModiAdmission"};
}
namespace FenDemenagement {
inline constexpr Member AjouterDemenagement{"FenDemenagement", "AjouterDemenagement"};
inline constexpr Member ModifierDemenagement{"FenDemenagement", "ModifierDemenagement"};
inline constexpr Member ConsulterDemenagement{"FenDemenagement", "ConsulterDemenagement"};
}
namespace FenReservationAddAdresse {
// The address editor, modal, in the mode of services::ModeCreation (EditorMode.h).
inline constexpr Member Show{"FenReservationAddAdresse", "Show"};
}
namespace FenRech {
inline constexpr Member SetModeOperation{"FenRech", "SetModeOperation"};   // argument: 1 filter, 2 search
inline constexpr Member RefreshFenRech{"FenRech", "RefreshFenRech"};
inline constexpr Member FocusCChampFiltre{"FenRech", "FocusCChampFiltre"};
// The bar's operations on the main window's view, as its tools run them.
inline constexpr Member ExecuteRecherche{"FenRech", "ExecuteRecherche"};
inline constexpr Member ExecuteFiltrage{"FenRech", "ExecuteFiltrage"};
inline constexpr Member ExecuteTri{"FenRech", "ExecuteTri"};
inline constexpr Member ExecuteAnnulerFiltre{"FenRech", "ExecuteAnnulerFiltre"};
// The bar's old filter follows the view's filter when a list window changes it.
inline constexpr Member AfficheAncienFiltre{"FenRech", "AfficheAncienFiltre"};
}
namespace FenTri {
// The sort-key dialog over the main window, for the active list's view (the lists' SelectAutreTri).
inline constexpr Member Show{"FenTri", "Show"};
}
namespace FenFiltres {
// The filter dialog over the print window, for the catalogue the print window names.
inline constexpr Member Show{"FenFiltres", "Show"};
}
namespace FenAideRepartition {
inline constexpr Member AfficheTous{"FenAideRepartition", "AfficheTous"};
inline constexpr Member RefreshRoutesCourses{"FenAideRepartition", "RefreshRoutesCourses"};
inline constexpr Member HighlightRoutesCourses{"FenAideRepartition", "HighlightRoutesCourses"};   // with the board's filter
}
namespace FenRetrait {
inline constexpr Member Show{"FenRetrait", "Show"};   // argument: ModeModification (0 new withdrawals, 1 change); modal
}
namespace FenModiReserv {
inline constexpr Member Show{"FenModiReserv", "Show"};   // argument: ModeOperation (0, 1 or 3); modal
}
namespace FenRepartition {
inline constexpr Member Show{"FenRepartition", "Show"};   // the trip-made editor on view 9's current row; modal
}
// Dispatch (src/dispatch): the board's dispatch members are registered by the
// dispatch module under the board's name, on the loaded board's grid.
namespace FenReservation {
// The dispatch handlers joined to the board's grid (drag, drop, keys, double click, pop-up).
inline constexpr Member AttacheRepartition{"FenReservation", "AttacheRepartition"};
}
namespace FTPModule {
inline constexpr Member AfficheJournalFTP{"FTPModule", "AfficheJournalFTP"};
}

// Procedures, registered by the module of the window they need.
inline constexpr Member RafraichirTout{"FenetrePrincipale1", "RafraichirTout", true};
inline constexpr Member ChangeBaseDonnees{"FenetrePrincipale1", "ChangeBaseDonnees", true};
inline constexpr Member EpureStatistiques{"FenetrePrincipale1", "EpureStatistiques", true};
inline constexpr Member EpureDossiersUsagers{"FenEpurationUsagers", "EpureDossiersUsagers", true};
// The import: the shell's folder picker, then the import window (options::installOptions registers it).
inline constexpr Member ImporteDossiersDorvik{"FenImporter", "ImporteDossiersDorvik", true};

} // namespace members

} // namespace services
