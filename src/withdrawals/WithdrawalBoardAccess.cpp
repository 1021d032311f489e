/*
 * Looks up the board's link, grid and view once, in the constructor, and answers later calls
 * through them. The recordset, date, current row and selection are read afresh each time, whereas
 * the view stays as it was at construction. The pointers are borrowed, so an object must not
 * outlive the board.
 */
#include "withdrawals/WithdrawalBoardAccess.h"

#include "platform/db/Recordset.h"
#include "platform/grid/DataGrid.h"
#include "services/BoardLink.h"

namespace withdrawals {

BoardAccess::BoardAccess()
{
    board_ = services::boardLink();
    if (!board_) return;
    grid_ = board_->GrilleVisuaRep();
    mode_ = board_->ModeAffichageReservations();
}

db::Recordset* BoardAccess::recordset() const { return grid_ ? grid_->recordset() : nullptr; }

QDate BoardAccess::date() const { return board_ ? board_->CDateTransports() : QDate(); }

bool BoardAccess::hasCurrentRow() const
{
    db::Recordset* rs = recordset();
    return rs && rs->isOpen() && rs->hasCurrentRow();
}

QList<db::Bookmark> BoardAccess::selection() const { return grid_ ? grid_->selBookmarks().items() : QList<db::Bookmark>(); }

db::Bookmark BoardAccess::current() const { return hasCurrentRow() ? recordset()->bookmark() : db::Bookmark(); }

void BoardAccess::moveTo(db::Bookmark b) const
{
    if (grid_) grid_->setBookmark(b);
}

} // namespace withdrawals
