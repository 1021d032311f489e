#pragma once
// The design of the main window's command bars: every band with its tools,
// captions, shortcut keys and places, as data, with the names and texts the
// bars use (their object name, the names of the operator's bands, the
// customize entry, the layout file's tag).
#include "platform/commandbars/BarDefinition.h"

namespace shell {

commandbars::Definition velmoranBars();

} // namespace shell
