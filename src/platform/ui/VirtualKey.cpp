/*
 * Turns Qt key and mouse input into numeric codes, and key codes back into Qt keys. Digits,
 * letters and function keys go by their offset within contiguous ranges, the remaining keys
 * through one table searched from either side. The keypad is a modifier in Qt but a separate code
 * range here, so a keypad digit is rebuilt only by using qtKey() and qtModifiers() together.
 */
#include "platform/ui/VirtualKey.h"

#include <QKeyEvent>

namespace ui {

namespace {
struct Pair { Qt::Key qt; int vk; };
// Order matters for the reverse search, which takes the first match: code 9 gives Key_Tab rather
// than Key_Backtab, and 13 gives Key_Return rather than Key_Enter.
constexpr Pair kNamed[] = {
    {Qt::Key_Backspace, vk::Back}, {Qt::Key_Tab, vk::Tab}, {Qt::Key_Backtab, vk::Tab},
    {Qt::Key_Return, vk::Return}, {Qt::Key_Enter, vk::Return}, {Qt::Key_Escape, vk::Escape},
    {Qt::Key_Space, vk::Space}, {Qt::Key_PageUp, vk::PageUp}, {Qt::Key_PageDown, vk::PageDown},
    {Qt::Key_End, vk::End}, {Qt::Key_Home, vk::Home}, {Qt::Key_Left, vk::Left},
    {Qt::Key_Up, vk::Up}, {Qt::Key_Right, vk::Right}, {Qt::Key_Down, vk::Down},
    {Qt::Key_Delete, vk::Delete},
};
} // namespace

int virtualKey(const QKeyEvent& event)
{
    const int key = event.key();
    // Keypad 5 gives 96 + 5 = 101, top-row 5 gives 48 + 5 = 53.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (event.modifiers() & Qt::KeypadModifier) ? vk::Numpad0 + (key - Qt::Key_0)
                                                        : vk::Digit0 + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return vk::KeyA + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return vk::F1 + (key - Qt::Key_F1);
    for (const Pair& p : kNamed)
        if (p.qt == key) return p.vk;
    return 0;
}

int shiftState(Qt::KeyboardModifiers modifiers)
{
    int s = 0;
    if (modifiers & Qt::ShiftModifier) s |= ShiftBit;
    if (modifiers & Qt::ControlModifier) s |= CtrlBit;
    if (modifiers & Qt::AltModifier) s |= AltBit;
    return s;
}

Qt::Key qtKey(int code)
{
    if (code >= vk::Digit0 && code <= vk::Digit9) return Qt::Key(Qt::Key_0 + (code - vk::Digit0));
    if (code >= vk::Numpad0 && code <= vk::Numpad9) return Qt::Key(Qt::Key_0 + (code - vk::Numpad0));
    if (code >= vk::KeyA && code <= vk::KeyZ) return Qt::Key(Qt::Key_A + (code - vk::KeyA));
    if (code >= vk::F1 && code <= vk::F1 + 23) return Qt::Key(Qt::Key_F1 + (code - vk::F1));
    for (const Pair& p : kNamed)
        if (p.vk == code) return p.qt;
    return Qt::Key_unknown;
}

Qt::KeyboardModifiers qtModifiers(int code, int shift)
{
    Qt::KeyboardModifiers m;
    if (shift & ShiftBit) m |= Qt::ShiftModifier;
    if (shift & CtrlBit) m |= Qt::ControlModifier;
    if (shift & AltBit) m |= Qt::AltModifier;
    // Without this flag code 101 would come back from virtualKey() as 53, the top-row 5.
    if (code >= vk::Numpad0 && code <= vk::Numpad9) m |= Qt::KeypadModifier;
    return m;
}

int mouseButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

} // namespace ui
