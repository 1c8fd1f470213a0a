// The window set-up the library's own windows share: the borderless style they take on
// creation, their translucency and their rounded window region.
#pragma once

#include <windows.h>

namespace Vela {
namespace WindowStyle {

// On creation: removes the caption and the sizing frame, adds clip-siblings, clip-children
// and the class style bit 3 (0x8), and measures the frame again when something was removed,
// so the client area is the whole window. A popup (the popups, menus, the bubble and the
// loading window) also becomes a tool window and nothing else as extended style: no taskbar
// button.
void MakeBorderless(HWND hwnd, bool popup);

// WS_EX_LAYERED with the constant alpha when it is not 255, else with the colour key when it
// is not 0xFFFFFF; else nothing.
void ApplyBackTranslucent(HWND hwnd, int alpha, COLORREF colorKey);

// A rounded-rectangle region of the window's size with radius x radius corner ellipses.
void ApplyRoundRegion(HWND hwnd, int radius);

}  // namespace WindowStyle
}  // namespace Vela
