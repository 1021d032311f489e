// The board's Modify, Withdraw and swap commands: which editor opens for the
// view, the row's kind and the selection; the deletions of views 5 to 8 and the
// cancellation of trips made on view 9 (BoardDeletions.h); the switch to the
// row's user. The editors are other subsystems' windows, reached through their
// members; one not built yet opens nothing.

#include "board/BoardDeletions.h"
#include "board/FenReservation.h"

#include "data/VelmoranData.h"
#include "platform/controls/DatePicker.h"
#include "platform/db/Criterion.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "services/CallOuts.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"
#include "services/ListState.h"
#include "services/MainWindowLink.h"
#include "services/RefreshFonctions.h"
#include "services/StringTable.h"
#include "services/ListViews.h"

#include <QApplication>

namespace board {

namespace views = services::views;

using services::CallOuts;
using services::ErrorTrap;
namespace m = services::members;

namespace {

// Row kinds of the views (TypeUsager), compared exactly.
const QString kOccDispatch = QStringLiteral("Occ");     // view 8's occasional rows
const QString kRegular = QStringLiteral("Rég.");
const QString kReplaced = QStringLiteral("Reg-M");      // view 8: a regular row a modification replaces

// Only an explicit Yes counts; whatever else the prompt returns is treated as a refusal, so the
// callers change no data.
bool confirmed(const QString& text)
{
    return ui::Prompt::message(QStringLiteral("Confirmation"), text, ui::Buttons::YesNo) == ui::Answer::Yes;
}

} // namespace

// Picks the editor from the shown view, from the number of selected rows and, on the dispatch
// view, from the current row's kind. The editors receive an operation number and no row: 0
// regular, 1 occasional, 2 modification, 3 trips made. For example, three rows selected on the
// occasional view open the group editor with 1, while a single row there opens FenAddReserv with
// 1.
void FenReservation::ModifierReservation()
{
    ErrorTrap trap(services::LoadResString(str::ErrorShowingReservationChange), 0);
    db::Recordset* rs = GrilleVisuaRep->recordset();
    // The current row is required even when rows are selected, so a selection without a current
    // row opens nothing.
    if (!rs || !rs->isOpen() || !rs->hasCurrentRow()) return;
    const int mode = ModeAffichageReservations;
    // One selected row counts like no selection: the group editor needs at least two.
    const bool several = GrilleVisuaRep->selBookmarks().count() > 1;
    // Withdrawals have a single editor whatever the selection. It gets 1 here, and 0 when
    // RetraitReservation opens it from a reservation.
    if (mode == views::RetraitsReg) {
        trap.step([] { CallOuts::call(m::FenRetrait::Show, 1); });
        return;
    }
    auto addReserv = [&](int operation) {
        trap.step([&] { CallOuts::call(m::FenAddReserv::ModifierReservation, operation); });
    };
    auto group = [&](int operation) {
        trap.step([&] { CallOuts::call(m::FenModiReserv::Show, operation); });
    };
    switch (mode) {
    case views::ReservationReg:
    case views::ReservationOcc:
        if (several) group(mode == views::ReservationReg ? 0 : 1);
        else addReserv(mode == views::ReservationReg ? 0 : 1);
        break;
    // The selection size is ignored here: a modification is edited alone.
    case views::ModiReg: addReserv(2); break;
    case views::ReservationDate: {
        // The text must match to the letter, accent and full stop included. "Reg-M" matches
        // neither kind and so ends in the message below instead of an editor.
        const QString kind = rs->value(QStringLiteral("TypeUsager")).toText();
        if (kind == kOccDispatch) addReserv(1);
        else if (kind == kRegular) addReserv(0);
        else
            ui::Prompt::message(QApplication::applicationName(),
                                QStringLiteral("Cette réservation est remplacée par une modification ce jour-là: "
                                               "modifiez la modification (vue des modifications)."));
        break;
    }
    case views::TranspEff:
        if (several) group(3);
        else
            trap.step([] {
                // A character typed earlier in the grid must not reach the editor's route box.
                services::listState().ToucheRCS.clear();
                CallOuts::call(m::FenRepartition::Show);
            });
        break;
    default: break;
    }
}

// Regular reservations are not deleted here: FenRetrait opens for them. Trips made are cancelled,
// and the remaining views delete rows by key, both after a confirmation.
void FenReservation::RetraitReservation()
{
    ErrorTrap trap(services::LoadResString(str::ErrorCreatingRegularWithdrawal), 0);
    db::Recordset* rs = GrilleVisuaRep->recordset();
    if (!rs || !rs->isOpen() || !rs->hasCurrentRow()) return;
    const int mode = ModeAffichageReservations;
    const QString kind = rs->value(QStringLiteral("TypeUsager")).toText();
    // On the dispatch view the current row alone decides the path. With a "Rég." row current,
    // FenRetrait opens even if occasional rows are selected; with an "Occ" row current, the
    // deletion below runs over the selection.
    if (mode == views::ReservationReg || (mode == views::ReservationDate && kind != kOccDispatch)) {
        trap.step([] { CallOuts::call(m::FenRetrait::Show, 0); });
        return;
    }
    if (mode < views::ModiReg || mode > views::TranspEff) return;

    // The chosen rows: the selection, or the current row alone.
    const QList<db::Bookmark> selection = GrilleVisuaRep->selBookmarks().items();
    // Also chooses the wording: a selection of one row already gets the plural question.
    const bool none = selection.isEmpty();
    const QList<db::Bookmark> chosen = none ? QList<db::Bookmark>{rs->bookmark()} : selection;

    if (mode == views::TranspEff) {
        if (!confirmed(none ? QStringLiteral("Êtes-vous certain de vouloir annuler ce transport?")
                            : QStringLiteral("Êtes-vous certain de vouloir annuler toutes ces transports?")))
            return;
        // Numbers and users are collected for the whole selection before anything is cancelled.
        QList<CancelledTrip> trips;
        trap.step([&] {
            // Emptied inside the step, so that running the step again could not list a trip twice.
            trips.clear();
            for (db::Bookmark b : chosen) {
                // Values are read from the current row, so each chosen row must be made current
                // first; the loop ends on the last one.
                rs->setBookmark(b);
                trips << CancelledTrip{rs->value(QStringLiteral("Notransport")).toLong(),
                                       rs->value(QStringLiteral("Matricule")).toText()};
            }
        });
        // If reading the rows failed and the trap is leaving, no trip is cancelled from a partial
        // list.
        if (trap.leaving()) return;
        trap.step([&] { cancelTripsMade(CDateTransports->date(), trips); });
        services::MarqueTransportsModifies();
        return;
    }

    // These starting values fit the occasional view. The branches below replace what differs; the
    // dispatch view changes the key column alone.
    DeletedRows table = DeletedRows::Occasional;
    QString key = QStringLiteral("NoReservationOcc");
    QString one = QStringLiteral("Êtes-vous certain de vouloir retirer cette réservation?");
    QString all = QStringLiteral("Êtes-vous certain de vouloir retirer toutes ces réservations?");
    void (*refresh)() = services::MarqueReservationsOccModifiees;
    if (mode == views::ModiReg) {
        table = DeletedRows::Modifications, key = QStringLiteral("NoModificationReg");
        one = QStringLiteral("Êtes-vous certain de vouloir retirer cette modification?");
        all = QStringLiteral("Êtes-vous certain de vouloir retirer toutes ces modifications?");
        refresh = services::MarqueModiRegModifiees;
    } else if (mode == views::RetraitsReg) {
        table = DeletedRows::Withdrawals, key = QStringLiteral("NoRetrait");
        one = QStringLiteral("Êtes-vous certain de vouloir retirer ce retrait?");
        all = QStringLiteral("Êtes-vous certain de vouloir retirer toutes ces retraits?");
        refresh = services::MarqueRetraitsModifies;
    } else if (mode == views::ReservationDate) {
        key = QStringLiteral("NoReservationReg");   // holds the occasional number on "Occ" rows
    }
    if (confirmed(none ? one : all)) {
        QList<qint64> keys;
        trap.step([&] {
            keys.clear();
            for (db::Bookmark b : chosen) {
                rs->setBookmark(b);
                // On the dispatch view only the occasional rows are deleted.
                if (mode == views::ReservationDate && rs->value(QStringLiteral("TypeUsager")).toText() != kOccDispatch) continue;
                // With "Occ" 12, "Rég." 7 and "Occ" 15 selected on the dispatch view, the list
                // becomes 12, 15.
                keys << rs->value(key).toLong();
            }
        });
        if (!trap.leaving()) trap.step([&] { deleteRows(table, keys); });
    }
    // Also reached after a No, unlike the trips branch, which returns before its own mark.
    refresh();
}

// Shows the users window and looks up the row's user there. Without a current row the window still
// opens, but no search is made.
void FenReservation::SwapUsager()
{
    ErrorTrap trap(services::LoadResString(str::ErrorSwappingWindows), 0);
    db::Recordset* rs = GrilleVisuaRep->recordset();
    QString matricule;
    const bool row = rs && rs->isOpen() && rs->hasCurrentRow();
    if (row) {
        // Read before the main window changes view, while the board's row is still at hand.
        trap.step([&] { matricule = rs->value(QStringLiteral("Matricule")).toText(); });
        trap.step([] {
            services::mainwindow::SetModeAffichage(views::Usagers);
            services::mainwindow::AfficheBandeUsagers();
        });
    }
    trap.step([] { services::mainwindow::AfficheFenetreUsagers(); });
    if (!row || trap.leaving()) return;
    trap.step([&] {
        db::Recordset& users = data::VelmoranData::instance().Recordsets(QStringLiteral("QueryUsagersPlus"));
        if (!users.isOpen()) users.open();
        // Every swap searches the whole list, also after one that found nobody.
        if (users.recordCount() == 0) return;
        // The search starts from the current row, so without this a user placed before the last
        // one found would be missed.
        users.moveFirst();
        users.find(QStringLiteral("Matricule = ") + db::quoteCriterionText(matricule));
    });
    trap.step([] { CallOuts::call(m::FenUsagers::VoirUsager); });
}

void installBoardCommands()
{
    // Wraps a member as a command handler. The board is looked up at each call rather than kept as
    // a pointer, which would dangle once the window is destroyed; with no board the command does
    // nothing. The handler's int argument is ignored.
    auto onBoard = [](void (FenReservation::*member)()) {
        // The member pointer is captured by value because the handler outlives this call.
        return [member](int) {
            if (FenReservation* f = services::Forms::find<FenReservation>()) (f->*member)();
        };
    };
    CallOuts::set(m::FenReservation::ModifierReservation, onBoard(&FenReservation::ModifierReservation));
    CallOuts::set(m::FenReservation::RetraitReservation, onBoard(&FenReservation::RetraitReservation));
    CallOuts::set(m::FenReservation::SwapUsager, onBoard(&FenReservation::SwapUsager));
}

} // namespace board
