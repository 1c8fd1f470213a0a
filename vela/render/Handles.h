// The handles drawing code holds for a while. The owners (GdiObject<H>, MemoryDC,
// UniqueHandle, ComPtr<T>) are the shared ones of base/; the two scopes are drawing's own:
//   WindowDC       a DC borrowed from a window or the screen (ReleaseDC with its window)
//   Selection      an object selected into a DC; puts the previous one back
#pragma once

#include <windows.h>

#include "base/ComPtr.h"
#include "base/UniqueHandle.h"

namespace Vela {

using Base::ComPtr;
using Base::GdiObject;
using Base::MemoryDC;
using Base::UniqueHandle;

// GetDC(window) for the given window; a null window means the screen.
class WindowDC {
public:
    explicit WindowDC(HWND window) : m_window(window), m_dc(::GetDC(window)) {}
    ~WindowDC() {
        if (m_dc != nullptr) ::ReleaseDC(m_window, m_dc);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;

    HDC get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

private:
    HWND m_window;  // not owned
    HDC m_dc;       // borrowed from m_window, released to it
};

// Selects an object into a DC for the lifetime of the scope. Declare it after the owner of
// the object, so the object is deselected before it is deleted.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object)
        : m_dc(dc), m_previous(object != nullptr ? ::SelectObject(dc, object) : nullptr) {}
    ~Selection() {
        if (m_previous != nullptr) ::SelectObject(m_dc, m_previous);
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC m_dc;            // not owned
    HGDIOBJ m_previous;  // not owned: what the DC held before
};

}  // namespace Vela
