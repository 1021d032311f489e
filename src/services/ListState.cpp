/*
 * Gives the nine views one common shape, so that code can work on a view by its number. view()
 * binds the number to that view's own fields, and the two position helpers write and read the
 * shared state through the references it returns. A position noted by keepPosition is the one a
 * later restorePosition uses.
 */
#include "services/ListState.h"

#include "platform/db/Recordset.h"
#include "services/ErrorTrap.h"

#include <stdexcept>

namespace services {

// The references point into this object: they stay good through reset(), which assigns in place,
// but not beyond the object's life.
ListView ListState::view(int number)
{
    const char* command = commandOfView(number);
    switch (number) {
    case views::Usagers: return {number, command, strFiltreUsagers, ClefsTriUsagers, BookmarkUsagers, nullptr};
    case views::ModiAdmission:
        return {number, command, strFiltreModiAdmission, ClefsTriModiAdmission, BookmarkModiAdmission, nullptr};
    case views::Demenagements:
        return {number, command, strFiltreDemenagements, ClefsTriDemenagements, BookmarkDemenagements, nullptr};
    case views::ReservationReg:
        // The requery flag lies outside ListState, so reset() leaves it as it is.
        return {number, command, strFiltreReservationReg, ClefsTriReservationReg, BookmarkReservationReg,
                &RequeryReservationReg};
    case views::ModiReg: return {number, command, strFiltreModiReg, ClefsTriModiReg, BookmarkModiReg, &RequeryModiReg};
    case views::RetraitsReg:
        return {number, command, strFiltreRetraitsReg, ClefsTriRetraitsReg, BookmarkRetraitsReg, &RequeryRetraitsReg};
    case views::ReservationOcc:
        return {number, command, strFiltreReservationOcc, ClefsTriReservationOcc, BookmarkReservationOcc,
                &RequeryReservationOcc};
    case views::ReservationDate:
        return {number, command, strFiltreReservationDate, ClefsTriReservationDate, BookmarkReservationDate,
                &RequeryReservationDate};
    case views::TranspEff: return {number, command, strFiltreTranspEff, ClefsTriTranspEff, BookmarkTranspEff, &RequeryTranspEff};
    case views::None: break;
    }
    // Both view(0), through None, and view(10), which matches no case, end here.
    throw std::out_of_range("no such list view");
}

ListState& listState()
{
    static ListState state;
    return state;
}

void keepPosition(int view, const db::Recordset* rs)
{
    ignoringFailure([&] {
        // Tested left to right, so a null or closed recordset is not asked for its row. The null
        // bookmark replaces an older one, so no outdated position comes back later.
        listState().view(view).bookmark = rs && rs->isOpen() && rs->hasCurrentRow() ? rs->bookmark() : db::Bookmark();
    });
}

void restorePosition(int view, db::Recordset* rs)
{
    ignoringFailure([&] {
        // A copy, so the position in use stays the same even if the saved one is rewritten during
        // the move.
        const db::Bookmark saved = listState().view(view).bookmark;
        if (rs && !saved.isNull()) rs->setBookmark(saved);
    });
}

} // namespace services
