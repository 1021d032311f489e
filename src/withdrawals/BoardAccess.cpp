/*
 * Finds the reservations board by its object name and gives access to its grid, current row and
 * selection. The constructor looks up the board and its grid once; the other methods start from
 * those pointers and give an empty answer when they are null.
 */
#include "withdrawals/BoardAccess.h"

#include "platform/controls/DatePicker.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DataGrid.h"
#include "services/Forms.h"

namespace withdrawals {

BoardAccess::BoardAccess()
{
    board_ = services::Forms::findByName(QStringLiteral("FenReservation"));
    if (!board_) return;
    grid_ = board_->findChild<grid::DataGrid*>(QStringLiteral("GrilleVisuaRep"));
    mode_ = board_->property("ModeAffichageReservations").toInt();
}

db::Recordset* BoardAccess::recordset() const { return grid_ ? grid_->recordset() : nullptr; }

QDate BoardAccess::date() const
{
    auto* picker = board_ ? board_->findChild<controls::DatePicker*>(QStringLiteral("CDateTransports")) : nullptr;
    return picker ? picker->date() : QDate();
}

bool BoardAccess::hasCurrentRow() const
{
    db::Recordset* rs = recordset();
    // A null recordset, a closed one and one without a row all count as no row, so current needs
    // no test of its own.
    return rs && rs->isOpen() && rs->hasCurrentRow();
}

QList<db::Bookmark> BoardAccess::selection() const { return grid_ ? grid_->selBookmarks().items() : QList<db::Bookmark>(); }

db::Bookmark BoardAccess::current() const { return hasCurrentRow() ? recordset()->bookmark() : db::Bookmark(); }

void BoardAccess::moveTo(db::Bookmark b) const
{
    if (grid_) grid_->setBookmark(b);
}

} // namespace withdrawals
