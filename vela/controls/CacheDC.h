// MControl::CacheDC: a control's cached rendering, a memory DC compatible with a paint target
// with a bitmap of a remembered size selected into it, and which of its slots (SlotCache)
// hold a rendering. The owners are base/'s (MemoryDC, GdiObject) and drawing's Selection
// scope.
#pragma once

#include <windows.h>

#include <optional>

#include "render/Handles.h"
#include "vela/MControl.h"

namespace Vela {

class MControl::CacheDC {
public:
    // Releases what it held, then makes a DC compatible with target and a width x height
    // bitmap selected into it (either may be null when GDI refuses; the size is kept).
    void Create(HDC target, int width, int height) {
        Release();
        m_rendered = 0;
        m_width = width;
        m_height = height;
        m_dc.reset(::CreateCompatibleDC(target));
        m_bitmap.reset(::CreateCompatibleBitmap(target, width, height));
        if (m_dc && m_bitmap) m_selected.emplace(m_dc.get(), m_bitmap.get());
    }
    // Order matters: the bitmap leaves the DC before either is deleted.
    void Release() {
        m_selected.reset();
        m_bitmap.reset();
        m_dc.reset();
    }
    HDC dc() const { return m_dc.get(); }
    bool HasSize(int width, int height) const { return width == m_width && height == m_height; }

    // The slots rendered since the control was last out of date (slot i at x = i x the
    // control's width; SlotCache renders one when it is first shown).
    static constexpr int kMaxSlots = 32;
    bool Rendered(int slot) const {
        return slot >= 0 && slot < kMaxSlots && (m_rendered & (1u << slot)) != 0;
    }
    void MarkRendered(int slot) {
        if (slot >= 0 && slot < kMaxSlots) m_rendered |= 1u << slot;
    }
    void ForgetRendered() { m_rendered = 0; }
    void ForgetRendered(int slot) {
        if (slot >= 0 && slot < kMaxSlots) m_rendered &= ~(1u << slot);
    }

private:
    // Declared in this order so that, on destruction too, the selection ends first.
    MemoryDC m_dc;
    GdiObject<HBITMAP> m_bitmap;
    std::optional<Selection> m_selected;  // m_bitmap in m_dc; puts the DC's own bitmap back
    int m_width = 0;
    int m_height = 0;
    unsigned m_rendered = 0;  // bit i: slot i holds a rendering
};

}  // namespace Vela
