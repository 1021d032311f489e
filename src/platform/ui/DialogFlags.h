#pragma once
// The window flags of a dialog of fixed design: a title and a close button,
// no minimise or maximise button, a border not meant to be dragged. Without
// CustomizeWindowHint Qt treats the title and close hints as a wish and a
// window manager may add the other buttons.
//
// `type` is Qt::Dialog, or Qt::Tool for a window kept out of the task bar.

#include <Qt>

namespace ui {

constexpr Qt::WindowFlags fixedDialogFlags(Qt::WindowType type = Qt::Dialog)
{
    return type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
           | Qt::MSWindowsFixedSizeDialogHint;
}

} // namespace ui
