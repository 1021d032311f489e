/*
 * Holds one pending error, returned by reference: a later set or clear changes what a caller kept.
 */
#include "services/RuntimeError.h"

namespace services {

namespace {
RuntimeErrorInfo g_pending;
}

const RuntimeErrorInfo& pendingRuntimeError() { return g_pending; }
void setPendingRuntimeError(const RuntimeErrorInfo& info) { g_pending = info; }
void clearPendingRuntimeError() { g_pending = {}; }

} // namespace services
