#pragma once
// The program as a benchmark runs it: a copy of the generated database opened
// as the catalogue, the modules a benchmark names installed, an operator with
// every right logged in, and the main window shown. Made once per run.

#include <QStringList>
#include <functional>

namespace benchmark::internal { class Benchmark; }
namespace shell { class FenetrePrincipale1; }

namespace bench {

// The main window on a copy named `copyName` (in the temporary folder); `install` registers the modules.
shell::FenetrePrincipale1& program(const QString& copyName, const std::function<void()>& install);

// The yardstick of a window benchmark: the statement of the catalogue command `command`,
// its values bound in order, stepped by plain SQLite on the program's file; milliseconds.
double plainCatalogueMs(const char* command, const QStringList& values = {});

// Adds the least and the greatest of a benchmark's repetitions to the figures it reports.
void minAndMax(benchmark::internal::Benchmark* b);

// The main() of a benchmark of windows: an offscreen application, the benchmarks
// the command line names, then every window unloaded.
int runWindowBenchmarks(int argc, char** argv);

} // namespace bench
