#pragma once
// The moment the database engine takes for 'now' (date('now'), time('now')…)
// is the program's Clock, so that statements and code agree on today, and a
// test that sets the clock sets it for the statements too.

namespace db {

// The name of the engine's file layer that reads that clock; connections open through it.
const char* engineClockVfs();

} // namespace db
