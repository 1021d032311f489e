/*
 * Keeps the print state and the list provider in function-local statics, built on first use.
 * activeList asks the provider when one is set, and otherwise gathers form, view and date from the
 * linked windows.
 */
#include "printing/PrintState.h"

#include "services/BoardLink.h"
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
    ActiveList active;
    active.form = services::mainwindow::activeListWindow();
    active.view = services::activeListView();
    active.boardDate = services::boardDate();
    return active;
}

} // namespace printing
