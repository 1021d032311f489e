// The board's search, filter and command entry points, and its grid layouts.

#include "board/FenReservation.h"

#include "platform/db/Recordset.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "services/CallOuts.h"
#include "services/CurrentOperator.h"
#include "services/ErrorTrap.h"
#include "services/GridLayoutFile.h"
#include "services/ListState.h"
#include "services/StringTable.h"

namespace board {

using services::CallOuts;
using services::ErrorTrap;
using services::listState;

// Runs the board's searches, filter commands and layout commands against the grid and the
// recordset it shows. The search criterion and filters are read from the shared listState(), so
// they must be stored there before a command runs. Both searches end in findFromCurrent and differ
// in the row they start from. Filter commands leave the rows to the redisplay, and layout commands
// point the grid at the layout file before they load or save.
db::Recordset* FenReservation::shownRecordset() const { return GrilleVisuaRep->recordset(); }

// ---------------------------------------------------------------- search

void FenReservation::findFromCurrent(db::Recordset& rs, int skip)
{
    const QString criterion = listState().CritereRecherche;
    ErrorTrap trap(services::LoadResString(str::SearchImpossible), 0);
    // Without this step a repeated search would find the current row again, since it still
    // matches.
    if (skip) trap.step([&] { rs.moveNext(); });
    trap.step([&] { rs.find(criterion); });
    if (trap.leaving()) return;
    trap.step([&] {
        if (rs.hasCurrentRow()) return;
        ui::Prompt::message(QStringLiteral("Recherche"), QStringLiteral("Aucun champ trouvé."), ui::Buttons::Ok);
        // A failed find leaves no current row, so the first one is restored; an empty recordset
        // has none to go to.
        if (rs.recordCount() > 0) rs.moveFirst();
    });
}

void FenReservation::RechercherReservation()
{
    if (listState().CritereRecherche.isEmpty()) return;
    db::Recordset* rs = shownRecordset();
    if (!rs) return;
    ErrorTrap trap(services::LoadResString(str::SearchImpossible), 0);
    trap.step([&] {
        // DepartRecherche 0 searches from the first row; other values keep the current row, which
        // may itself be the match.
        if (listState().DepartRecherche == 0 && rs->recordCount() > 0) rs->moveFirst();
    });
    if (trap.leaving()) return;
    findFromCurrent(*rs, 0);
}

void FenReservation::RechercherSuivant()
{
    if (listState().CritereRecherche.isEmpty()) return;
    db::Recordset* rs = shownRecordset();
    // Continuing needs a row to continue from, so without one the command does nothing.
    if (!rs || !rs->isOpen() || !rs->hasCurrentRow()) return;
    findFromCurrent(*rs, 1);
}

// ---------------------------------------------------------------- filter

// The filter strings reach the rows through the redisplay's TrierReserv, with the
// one-user and route filters in every Or term.
void FenReservation::FiltrerReservation()
{
    AfficheGrilleVisuaRep();
    ChangeBarreBoutons();
}

void FenReservation::AnnulerFiltreReservation()
{
    // Cleared before the redisplay, which builds its filter from this state.
    if (isBoardView(ModeAffichageReservations)) listState().view(ModeAffichageReservations).filter.clear();
    AfficheGrilleVisuaRep();
    ChangeBarreBoutons();
    services::CallOuts::call(services::members::FenRech::AfficheAncienFiltre);
}

// ---------------------------------------------------------------- windows of other subsystems

void FenReservation::ImprimerReservation() { CallOuts::call(services::members::FenImprimer::Show); }
void FenReservation::MAJStats() { CallOuts::call(services::members::FenMAJStat::Show); }

// ---------------------------------------------------------------- layouts
// Layouts never stop the board: a missing file or name leaves the grid as it is.

namespace {

// Gives each operator code its own layout: code AB uses ResAB.
QString layoutName() { return QStringLiteral("Res") + services::currentOperator().CodeOp; }

} // namespace

void FenReservation::SaveLayout()
{
    services::ignoringFailure([&] { GrilleVisuaRep->setLayoutFileName(services::gridLayoutFile()); });
    services::ignoringFailure([&] { GrilleVisuaRep->saveLayout(layoutName()); });
}

void FenReservation::LoadLayout()
{
    services::ignoringFailure([&] { GrilleVisuaRep->setLayoutFileName(services::gridLayoutFile()); });
    // loadLayout takes no argument, so the name must be set first.
    services::ignoringFailure([&] { GrilleVisuaRep->setLayoutName(layoutName()); });
    services::ignoringFailure([&] { GrilleVisuaRep->loadLayout(); });
}

// Loads the shared ResDefault layout without saving it, so the operator's stored layout stays
// until SaveLayout runs.
void FenReservation::ResetLayout()
{
    services::ignoringFailure([&] { GrilleVisuaRep->setLayoutFileName(services::gridLayoutFile()); });
    services::ignoringFailure([&] { GrilleVisuaRep->setLayoutName(QStringLiteral("ResDefault")); });
    services::ignoringFailure([&] { GrilleVisuaRep->loadLayout(); });
    AfficheGrilleVisuaRep();
}

} // namespace board
