// What a window's paints keep from one paint to the next while the client size stays:
//   FrameSurface    the frame: a 32-bit bottom-up ARGB DIB section, the memory DC it is
//                   selected into and the GDI+ graphics over its pixels
//   BackgroundCache the background drawn once at the client size, whose rows each paint
//                   copies into its update rectangle of the frame
// Both are remade when the size changes and released with the window.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/Handles.h"
#include "vela/Geometry.h"
#include "vela/MRender.h"

namespace Vela {

// The update rectangle clipped to a width x height image; empty when nothing is left.
inline RECT ClipToImage(const RECT& rect, int width, int height) {
    const RECT bounds = {0, 0, width, height};
    RECT clipped;
    if (!::IntersectRect(&clipped, &rect, &bounds)) return RECT{0, 0, 0, 0};
    return clipped;
}

// Image row y of a bottom-up 32-bit DIB of the given size (memory row height - 1 - y).
inline DWORD* ImageRow(unsigned char* bits, int width, int height, int y) {
    return reinterpret_cast<DWORD*>(bits) + static_cast<size_t>(height - 1 - y) * width;
}

class FrameSurface {
public:
    FrameSurface() = default;
    FrameSurface(const FrameSurface&) = delete;
    FrameSurface& operator=(const FrameSurface&) = delete;

    // A frame of width x height ready to draw on: the one kept when the size is the same,
    // else a new one whose pixels are all 0 (fresh() tells which). False when none could be
    // made. GDI+ draws on it in format: straight ARGB, or premultiplied (PARGB).
    bool Prepare(HDC reference, int width, int height,
                 Gdiplus::PixelFormat format = PixelFormat32bppARGB) {
        m_fresh = false;
        if (m_graphics && width == m_width && height == m_height) return true;
        Release();
        if (width <= 0 || height <= 0) return false;
        MemoryDC dc(::CreateCompatibleDC(reference));
        unsigned char* bits = nullptr;
        GdiObject<HBITMAP> bitmap(MRender::CreateARGB32Bitmap(reference, width, height, &bits));
        if (!dc || !bitmap || bits == nullptr) return false;
        m_bitmap = std::move(bitmap);
        m_dc = std::move(dc);
        m_selection.emplace(m_dc.get(), m_bitmap.get());
        // GDI+ draws on the frame's own pixels as ARGB, so its alpha lands in the frame (on
        // a DC it would treat the pixels as opaque RGB). The rows are bottom-up: the first
        // image row is the last memory row, and the stride is negative.
        const INT stride = width * 4;
        m_pixels = std::make_unique<Gdiplus::Bitmap>(
            width, height, -stride, format,
            bits + static_cast<size_t>(height - 1) * stride);
        m_graphics = std::make_unique<Gdiplus::Graphics>(m_pixels.get());
        if (m_pixels->GetLastStatus() != Gdiplus::Ok ||
            m_graphics->GetLastStatus() != Gdiplus::Ok) {
            Release();
            return false;
        }
        m_bits = bits;
        m_width = width;
        m_height = height;
        m_fresh = true;
        return true;
    }

    // The graphics and its bitmap go first, then the bitmap leaves the DC, then the DC and
    // the bitmap are deleted.
    void Release() {
        m_graphics.reset();
        m_pixels.reset();
        m_selection.reset();
        m_dc.reset();
        m_bitmap.reset();
        m_bits = nullptr;
        m_width = m_height = 0;
    }

    HDC dc() const { return m_dc.get(); }
    unsigned char* bits() const { return m_bits; }
    Gdiplus::Graphics* graphics() const { return m_graphics.get(); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool fresh() const { return m_fresh; }

private:
    // Declaration order is release order in reverse (see Release).
    GdiObject<HBITMAP> m_bitmap;
    MemoryDC m_dc;
    std::optional<Selection> m_selection;
    std::unique_ptr<Gdiplus::Bitmap> m_pixels;
    std::unique_ptr<Gdiplus::Graphics> m_graphics;
    unsigned char* m_bits = nullptr;  // owned by m_bitmap
    int m_width = 0, m_height = 0;
    bool m_fresh = false;
};

// The background at one size, in the frame's own row order, drawn by whoever fills it
// (Refill hands out a zeroed ARGB bitmap over the pixels).
class BackgroundCache {
public:
    // True when the pixels held are those of this size and generation.
    bool Matches(int width, int height, unsigned generation) const {
        return m_valid && width == m_width && height == m_height && generation == m_generation;
    }
    template <class Draw>
    void Refill(int width, int height, unsigned generation, Draw draw) {
        m_valid = false;
        m_pixels.assign(static_cast<size_t>(width) * height, 0);
        if (m_pixels.empty()) return;
        const INT stride = width * 4;
        auto* bits = reinterpret_cast<unsigned char*>(m_pixels.data());
        Gdiplus::Bitmap image(width, height, -stride, PixelFormat32bppARGB,
                              bits + static_cast<size_t>(height - 1) * stride);
        {
            Gdiplus::Graphics graphics(&image);
            draw(graphics);
            graphics.Flush(Gdiplus::FlushIntentionSync);
        }
        m_width = width;
        m_height = height;
        m_generation = generation;
        m_valid = true;
    }
    // Copies the background's pixels of rect into a frame of the same size.
    void CopyTo(unsigned char* bits, const RECT& rect) const {
        if (!m_valid) return;
        const RECT clipped = ClipToImage(rect, m_width, m_height);
        const int count = clipped.right - clipped.left;
        if (count <= 0) return;
        auto* own = reinterpret_cast<unsigned char*>(const_cast<DWORD*>(m_pixels.data()));
        for (int y = clipped.top; y < clipped.bottom; ++y) {
            std::memcpy(ImageRow(bits, m_width, m_height, y) + clipped.left,
                        ImageRow(own, m_width, m_height, y) + clipped.left,
                        static_cast<size_t>(count) * 4);
        }
    }
    void Release() {
        m_pixels.clear();
        m_pixels.shrink_to_fit();
        m_valid = false;
    }

private:
    std::vector<DWORD> m_pixels;
    int m_width = 0, m_height = 0;
    unsigned m_generation = 0;
    bool m_valid = false;
};

// The temperature readout's text as last drawn over a whole box of the frame: what the box
// held before and after. Text drawn again over the same pixels, with the same text, box and
// font, gives the same pixels, so a paint whose box (or part of it) holds what it held before
// takes the after pixels instead of drawing the text again.
struct ReadoutCache {
    bool valid = false;
    std::wstring text;
    RECT box = {};
    const void* family = nullptr;  // not owned: the font family drawn with
    std::vector<DWORD> before, after;  // the box's pixels, row by row from its top
};

// Everything a window's paints keep.
struct PaintStore {
    FrameSurface frame;
    BackgroundCache background;
    // The layered window has been given a whole frame of the current size: from then on a
    // paint may hand over only its dirty part.
    bool layeredWhole = false;
    // The overlay as last drawn: the hot corner's outline and the number.
    bool infoDrawn = false;
    bool infoHot = false;
    std::wstring infoText;
    ReadoutCache readout;
};

}  // namespace Vela
