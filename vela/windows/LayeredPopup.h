// What the library's small layered popups (the bubble, the loading window) share: their
// message table, the style they take on creation, their rounded region, the per-pixel-alpha
// canvas they draw a whole frame on and hand to the window, and loading their skin images.
// Each popup is a plain MWindow with the same handler names; Dispatch calls them by name.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <memory>
#include <string>

#include "render/FrameSurface.h"
#include "render/Handles.h"
#include "vela/Geometry.h"
#include "vela/MWindow.h"

namespace Vela {
namespace LayeredPopup {

// The close request a popup answers at once with OnUserCloseWindow (WM_USER + 66).
constexpr UINT kCloseRequest = 0x442;

// Routes one message to the popup's handler (its result ignored) and then to the default
// procedure; the background is never erased and the close request is answered at once.
template <class Popup>
long Dispatch(Popup& popup, UINT message, WPARAM wparam, LPARAM lparam) {
    const CPoint point(lparam);
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case kCloseRequest: return popup.OnUserCloseWindow(wparam, lparam);
    case WM_CREATE: popup.OnCreate(reinterpret_cast<CREATESTRUCTW*>(lparam)); break;
    case WM_DESTROY: popup.OnDestroy(); break;
    case WM_SIZE: popup.OnSize(static_cast<UINT>(wparam), point.x, point.y); break;
    case WM_SETFOCUS: popup.OnSetFocus(reinterpret_cast<HWND>(wparam)); break;
    case WM_KILLFOCUS: popup.OnKillFocus(reinterpret_cast<HWND>(wparam)); break;
    case WM_PAINT: popup.OnPaint(); break;
    case WM_CLOSE: popup.OnClose(); break;
    case WM_WINDOWPOSCHANGING:
        popup.OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lparam));
        break;
    case WM_WINDOWPOSCHANGED:
        popup.OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lparam));
        break;
    case WM_NCACTIVATE: popup.OnNcActivate(static_cast<BOOL>(wparam)); break;
    case WM_TIMER: popup.OnTimer(static_cast<UINT_PTR>(wparam)); break;
    case WM_MOUSEMOVE: popup.OnMouseMove(static_cast<UINT>(wparam), point); break;
    case WM_LBUTTONDOWN: popup.OnLButtonDown(static_cast<UINT>(wparam), point); break;
    case WM_LBUTTONUP: popup.OnLButtonUp(static_cast<UINT>(wparam), point); break;
    case WM_LBUTTONDBLCLK: popup.OnLButtonDblClk(static_cast<UINT>(wparam), point); break;
    case WM_RBUTTONDOWN: popup.OnRButtonDown(static_cast<UINT>(wparam), point); break;
    case WM_RBUTTONUP: popup.OnRButtonUp(static_cast<UINT>(wparam), point); break;
    case WM_RBUTTONDBLCLK: popup.OnRButtonDblClk(static_cast<UINT>(wparam), point); break;
    case WM_MOUSEHOVER: popup.OnMouseHover(wparam, lparam); break;
    case WM_MOUSELEAVE: popup.OnMouseLeave(wparam, lparam); break;
    default: break;
    }
    return popup.MWindow::OnWindowMessage(message, wparam, lparam);  // the default procedure
}

// On creation: no caption and no sizing frame, clip siblings and children and the class
// style bit 3 added; a tool window and nothing else as extended style.
void ApplyCreateStyle(HWND hwnd);

// A rounded-rectangle region of the window's own size with radius x radius corner ellipses.
void SetupRegion(HWND hwnd, int radius);

// Shared WM_SIZE handling: unless minimised, the rounded region (square when maximised);
// the client area invalidated without erasing.
void OnSize(HWND hwnd, UINT type);

// A skin image (file name below the skin folder) with its size; null and 0 x 0 when it does
// not load.
std::unique_ptr<Gdiplus::Image> LoadSkinImage(const wchar_t* fileName, int* width, int* height);
// The same from a resource of the application module.
std::unique_ptr<Gdiplus::Image> LoadResourceImage(UINT id, const wchar_t* type, int* width,
                                                  int* height);

// BeginPaint / EndPaint for the scope (the update region is validated).
class PaintScope {
public:
    explicit PaintScope(HWND hwnd) : m_hwnd(hwnd) { ::BeginPaint(hwnd, &m_paint); }
    ~PaintScope() { ::EndPaint(m_hwnd, &m_paint); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

private:
    HWND m_hwnd;
    PAINTSTRUCT m_paint = {};
};

// A width x height frame of premultiplied ARGB pixels (what a per-pixel-alpha layered window
// takes) in a memory DC, with GDI+ graphics over the pixels themselves (on the DC GDI+ would
// treat them as opaque RGB). Everything is released when the canvas goes.
class Canvas {
public:
    Canvas(int width, int height);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    explicit operator bool() const { return m_frame.graphics() != nullptr; }
    Gdiplus::Graphics& graphics() { return *m_frame.graphics(); }
    HDC dc() const { return m_frame.dc(); }
    // Adds the layered style and hands the frame to the window (source-over, constant alpha
    // 255, per-pixel alpha) at the window's place. False when the window refused it.
    bool Present(HWND hwnd);

private:
    FrameSurface m_frame;
};

}  // namespace LayeredPopup
}  // namespace Vela
