#include "services/ListState.h"

#include <stdexcept>

namespace services {

ListView ListState::view(int number)
{
    const char* command = commandOfView(number);
    switch (View(number)) {
    case View::Usagers: return {number, command, strFiltreUsagers, ClefsTriUsagers, BookmarkUsagers, nullptr};
    case View::ModiAdmission:
        return {number, command, strFiltreModiAdmission, ClefsTriModiAdmission, BookmarkModiAdmission, nullptr};
    case View::Demenagements:
        return {number, command, strFiltreDemenagements, ClefsTriDemenagements, BookmarkDemenagements, nullptr};
    case View::ReservationReg:
        return {number, command, strFiltreReservationReg, ClefsTriReservationReg, BookmarkReservationReg,
                &RequeryReservationReg};
    case View::ModiReg: return {number, command, strFiltreModiReg, ClefsTriModiReg, BookmarkModiReg, &RequeryModiReg};
    case View::RetraitsReg:
        return {number, command, strFiltreRetraitsReg, ClefsTriRetraitsReg, BookmarkRetraitsReg, &RequeryRetraitsReg};
    case View::ReservationOcc:
        return {number, command, strFiltreReservationOcc, ClefsTriReservationOcc, BookmarkReservationOcc,
                &RequeryReservationOcc};
    case View::ReservationDate:
        return {number, command, strFiltreReservationDate, ClefsTriReservationDate, BookmarkReservationDate,
                &RequeryReservationDate};
    case View::TranspEff: return {number, command, strFiltreTranspEff, ClefsTriTranspEff, BookmarkTranspEff, &RequeryTranspEff};
    case View::None: break;
    }
    throw std::out_of_range("no such list view");
}

ListState& listState()
{
    static ListState state;
    return state;
}

} // namespace services
