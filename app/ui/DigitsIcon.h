// DigitsIcon: the tray icon that shows the temperature itself: up to three digits (or
// "--"), light on dark, in a small block font drawn pixel by pixel so that it stays
// legible at the system's small icon size (16 x 16 at 96 dpi, larger at other scales)
// and looks the same whatever fonts the machine has.
#pragma once

#include <windows.h>

#include <string>

#include "ui/TrayIcon.h"

namespace Corvane {

inline constexpr COLORREF kDigitsIconBack = RGB(24, 24, 24);
inline constexpr COLORREF kDigitsIconInk = RGB(240, 240, 240);

// The text the icon shows for a value: "0" to "199", or "--" for no reading (NaN).
std::wstring DigitsIconText(float shown);

// Draws text (digits and '-' only; at most three) on a size x size opaque square. The
// caller owns the icon. Null when the system refuses the bitmaps.
UniqueIcon DrawDigitsIcon(const std::wstring& text, int size);

}  // namespace Corvane
