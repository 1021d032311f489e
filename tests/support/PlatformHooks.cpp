/*
 * Clears the clock and registry overrides; a test program links this or ProgramHooks.cpp, not
 * both.
 */
#include "support/TestSupport.h"

#include "platform/db/Clock.h"
#include "platform/settings/Registry.h"

namespace testsupport {

void resetSharedHooks()
{
    db::Clock::reset();
    settings::Registry::useFile({});
    settings::Registry::setReadableCheck({});
}

} // namespace testsupport
