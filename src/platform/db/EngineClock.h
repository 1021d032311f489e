#pragma once
// The moment the database engine takes for 'now' (date('now'), time('now')…).
// The program points it at its own clock, so that statements and code agree
// on today, and a test that sets the clock sets it for the statements too.
// Without a source the engine reads the system clock.

#include <QDateTime>
#include <functional>

namespace db {

// Sets (or with an empty function clears) the source of 'now'.
void setEngineClock(std::function<QDateTime()> now);

// The name of the engine's file layer that reads that clock; connections open through it.
const char* engineClockVfs();

} // namespace db
