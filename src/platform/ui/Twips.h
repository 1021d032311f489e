#pragma once
// Window sizes are given in twips (1/1440 inch); screens here are taken at 96 dpi.
namespace ui {
constexpr int twipsToPixels(int twips) { return (twips + 7) / 15; }
constexpr int pixelsToTwips(int pixels) { return pixels * 15; }
} // namespace ui
