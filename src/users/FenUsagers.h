#pragma once
// FenUsagers: the users list ("Dossiers des usagers"), a child window of the
// main window showing one of three views in one grid of 71 designed columns:
// 1 the user files, 2 the admission modifications, 3 the address moves. The
// view comes from the main window's view tools; each view keeps its own sort
// keys, filter string and current row (services::listState()). Its own bar
// holds the sort tools, two switches (closed files, detail band) and the
// detail band with the four read-only tabs of the current row.
//
// The main window reaches it through its public members (registered by
// installFenUsagers); it reaches the main window's tools
// through the main window's command bar, and other windows through CallOuts.
// Files: FenUsagers.cpp (views, grid, tools, activation), FenUsagersTri.cpp
// (sort, search, filter, layouts), FenUsagersDetails.cpp (the detail tabs),
// FenUsagersCommandes.cpp (create, modify, consult, delete, print, swap,
// reactivate).

#include "platform/db/Recordset.h"
#include "services/ListState.h"
#include "services/ListViews.h"

#include <QMainWindow>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTabWidget;
class QMdiSubWindow;

namespace commandbars { class CommandBars; }
namespace controls { class MaskEdit; }
namespace grid { class DataGrid; class GridColumn; }

namespace users {

class FenUsagers : public QMainWindow {
    Q_OBJECT
public:
    FenUsagers();
    ~FenUsagers() override;

    // ---- window variables
    int ModeAffichageUsager = services::views::Usagers;          // the view shown, 1 to 3
    bool AfficherDossiersFermes = false;  // view 1's filter keeps the closed files

    commandbars::CommandBars& ActiveBar() const { return *bars_; }
    // The recordset of a view (1 to 3), open; nullptr for another number.
    db::Recordset* recordsetVue(int mode) const;

    // ---- views, grid and tools
    void TrouveModeAffichage();           // the view from the main window's view tools, and the caption
    void AfficheGrille();                 // refresh: view, saved rows, grid
    void SetBookmark(int ModeAff);        // back to the view's saved row (errors ignored)
    void GetBookmark(int ModeAff);        // keeps the view's current row (errors ignored)
    void AjusteGrille();                  // grid, columns, sort, tabs, details and tools for the view
    void AjusteBarreBoutons();            // the main window's list tools for the view
    void SetFrameHeight(int FrameHeight); // twips, the six detail frames
    void SetFrameWidth(int FrameWidth);
    void Activate();                      // each time the window becomes the active child

    // ---- sort, search, filter, layouts
    void AfficheTri(int NewModeTri);      // modes 0, 1, 3, 4, 5: the key columns and stored keys
    void TrierUsager();                   // sorts the view's recordset by its stored keys, row kept
    QString GetTriUsager() const;         // the view's sort text
    void SelectModeTri(int NewModeTri);   // 0, 1, 3 as the sort tools; 4 the stored keys
    void SelectAutreTri();                // the sort-key dialog, then the stored keys
    void RechercherUsager();              // the search criterion from the first or the current row
    void RechercherSuivant();             // from the row after the current one
    void FiltreUsager();                  // AppliquerFiltre, then the tools
    void AppliquerFiltre();               // the view's recordset filter
    void AnnulerFiltreUsager();           // clears the view's filter string
    void SaveLayout();                    // the operator's layout ("Usager" + code) into Grille.grx
    void LoadLayout();
    void MergeCols();
    void UnmergeCols();
    void MergeAllCols();
    void UnmergeAllCols();
    QString layoutName() const;           // "Usager" + the logged-in operator's code

    // ---- the detail tabs
    void VoirUsager(db::Recordset& rsUsager);

    // ---- commands
    void CreerUsager();
    void ModifierUsager();
    void Consultation();
    void EffacerUsager();
    void FermerUsager();
    void EffacerModiUsagers();
    void EffacerDemenagement();
    void ImprimerUsager();
    void SwapReservation();
    void ReactiverDossier();
    // Whether the command can act in the current view (its window is there).
    bool peutCreer() const;
    bool peutModifier() const;
    bool peutConsulter() const;
    bool peutRetirer() const;

    // ---- controls
    grid::DataGrid* GrilleUsagers;
    QTabWidget* SignetsVoirDossier;
    QWidget *FrameInfosSupp, *frmInfos2, *frmInfos, *FrameDossierUsager, *FrameModiAdmission, *FrameDemenagement;
    QStackedWidget* pileDossier;          // tab 2: the three frames, one in front
    // tab 0
    QLineEdit *CVoirNom, *CVoirPrenom, *CVoirMatricule, *CVoirNoRue, *CVoirRue, *CVoirApp, *CVoirMuni, *CVoirTel,
        *CvoirPoste, *CVoirResp;
    // tab 1
    QLineEdit *CVoirAdmission, *CVoirEtablissement, *CVoirAccompagnement, *CVoirNomEnfant1, *CVoirNomEnfant2,
        *CVoirNomEnfant3;
    controls::MaskEdit *CVoirDateDebut, *CVoirDateFin, *CVoirDateEnfant1, *CVoirDateEnfant2, *CVoirDateEnfant3,
        *CVoirDateFinAcc;
    // tab 2, FrameDossierUsager
    QLineEdit *CVoirEtatDossier, *CVoirOperateur, *CVoirCodeFermeture, *CVoirNbTransport, *CVoirVoyagesBlancs,
        *CVoirAnnulations;
    controls::MaskEdit *CVoirDateMAJ, *CVoirDateFermeture, *CVoirDateDernierTransport;
    // tab 2, FrameModiAdmission
    QLineEdit *CVoirRaison, *CVoirDecision;
    controls::MaskEdit *CVoirDateReception, *CVoirDateDecision, *CVoirDateEntreeEnVigueur;
    QCheckBox* CVoirRestreintTransport;
    // tab 2, FrameDemenagement
    QLineEdit *CVoirNouveauNoRue, *CVoirNouveauRue, *CVoirNouveauApp, *CVoirNouveauMunicipalite,
        *CvoirNouveauCodePostal, *CVoirNouveauCasierPostal, *CVoirNouveauResidence;
    controls::MaskEdit* CVoirNouveauDateEntreeVigueur;
    // tab 3
    QLineEdit *CVoirSexe, *CVoirAge, *CVoirNoLaisserPasser, *CVoirCommentaire, *CVoirModePaiement, *CVoirAppareil,
        *CVoirDeficience, *CVoirVehicule;
    controls::MaskEdit* CVoirDateNaissance;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildGrid();
    void buildDetails();
    void buildBars();
    void ActiveBar_ToolClick(const QString& tool);
    void ActiveBar_BandResize(const QString& band, int W, int H);
    void GrilleUsagers_DblClick();
    void GrilleUsagers_RowColChange();
    void GrilleUsagers_MouseUp(int button);
    void GrilleUsagers_GroupingChange();
    // The row style request: the first row of each group of the first key in bold.
    bool premiereLigneDuGroupe(db::Bookmark row) const;
    // The keys of the grid's first five key columns, their merge flag set.
    services::ClefsTri clefsPresentes();
    grid::GridColumn* colonneDeClef(const QString& clef) const;   // nullptr for a code shown by its name
    // View 1 to 3's sort keys and filter, in the shared list state.
    services::ClefsTri& clefsVue(int mode) const;
    QString& filtreVue(int mode) const;
    // The selection's rows, else the current row of the list, and the operator's
    // Yes to the plural or the singular question; false without a row or without Yes.
    bool confirmeLignes(db::Recordset& rs, const QString& titre, const QString& pluriel, const QString& singulier,
                        QList<db::Bookmark>& lignes, bool& selection) const;

    commandbars::CommandBars* bars_;
    QPointer<QMdiSubWindow> sub_;
    bool activating_ = false;
    bool shownOnce_ = false;
    int frameWidth_ = 0, frameHeight_ = 0;
};

// Registers FenUsagers' public members (services/PublicMembers.h) and the
// window the main window hosts as its users list (the form "FenUsagers",
// shell/ListWindow.h).
void installFenUsagers();

} // namespace users
