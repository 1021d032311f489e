#pragma once
// What the trips module adds to the running program: the public members of
// its windows (the trips-made update, the complementary statistics).

namespace trips {

void installTrips();

} // namespace trips
