/*
 * Registers FenImprimer::Show as the Show call-out, ignoring its integer argument.
 */
#include "printing/Install.h"

#include "printing/FenImprimer.h"

#include "services/CallOuts.h"

namespace printing {

void installPrinting()
{
    services::CallOuts::set(services::members::FenImprimer::Show, [](int) { FenImprimer::Show(); });
}

} // namespace printing
