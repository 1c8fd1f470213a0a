// Frame: a bottom-up 32-bit ARGB bitmap in a memory DC, as the paint pipeline makes one,
// into which a paint manager paints its frame (what its window would show); a test reads
// the pixels back by image row.
#pragma once

#include <windows.h>

#include "base/UniqueHandle.h"
#include "vela/MRender.h"
#include "vela/PaintManager.h"

namespace VelaTest {

class Frame {
public:
    Frame(int width, int height) : m_width(width), m_height(height), m_dc(::CreateCompatibleDC(nullptr)) {
        m_bitmap.reset(Vela::MRender::CreateARGB32Bitmap(m_dc.get(), width, height, &m_bits));
        m_previous = ::SelectObject(m_dc.get(), m_bitmap.get());
    }
    // One paint of the manager's whole frame.
    Frame(Vela::PaintManager& manager, int width, int height) : Frame(width, height) {
        Paint(manager);
    }
    ~Frame() {
        ::SelectObject(m_dc.get(), m_previous);  // out of the DC before both go
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    void Paint(Vela::PaintManager& manager, Vela::CRect update) {
        manager.PaintFrame(m_dc.get(), m_bits, m_width, m_height, update);
    }
    void Paint(Vela::PaintManager& manager) {
        Paint(manager, Vela::CRect(0, 0, m_width, m_height));
    }
    // 0xAARRGGBB at image row y (memory row height - 1 - y).
    DWORD Pixel(int x, int y) const {
        ::GdiFlush();
        return reinterpret_cast<const DWORD*>(m_bits)[(m_height - 1 - y) * m_width + x];
    }
    DWORD Rgb(int x, int y) const { return Pixel(x, y) & 0xFFFFFF; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    HDC dc() const { return m_dc.get(); }

private:
    int m_width, m_height;
    Base::MemoryDC m_dc;
    Base::GdiObject<HBITMAP> m_bitmap;
    unsigned char* m_bits = nullptr;  // owned by m_bitmap
    HGDIOBJ m_previous = nullptr;     // not owned
};

}  // namespace VelaTest
