/*
 * While a moment is set, both now() and today() derive from it; otherwise they follow the system
 * clock.
 */
#include "platform/db/Clock.h"

#include <optional>

namespace db {

namespace {
std::optional<QDateTime> g_fixed;
}

QDate Clock::today() { return now().date(); }
QDateTime Clock::now() { return g_fixed ? *g_fixed : QDateTime::currentDateTime(); }
void Clock::set(const QDateTime& fixed) { g_fixed = fixed; }
void Clock::reset() { g_fixed.reset(); }

} // namespace db
