// PaletteBitmap: the off-screen picture of a colour palette (MPalette), a 32-bit top-down DIB
// section selected into a memory DC of its own, whatever depth the screen or the paint
// manager's DC has. Pixels are written straight into the section's bits.
#pragma once

#include <windows.h>

#include "vela/render/Handles.h"

namespace Vela {

class PaletteBitmap {
public:
    static const int kWidth = 400;
    static const int kHeight = 360;

    PaletteBitmap();
    ~PaletteBitmap();
    PaletteBitmap(const PaletteBitmap&) = delete;
    PaletteBitmap& operator=(const PaletteBitmap&) = delete;

    // Whether the DC and the section were made; nothing is written or drawn otherwise.
    bool Valid() const { return m_bits != nullptr; }
    HDC dc() const { return m_dc.get(); }

    // Before a run of Put: GDI may still be reading the bits.
    static void BeginWriting() { ::GdiFlush(); }
    // Pixel (x, y) in the colour 0x00BBGGRR, opaque; pure black is written as red 1.
    // x and y must lie inside.
    void Put(int x, int y, COLORREF color) {
        if (color == 0) color = RGB(1, 0, 0);
        m_bits[y * kWidth + x] = 0xFF000000u | (GetRValue(color) << 16) |
                                 (GetGValue(color) << 8) | GetBValue(color);
    }

private:
    MemoryDC m_dc;                 // owned
    GdiObject<HBITMAP> m_bitmap;   // owned; selected into m_dc while both live
    HGDIOBJ m_previous = nullptr;  // not owned: what m_dc held before
    unsigned* m_bits = nullptr;    // owned by m_bitmap: rows of kWidth pixels, top row first
};

}  // namespace Vela
