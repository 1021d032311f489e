#pragma once
// The program as a benchmark runs it: a copy of the generated database opened
// as the catalogue, the modules a benchmark names installed, an operator with
// every right logged in, and the main window shown. Made once per run.

#include <functional>

class QString;

namespace shell { class FenetrePrincipale1; }

namespace bench {

// The main window on a copy named `copyName` (in the temporary folder); `install` registers the modules.
shell::FenetrePrincipale1& program(const QString& copyName, const std::function<void()>& install);

// The main() of a benchmark of windows: an offscreen application, the benchmarks
// the command line names, then every window unloaded.
int runWindowBenchmarks(int argc, char** argv);

} // namespace bench
