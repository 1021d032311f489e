/*
 * Finds the reservation board by its object name and derives the view, the recordset and the
 * current row from the command its grid shows. Each read looks the window up again, so no pointer
 * to it is kept between calls; a board that is not found gives 0, nullptr or an invalid date.
 */
#include "reservation_entry/BoardAccess.h"

#include "data/VelmoranData.h"
#include "platform/controls/DatePicker.h"
#include "platform/grid/DataGrid.h"
#include "services/CallOuts.h"
#include "services/Forms.h"

namespace reservation_entry {

namespace {

QObject* board() { return services::Forms::findByName(QStringLiteral("FenReservation")); }

grid::DataGrid* boardGrid()
{
    QObject* b = board();
    return b ? b->findChild<grid::DataGrid*>(QStringLiteral("GrilleVisuaRep")) : nullptr;
}

} // namespace

int viewOfCommand(const QString& command)
{
    static const char* const commands[] = {"QueryReservationReg", "QueryModiReg", "QueryRetraitsReg",
                                           "QueryReservationOcc", "QueryReservationDate", "QueryTranspEff"};
    // The place in the list gives the view, so the order of the names matters:
    // "QueryReservationReg" is 4 and "QueryTranspEff" is 9.
    for (int i = 0; i < 6; ++i)
        if (command == QLatin1String(commands[i])) return i + 4;
    return 0;
}

int boardView()
{
    grid::DataGrid* g = boardGrid();
    return g ? viewOfCommand(g->dataMember()) : 0;
}

db::Recordset* boardRecordset()
{
    grid::DataGrid* g = boardGrid();
    if (!g || g->dataMember().isEmpty()) return nullptr;
    return &data::VelmoranData::instance().Recordsets(g->dataMember());
}

db::Recordset* boardCurrentRow()
{
    db::Recordset* rs = boardRecordset();
    return rs && rs->isOpen() && rs->absolutePosition() >= 1 ? rs : nullptr;
}

QDate boardDate()
{
    QObject* b = board();
    auto* picker = b ? b->findChild<controls::DatePicker*>(QStringLiteral("CDateTransports")) : nullptr;
    return picker ? picker->value().toDate() : QDate();
}

void redisplayBoard()
{
    if (board()) services::CallOuts::call(services::members::FenReservation::AfficheGrilleVisuaRep);
}

} // namespace reservation_entry
