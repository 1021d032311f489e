/*
 * Keeps one pointer to the board's link and reads the board through it. BoardAccess takes the
 * link, grid and view at construction, while dates, rows and selection are asked for at each call.
 * An access is therefore meant for brief use: it does not notice a board installed or removed
 * afterwards.
 */
#include "services/BoardLink.h"

#include "platform/db/Recordset.h"
#include "platform/grid/DataGrid.h"
#include "services/CallOuts.h"
#include "services/ListViews.h"
#include "services/MainWindowLink.h"

namespace services {

namespace {
// Not owned: nothing here deletes it, so whoever sets it must clear it before the link is
// destroyed.
BoardLink* g_board = nullptr;
} // namespace

BoardLink* boardLink() { return g_board; }
void setBoardLink(BoardLink* link) { g_board = link; }

QDate boardDate() { return g_board ? g_board->CDateTransports() : QDate(); }

int activeListView()
{
    const QString name = mainwindow::activeListWindow();
    if (name == QLatin1String("FenUsagers")) {
        // Without a registered reader the view counts as 0, which is also the answer for a number
        // that is no users view.
        const int v = CallOuts::read(members::FenUsagers::ModeAffichageUsager).value_or(0);
        return isUsersView(v) ? v : 0;
    }
    if (name == QLatin1String("FenReservation")) return BoardAccess().mode();
    return 0;
}

BoardAccess::BoardAccess() : board_(g_board)
{
    // Without a board, grid_ stays null and mode_ 0, which makes the reads below come out empty.
    if (!board_) return;
    grid_ = board_->GrilleVisuaRep();
    const int view = board_->ModeAffichageReservations();
    mode_ = isBoardView(view) ? view : 0;
}

QDate BoardAccess::date() const { return board_ ? board_->CDateTransports() : QDate(); }

db::Recordset* BoardAccess::recordset() const { return grid_ ? grid_->recordset() : nullptr; }

bool BoardAccess::hasCurrentRow() const
{
    db::Recordset* rs = recordset();
    return rs && rs->isOpen() && rs->hasCurrentRow();
}

db::Recordset* BoardAccess::currentRow() const { return hasCurrentRow() ? recordset() : nullptr; }

QList<db::Bookmark> BoardAccess::selection() const { return grid_ ? grid_->selBookmarks().items() : QList<db::Bookmark>(); }

db::Bookmark BoardAccess::current() const { return hasCurrentRow() ? recordset()->bookmark() : db::Bookmark(); }

void BoardAccess::moveTo(db::Bookmark b) const
{
    if (grid_) grid_->setBookmark(b);
}

// Goes through the registry, not board_, so it does nothing while that member is unregistered.
void BoardAccess::redisplay() const { CallOuts::call(members::FenReservation::AfficheGrilleVisuaRep); }

} // namespace services
