/*
 * Connects the Show call-out to FenImprimer::Show; the integer argument is ignored.
 */
#include "printing/Impression.h"

#include "printing/FenImprimer.h"

#include "services/CallOuts.h"

namespace printing {

void installeImpression()
{
    services::CallOuts::set(services::members::FenImprimer::Show, [](int) { FenImprimer::Show(); });
}

} // namespace printing
