/*
 * Gives the current time, or a fixed one between set() and reset().
 */
#include "services/Clock.h"

#include "platform/db/EngineClock.h"

#include <optional>

namespace services {

namespace {
std::optional<QDateTime> g_fixed;
}

QDate Clock::today() { return now().date(); }
QDateTime Clock::now() { return g_fixed ? *g_fixed : QDateTime::currentDateTime(); }
// The statements' 'now' follows the same clock.
void Clock::set(const QDateTime& fixed)
{
    g_fixed = fixed;
    // The engine calls now() each time, so its statements and the program agree on the time.
    db::setEngineClock([] { return Clock::now(); });
}

void Clock::reset()
{
    g_fixed.reset();
    db::setEngineClock({});
}

} // namespace services
