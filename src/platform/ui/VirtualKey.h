#pragma once
// Windows virtual-key codes and shift masks, the numbers the entry routines
// compare, with the conversions from and to Qt's key events.

#include <Qt>

class QKeyEvent;

namespace ui {

namespace vk {
constexpr int Back = 8, Tab = 9, Return = 13, Escape = 27, Space = 32, PageUp = 33,
              PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40,
              Delete = 46, Digit0 = 48, Digit9 = 57, KeyA = 65, KeyZ = 90, Numpad0 = 96,
              Numpad9 = 105, F1 = 112, F2 = 113, F4 = 115;
} // namespace vk

// Shift-state bits of a key or mouse event.
enum ShiftMask { ShiftBit = 1, CtrlBit = 2, AltBit = 4 };

// The virtual-key code of a Qt key event (0 when it has none).
int virtualKey(const QKeyEvent& event);
// The shift state (1 Shift, 2 Ctrl, 4 Alt) of Qt modifiers; the keypad flag is not a shift.
int shiftState(Qt::KeyboardModifiers modifiers);

// The Qt key and modifiers that produce a virtual-key code and shift state.
Qt::Key qtKey(int virtualKey);
Qt::KeyboardModifiers qtModifiers(int virtualKey, int shift);

// The digit 0 to 9 of a digit key (top row or keypad), else -1.
constexpr int digitOf(int virtualKey)
{
    if (virtualKey >= vk::Digit0 && virtualKey <= vk::Digit9) return virtualKey - vk::Digit0;
    if (virtualKey >= vk::Numpad0 && virtualKey <= vk::Numpad9) return virtualKey - vk::Numpad0;
    return -1;
}

// Mouse button of an event as 1 left, 2 right, 4 middle.
int mouseButton(Qt::MouseButton button);

} // namespace ui
