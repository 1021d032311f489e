/*
 * Registers the reservation window's operations in a shared call-out table, so that callers reach
 * them by a member key and one int. CreerReservation and ModifierReservation receive that int as
 * their mode; the other two callbacks ignore it.
 */
#include "reservation_entry/Install.h"

#include "reservation_entry/FenAddReserv.h"

#include "services/CallOuts.h"
#include "services/Forms.h"

#include <QWidget>

namespace reservation_entry {

void installReservationEntry()
{
    using services::CallOuts;
    namespace m = services::members::FenAddReserv;
    CallOuts::set(m::CreerReservation, [](int mode) { FenAddReserv::CreerReservation(mode); });
    CallOuts::set(m::ConsulterReservation, [](int) { FenAddReserv::ConsulterReservation(); });
    CallOuts::set(m::ModifierReservation, [](int mode) { FenAddReserv::ModifierReservation(mode); });
    // Only while the window is open: the refresh never loads it.
    CallOuts::set(m::RefreshAdressesUsager, [](int) {
        if (FenAddReserv* w = services::Forms::find<FenAddReserv>()) w->RefreshAdressesUsager();
    });
}

} // namespace reservation_entry
