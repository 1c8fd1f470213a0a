#include "core/WindowStyle.h"

namespace Vela {
namespace WindowStyle {
namespace {

// Bit 3 of the class-specific low word of the style (0x8; a dialog class reads it as
// DS_FIXEDSYS).
const DWORD kClassStyleBit3 = 0x00000008;
const DWORD kStyleKept = ~static_cast<DWORD>(WS_CAPTION | WS_THICKFRAME);
const DWORD kStyleAdded = WS_CLIPSIBLINGS | WS_CLIPCHILDREN | kClassStyleBit3;
static_assert(kStyleKept == 0xFF3BFFFF && kStyleAdded == 0x06000008, "the borderless style masks");

}  // namespace

void MakeBorderless(HWND hwnd, bool popup) {
    if (hwnd == nullptr) return;
    const DWORD style = static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_STYLE));
    ::SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>((style & kStyleKept) | kStyleAdded));
    if (popup) ::SetWindowLongW(hwnd, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
    // The frame was measured with the caption and sizing border: without them the client
    // area must be measured again, or it stays smaller than the window.
    if ((style & ~kStyleKept) != 0) {
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                       SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void ApplyBackTranslucent(HWND hwnd, int alpha, COLORREF colorKey) {
    if (hwnd == nullptr) return;
    const LONG exStyle = ::GetWindowLongW(hwnd, GWL_EXSTYLE);
    if (alpha != 255) {
        ::SetWindowLongW(hwnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
        ::SetLayeredWindowAttributes(hwnd, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
    } else if (colorKey != 0xFFFFFF) {
        ::SetWindowLongW(hwnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
        ::SetLayeredWindowAttributes(hwnd, colorKey, 255, LWA_COLORKEY);
    }
}

void ApplyRoundRegion(HWND hwnd, int radius) {
    RECT r = {};
    if (hwnd == nullptr || !::GetWindowRect(hwnd, &r)) return;
    HRGN region = ::CreateRoundRectRgn(0, 0, r.right - r.left + 1, r.bottom - r.top + 1, radius,
                                       radius);
    // The window owns the region from here on; a failed call leaves it to us.
    if (region != nullptr && !::SetWindowRgn(hwnd, region, TRUE)) ::DeleteObject(region);
}

}  // namespace WindowStyle
}  // namespace Vela
