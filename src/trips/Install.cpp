/*
 * Registers the openers of the three trips windows with CallOuts, so callers reach them through a
 * member key; the int argument passed is ignored.
 */
#include "trips/Install.h"

#include "trips/FenMAJStat.h"
#include "trips/FenRepartition.h"
#include "trips/FenStatsCompl.h"
#include "services/CallOuts.h"

namespace trips {

void installTrips()
{
    namespace m = services::members;
    using services::CallOuts;
    CallOuts::set(m::FenMAJStat::Show, [](int) { afficheFenMAJStat(); });
    CallOuts::set(m::FenRepartition::Show, [](int) { afficheFenRepartition(); });
    CallOuts::set(m::FenStatsCompl::Show, [](int) { afficheFenStatsCompl(); });
}

} // namespace trips
