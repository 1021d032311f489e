#pragma once
// The width a window of fixed design needs for the window manager to show its
// whole title: the caption in a bold title font, with room for the window's
// icon and buttons. A window that is laid out narrower would see its title cut.

class QWidget;

namespace ui {

int titleWidth(const QWidget& window);

} // namespace ui
