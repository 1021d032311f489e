#include "services/ListState.h"

#include <stdexcept>

namespace services {

ListView ListState::view(int number)
{
    switch (number) {
    case 1: return {1, "QueryUsagersPlus", strFiltreUsagers, ClefsTriUsagers, BookmarkUsagers, nullptr};
    case 2: return {2, "QueryModiAdmission", strFiltreModiAdmission, ClefsTriModiAdmission, BookmarkModiAdmission, nullptr};
    case 3: return {3, "QueryDemenagements", strFiltreDemenagements, ClefsTriDemenagements, BookmarkDemenagements, nullptr};
    case 4: return {4, "QueryReservationReg", strFiltreReservationReg, ClefsTriReservationReg, BookmarkReservationReg,
                    &RequeryReservationReg};
    case 5: return {5, "QueryModiReg", strFiltreModiReg, ClefsTriModiReg, BookmarkModiReg, &RequeryModiReg};
    case 6: return {6, "QueryRetraitsReg", strFiltreRetraitsReg, ClefsTriRetraitsReg, BookmarkRetraitsReg, &RequeryRetraitsReg};
    case 7: return {7, "QueryReservationOcc", strFiltreReservationOcc, ClefsTriReservationOcc, BookmarkReservationOcc,
                    &RequeryReservationOcc};
    case 8: return {8, "QueryReservationDate", strFiltreReservationDate, ClefsTriReservationDate, BookmarkReservationDate,
                    &RequeryReservationDate};
    case 9: return {9, "QueryTranspEff", strFiltreTranspEff, ClefsTriTranspEff, BookmarkTranspEff, &RequeryTranspEff};
    default: throw std::out_of_range("no such list view");
    }
}

ListState& listState()
{
    static ListState state;
    return state;
}

} // namespace services
