#pragma once
// A tool window (Qt::Tool) of this program has a title and a close button, never
// a minimise or maximise button. Qt says so in the window's Motif hints, but
// some window managers (openbox among them) add both buttons to a utility window
// whatever those hints say, and take them away only from a tool bar. The filter
// installed here therefore names every such tool window a tool bar first (and a
// utility window after, for a manager that knows no tool bar) just before it is
// mapped. Windows under other platforms than X are left as they are.

class QCoreApplication;

namespace ui {

// Installs, once, the filter that gives every tool window without minimise and
// maximise hints the window type that stops a window manager adding those buttons.
void installToolWindowButtons(QCoreApplication& app);

} // namespace ui
