/*
 * Reads the reservation board through call-outs and services, holding no pointer to its window.
 * The view number leads to a command name, that to the catalogue recordset, and that to the
 * current row.
 */
#include "reservation_entry/EntryBoardAccess.h"

#include "data/VelmoranData.h"
#include "platform/db/Recordset.h"
#include "services/BoardLink.h"
#include "services/CallOuts.h"
#include "services/ListViews.h"

namespace reservation_entry {

namespace {

namespace m = services::members;

} // namespace

int boardView()
{
    // No answer counts as 0, and so does a view outside 4 to 9: 3 and 10 both give 0.
    const int view = services::CallOuts::read(m::FenReservation::ModeAffichageReservations).value_or(0);
    return view >= 4 && view <= 9 ? view : 0;
}

db::Recordset* boardRecordset()
{
    const int view = boardView();
    if (view == 0) return nullptr;
    return &data::VelmoranData::instance().Recordsets(QString::fromLatin1(services::commandOfView(view)));
}

db::Recordset* boardCurrentRow()
{
    db::Recordset* rs = boardRecordset();
    return rs && rs->isOpen() && rs->absolutePosition() >= 1 ? rs : nullptr;
}

QDate boardDate() { return services::boardDate(); }

void redisplayBoard() { services::CallOuts::call(m::FenReservation::AfficheGrilleVisuaRep); }

} // namespace reservation_entry
