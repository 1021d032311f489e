#pragma once
// The design of the main window's command bars: every band with its tools,
// captions, shortcut keys and places, as data.
#include "platform/commandbars/BarDefinition.h"

namespace shell {

commandbars::Definition velmoranBars();

} // namespace shell
