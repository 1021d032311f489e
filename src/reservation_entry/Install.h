#pragma once
// The reservation module in the program: the reservation window's public
// members (services/PublicMembers.h).

namespace reservation_entry {

void installReservationEntry();

} // namespace reservation_entry
