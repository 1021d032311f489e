#include "printing/PrintState.h"

#include "services/BoardLink.h"
#include "services/CallOuts.h"
#include "services/MainWindowLink.h"

namespace printing {

PrintState& printState()
{
    static PrintState state;
    return state;
}

namespace {
std::function<ActiveList()>& provider()
{
    static std::function<ActiveList()> p;
    return p;
}
} // namespace

void setActiveListProvider(std::function<ActiveList()> p)
{
    provider() = std::move(p);
}

ActiveList activeList()
{
    if (provider()) return provider()();
    namespace m = services::members;
    ActiveList active;
    active.form = services::mainwindow::activeListWindow();
    if (active.form == QLatin1String("FenUsagers"))
        active.view = services::CallOuts::read(m::FenUsagers::ModeAffichageUsager).value_or(0);
    else if (active.form == QLatin1String("FenReservation"))
        active.view = services::BoardAccess().mode();
    active.boardDate = services::boardDate();
    return active;
}

} // namespace printing
