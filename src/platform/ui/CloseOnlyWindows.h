#pragma once
// The tool windows and the dialogs of fixed design of this program have a title
// and a close button, never a minimise or maximise button. Qt says so in the
// window's Motif hints, but some window managers (openbox among them) add both
// buttons to a utility window or a dialog whatever those hints say, and take
// them away only from a tool bar. The filter installed here therefore names each
// such window a tool bar first, and then what it is (utility window or dialog)
// for a manager that knows no tool bar, just before the window is mapped.
// Windows under other platforms than X are left as they are.

class QCoreApplication;

namespace ui {

// Installs, once, the filter that gives every tool window and every fixed-size
// dialog without minimise and maximise hints the window type that stops a window
// manager adding those buttons.
void installCloseOnlyWindows(QCoreApplication& app);

} // namespace ui
