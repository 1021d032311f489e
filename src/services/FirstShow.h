#pragma once
// A window filled once, when it is first shown: shown again on the way back
// from a message box, a code editor or the telephone list, it keeps what the
// operator typed.

#include <functional>

class QWidget;

namespace services {

// Runs `fill` as `window` is shown for the first time, before the window's own
// show handling; never again.
void fillWhenFirstShown(QWidget& window, std::function<void()> fill);

} // namespace services
