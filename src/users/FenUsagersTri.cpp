// The users list's sort keys, search, filters and saved grid layouts.
#include "users/FenUsagers.h"

#include "data/VelmoranData.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "services/CallOuts.h"
#include "services/CurrentOperator.h"
#include "services/ErrorTrap.h"
#include "services/FilterBuilders.h"
#include "services/GridLayoutFile.h"
#include "services/ListViews.h"
#include "services/SortKeyArea.h"
#include "services/RuntimeError.h"
#include "services/StringTable.h"
#include "users/UsagersViews.h"

namespace users {

using services::listState;
namespace m = services::members;
namespace views = services::views;

// Not a pure query: it also writes the merge switch to the first five group columns. AfficheTri()
// calls it before comparing keys, so a changed switch reaches the grid even when the keys are the
// same and AfficheTri() stops there.
services::ClefsTri FenUsagers::clefsPresentes()
{
    const grid::GroupColumns& groupes = GrilleUsagers->groupColumns();
    for (int i = 0; i < groupes.count() && i < 5; ++i) groupes.item(i).setMerge(listState().MergeColonnesTri);
    return services::keysShown(groupes, [](grid::GridColumn& c) {
        // The displayed matricule sorts as the stored one.
        return c.dataField().compare(QLatin1String("MatriculeAffiche"), Qt::CaseInsensitive) == 0
                   ? QStringLiteral("Matricule")
                   : c.dataField();
    });
}

// Tries the field name first, then column(). The key Matricule needs more than the first lookup,
// since colonnesUsagers() binds that caption to the field MatriculeAffiche. The result is null
// when neither finds a column, and callers must test for it.
grid::GridColumn* FenUsagers::colonneDeClef(const QString& clef) const
{
    grid::GridColumn* c = GrilleUsagers->columnByField(clef);
    return c ? c : GrilleUsagers->column(clef);
}

// Brings the group headings and the view's stored keys into line; the rows are sorted separately
// by TrierUsager(). Modes 0, 1 and 3 take the fixed keys of clefsDuMode(). Mode 4 shows the stored
// keys. Mode 5 goes the other way and stores what the grid shows.
void FenUsagers::AfficheTri(int NewModeTri)
{
    services::ErrorTrap trap(QStringLiteral("Affichage du mode de tri"));
    services::ClefsTri presentes, nouvelles;
    trap.step([&] { presentes = clefsPresentes(); });
    trap.step([&] {
        nouvelles = (NewModeTri == 0 || NewModeTri == 1 || NewModeTri == 3) ? clefsDuMode(NewModeTri)
                                                                             : clefsVue(ModeAffichageUsager);
    });
    // For mode 5 equality means the stored keys already match the headings, so there is nothing to
    // store; for the others it avoids rebuilding the groups.
    if (trap.leaving() || presentes == nouvelles) return;
    if (NewModeTri == 5) {
        nouvelles = presentes;
    } else {
        grid::GroupColumns& groupes = GrilleUsagers->groupColumns();
        // The groups are emptied and added again in key order, because their order is the order of
        // the keys. Mode 1 gives Nom, Prenom and three empty keys, hence two groups.
        trap.step([&] { groupes.clear(); });
        for (const QString& clef : nouvelles) {
            if (clef.isEmpty()) continue;
            trap.step([&] {
                grid::GridColumn* c = colonneDeClef(clef);
                if (!c) return;   // shown below by its name
                groupes.add(*c);
                c->setMerge(listState().MergeColonnesTri);
            });
            if (trap.leaving()) return;
        }
        // A code the grid shows by its name has no column to head: the list sorts by it all the same.
        trap.step([&] {
            groupes.setUnheaded(services::unheadedKeys(ModeAffichageUsager, nouvelles,
                                                       [&](const QString& clef) { return colonneDeClef(clef) != nullptr; }));
        });
    }
    // Mode 4 took its keys from this very place, so it has nothing to write back. When the trap is
    // leaving, the stored keys stay as they were.
    if (NewModeTri != 4 && !trap.leaving()) clefsVue(ModeAffichageUsager) = nouvelles;
}

// A mode other than Usagers or ModiAdmission falls through to the Demenagements order, so
// TrierUsager() checks isUsersView() before it asks.
QString FenUsagers::GetTriUsager() const
{
    const auto& s = listState();
    return ModeAffichageUsager == views::Usagers         ? services::OrdreTriUsagers(s)
           : ModeAffichageUsager == views::ModiAdmission ? services::OrdreTriModiAdmission(s)
                                                      : services::OrdreTriDemenagements(s);
}

void FenUsagers::TrierUsager()
{
    if (!services::isUsersView(ModeAffichageUsager)) return;
    services::ErrorTrap trap(QStringLiteral("Tri des usagers"));
    // The bookmark is taken before the sort and set again after it, so the same row stays current
    // although its position may change.
    db::Bookmark gardee;
    trap.step([&] { gardee = GrilleUsagers->Bookmark(); });
    trap.step([&] {
        db::Recordset* rs = recordsetVue(ModeAffichageUsager);
        if (!rs->isOpen()) return;   // sorted when its view binds it
        const QString tri = GetTriUsager();
        // An unchanged order is not set again, which spares a needless sort.
        if (rs->sort() != tri) rs->setSort(tri);
    });
    trap.step([&] {
        if (!gardee.isNull()) GrilleUsagers->setBookmark(gardee);
    });
}

void FenUsagers::SelectModeTri(int NewModeTri)
{
    // Modes 2 and 5 are ignored here. AfficheTri() goes first because it settles the keys before
    // TrierUsager() builds the order.
    if (NewModeTri == 0 || NewModeTri == 1 || NewModeTri == 3 || NewModeTri == 4) {
        AfficheTri(NewModeTri);
        TrierUsager();
    }
}

void FenUsagers::SelectAutreTri()
{
    // Mode 4 reads the view's stored keys right after this call, so the choice must be stored by
    // the time the call returns.
    services::CallOuts::call(m::FenTri::Show);
    SelectModeTri(4);
}

namespace {
void aucunChampTrouve(db::Recordset& rs)
{
    ui::Prompt::message(QStringLiteral("Recherche"), QStringLiteral("Aucun champ trouvé."));
    // A search without a match leaves no current row; going to the first one gives the list a row
    // again. An empty recordset has none to go to.
    if (rs.recordCount() > 0) rs.moveFirst();
}
} // namespace

void FenUsagers::RechercherUsager()
{
    const QString critere = listState().CritereRecherche;
    if (critere.isEmpty() || !services::isUsersView(ModeAffichageUsager)) return;
    db::Recordset& rs = *recordsetVue(ModeAffichageUsager);
    services::ErrorTrap trap(services::LoadResString(str::UsersSearchImpossible));
    trap.step([&] {
        // With DepartRecherche at 0 the search starts from the first row, otherwise from the
        // current one.
        if (listState().DepartRecherche == 0 && rs.recordCount() > 0) rs.moveFirst();
    });
    trap.step([&] { rs.find(critere); });
    trap.step([&] {
        if (!rs.hasCurrentRow()) aucunChampTrouve(rs);
    });
}

void FenUsagers::RechercherSuivant()
{
    const QString critere = listState().CritereRecherche;
    if (critere.isEmpty() || !services::isUsersView(ModeAffichageUsager)) return;
    db::Recordset& rs = *recordsetVue(ModeAffichageUsager);
    if (!rs.isOpen() || !rs.hasCurrentRow()) return;
    services::ErrorTrap trap(services::LoadResString(str::UsersSearchImpossible));
    // The 1 skips the current row; without it the search would stop again on the match already
    // shown.
    trap.step([&] { rs.find(critere, 1); });
    trap.step([&] {
        if (!rs.hasCurrentRow()) aucunChampTrouve(rs);
    });
}

// Has no trap of its own: a refused filter reaches the caller, and FiltreUsager() relies on that
// to notice it.
void FenUsagers::AppliquerFiltre()
{
    const int mode = ModeAffichageUsager;
    if (!services::isUsersView(mode)) return;
    db::Recordset& rs = *recordsetVue(mode);
    if (!rs.isOpen()) return;   // opened with its view, which applies it then
    rs.setFilter(services::filtreDeVue(mode, filtreVue(mode), AfficherDossiersFermes));
}

void FenUsagers::FiltreUsager()
{
    services::ErrorTrap trap(services::LoadResString(str::InvalidFilterCriterion));
    bool applique = false;
    trap.step([&] {
        AppliquerFiltre();
        // Reached only when AppliquerFiltre() did not fail. A recordset that is not open counts as
        // applied, so the filter text is kept for when its view opens.
        applique = true;
    });
    if (trap.leaving()) return;
    if (!applique && services::isUsersView(ModeAffichageUsager)) {
        // A filter the list refuses is dropped: the tools then say what the list shows.
        filtreVue(ModeAffichageUsager).clear();
        trap.step([&] { AppliquerFiltre(); });
    }
    trap.step([&] { AjusteBarreBoutons(); });
}

void FenUsagers::AnnulerFiltreUsager()
{
    const int mode = ModeAffichageUsager;
    if (!services::isUsersView(mode)) return;
    filtreVue(mode).clear();
    // The closed-files switch keeps its rule.
    AppliquerFiltre();
    AjusteBarreBoutons();
    services::CallOuts::call(m::FenRech::AfficheAncienFiltre);
}

// Each operator has a layout of their own: code "12" gives "Usager12". Without a code the name is
// empty and versLayout() refuses it, so nothing is saved or loaded.
QString FenUsagers::layoutName() const
{
    const QString code = services::currentOperator().CodeOp;
    return code.isEmpty() ? QString() : QStringLiteral("Usager") + code;
}

namespace {
// Points the grid at the operator's layout in the layout file; false without an operator or a database.
bool versLayout(grid::DataGrid& g, const QString& nom)
{
    const QString fichier = services::gridLayoutFile();
    // Tested before the grid is touched. The file and the name must both be set before
    // saveLayout() or loadLayout() runs.
    if (nom.isEmpty() || fichier.isEmpty()) return false;
    g.setLayoutFileName(fichier);
    g.setLayoutName(nom);
    return true;
}
} // namespace

// Both ignore every failure: a missing file or layout leaves the grid as it is.
void FenUsagers::SaveLayout()
{
    services::ignoringFailure([this] {
        if (versLayout(*GrilleUsagers, layoutName())) GrilleUsagers->saveLayout();
    });
}

void FenUsagers::LoadLayout()
{
    services::ignoringFailure([this] {
        if (versLayout(*GrilleUsagers, layoutName())) GrilleUsagers->loadLayout();
    });
}

// These four act on the grid and do not change MergeColonnesTri, which clefsPresentes() writes
// again to the first five group columns at the next AfficheTri().
void FenUsagers::MergeCols() { GrilleUsagers->MergeSelectedCols(true); }
void FenUsagers::UnmergeCols() { GrilleUsagers->MergeSelectedCols(false); }
void FenUsagers::MergeAllCols() { GrilleUsagers->MergeAllCols(true); }
void FenUsagers::UnmergeAllCols() { GrilleUsagers->MergeAllCols(false); }

} // namespace users
