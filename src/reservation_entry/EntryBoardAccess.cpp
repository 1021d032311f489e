#include "reservation_entry/EntryBoardAccess.h"

#include "data/VelmoranData.h"
#include "platform/db/Recordset.h"
#include "services/CallOuts.h"
#include "services/ListViews.h"

namespace reservation_entry {

namespace {

namespace m = services::members;
namespace views = services::views;

} // namespace

int boardView()
{
    const int view = services::CallOuts::read(m::FenReservation::ModeAffichageReservations).value_or(0);
    return services::isBoardView(view) ? view : views::None;
}

db::Recordset* boardRecordset()
{
    const int view = boardView();
    if (view == views::None) return nullptr;
    return &data::VelmoranData::instance().Recordsets(QString::fromLatin1(services::commandOfView(view)));
}

db::Recordset* boardCurrentRow()
{
    db::Recordset* rs = boardRecordset();
    return rs && rs->isOpen() && rs->absolutePosition() >= 1 ? rs : nullptr;
}

QDate boardDate()
{
    const int day = services::CallOuts::read(m::FenReservation::CDateTransports).value_or(0);
    return day > 0 ? QDate::fromJulianDay(day) : QDate();
}

void redisplayBoard() { services::CallOuts::call(m::FenReservation::AfficheGrilleVisuaRep); }

} // namespace reservation_entry
