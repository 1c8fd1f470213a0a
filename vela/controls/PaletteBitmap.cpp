#include "controls/PaletteBitmap.h"

namespace Vela {

PaletteBitmap::PaletteBitmap() : m_dc(::CreateCompatibleDC(nullptr)) {
    if (!m_dc) return;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;  // top-down: row 0 first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_bitmap.reset(::CreateDIBSection(m_dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!m_bitmap || bits == nullptr) return;
    m_previous = ::SelectObject(m_dc.get(), m_bitmap.get());
    m_bits = static_cast<unsigned*>(bits);
}

PaletteBitmap::~PaletteBitmap() {
    // Out of the DC before the owners delete both (the bitmap first, then the DC).
    if (m_previous != nullptr) ::SelectObject(m_dc.get(), m_previous);
}

}  // namespace Vela
