/*
 * Registers a copy of SQLite's default file layer whose two time functions read Clock, once per
 * process, and returns its name.
 */
#include "platform/db/EngineClock.h"

#include "platform/db/Clock.h"

#include <mutex>
#include <sqlite3.h>

namespace db {

namespace {

// Static because SQLite keeps the pointer it is registered with.
sqlite3_vfs g_vfs;
sqlite3_vfs* g_base = nullptr;

// Julian day of the Unix epoch, in milliseconds.
constexpr sqlite3_int64 kUnixEpochJulianMs = 210866760000000LL;

int currentTimeInt64(sqlite3_vfs*, sqlite3_int64* out)
{
    *out = kUnixEpochJulianMs + Clock::now().toMSecsSinceEpoch();
    return SQLITE_OK;
}

int currentTime(sqlite3_vfs* vfs, double* out)
{
    // In days: the Unix epoch gives 210866760000000 / 86400000 = 2440587.5.
    sqlite3_int64 ms = 0;
    const int rc = currentTimeInt64(vfs, &ms);
    *out = double(ms) / 86400000.0;
    return rc;
}

} // namespace

const char* engineClockVfs()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_base = sqlite3_vfs_find(nullptr);
        g_vfs = *g_base;   // every file operation is the default layer's
        g_vfs.zName = "velmoran-clock";
        g_vfs.pNext = nullptr;
        g_vfs.xCurrentTime = currentTime;
        if (g_vfs.iVersion >= 2) g_vfs.xCurrentTimeInt64 = currentTimeInt64;
        // The 0 leaves the default layer in place for connections that don't name this one.
        sqlite3_vfs_register(&g_vfs, 0);
    });
    return g_vfs.zName;
}

} // namespace db
