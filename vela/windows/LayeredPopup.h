// What the library's small layered popups (the bubble, the loading window) share beside
// their foundation (MNotifyWindow: dispatcher, handlers, style and region): their size
// handling, the per-pixel-alpha canvas they draw a whole frame on and hand to the window,
// and loading their skin images.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <memory>
#include <string>

#include "render/FrameSurface.h"
#include "render/Handles.h"

namespace Vela {
namespace LayeredPopup {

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
