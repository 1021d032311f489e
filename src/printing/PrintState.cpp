#include "printing/PrintState.h"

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
    return provider() ? provider()() : ActiveList();
}

} // namespace printing
