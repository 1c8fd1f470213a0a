#include "controls/RowPainting.h"

#include <algorithm>
#include <cstring>

#include "vela/CScrollVertical.h"

namespace Vela {
namespace {

const uint64_t kHashStart = 14695981039346656037ull;
uint64_t Mix(uint64_t hash, uint32_t word) { return (hash ^ word) * 1099511628211ull; }

}  // namespace

bool FitBarToRows(CScrollVertical& bar, int content, int height) {
    const int show = height < content ? 1 : 0;
    const bool changed = bar.IsVisible() != show;
    if (changed) {
        bar.SetVisible(show, 0);
        bar.UpdateControl(1, 1);  // shown or hidden: its place is painted again
    }
    bar.SetScrollMaxRange(content);
    if (bar.GetScrollCurrentPos() > content) bar.SetScrollCurrentPos(content);
    return changed;
}

RowView RowView::Measure(int count, int rowHeight, int height, int position, int range) {
    RowView view;
    if (rowHeight <= 0) return view;
    int64_t s = 0;
    if (range > 0) {
        s = (static_cast<int64_t>(rowHeight) * count - height) * position / range;
        if (s < 0) s = 0;
    }
    view.first = static_cast<int>(std::max<int64_t>(0, s / rowHeight));
    int64_t last = (height + s) / rowHeight;
    last = std::min<int64_t>(last, static_cast<int64_t>(count) - 1);
    view.last = static_cast<int>(std::max<int64_t>(last, 0));
    if (view.first > view.last) view.first = view.last;
    view.height = std::max(height, rowHeight * (view.last - view.first + 1));
    view.viewOffset =
        static_cast<int>(std::max<int64_t>(0, s - static_cast<int64_t>(rowHeight) * view.first));
    return view;
}

RowCanvas::RowCanvas() = default;
RowCanvas::~RowCanvas() = default;

void RowCanvas::Forget() { m_valid = false; }

bool RowCanvas::EnsureBitmap(HDC target, int width, int height) {
    if (m_dc && m_bitmap && width == m_width && height <= m_capacity) return true;
    m_valid = false;
    m_selection.reset();
    m_bitmap.reset();
    m_dc.reset(::CreateCompatibleDC(target));
    // Room for a row more than a scroll can ask for, so a scroll keeps the bitmap.
    const int capacity = std::max(height, m_capacity);
    m_bitmap.reset(::CreateCompatibleBitmap(target, width, capacity));
    if (!m_dc || !m_bitmap) {
        m_width = m_capacity = 0;
        return false;
    }
    m_selection.emplace(m_dc.get(), m_bitmap.get());
    m_width = width;
    m_capacity = capacity;
    return true;
}

bool RowCanvas::ReadBackdrop(HDC target, CRect place) {
    const int width = place.Width(), height = place.Height();
    if (width <= 0 || height <= 0) return false;
    if (width != m_backWidth || height != m_backHeight || !m_backDC) {
        m_backSelection.reset();
        m_backBitmap.reset();
        m_backDC.reset(::CreateCompatibleDC(target));
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down: row y at bits + y x width
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_backBitmap.reset(::CreateDIBSection(target, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!m_backDC || !m_backBitmap || bits == nullptr) {
            m_backWidth = m_backHeight = 0;
            m_backBits = nullptr;
            return false;
        }
        m_backSelection.emplace(m_backDC.get(), m_backBitmap.get());
        m_backBits = static_cast<const uint32_t*>(bits);
        m_backWidth = width;
        m_backHeight = height;
    }
    ::BitBlt(m_backDC.get(), 0, 0, width, height, target, place.left, place.top, SRCCOPY);
    ::GdiFlush();
    m_backUniform = true;
    for (int y = 1; y < height && m_backUniform; ++y) {
        m_backUniform = std::memcmp(m_backBits, m_backBits + static_cast<size_t>(y) * width,
                                    sizeof(uint32_t) * width) == 0;
    }
    uint64_t hash = Mix(kHashStart, static_cast<uint32_t>(width));
    for (int x = 0; x < width; ++x) hash = Mix(hash, m_backBits[x]);
    m_backHash = hash;
    return true;
}

// Rows top .. top + height - 1 of the rendering become the backdrop's first row of pixels,
// which is every row's when the backdrop is uniform.
void RowCanvas::FillFromBackdrop(int top, int height, int width) {
    if (height <= 0) return;
    ::StretchBlt(m_dc.get(), 0, top, width, height, m_backDC.get(), 0, 0, width, 1, SRCCOPY);
}

void RowCanvas::PaintRows(Gdiplus::Graphics& graphics, const RowView& view, int rowHeight,
                          int from, int to, const PaintRow& paint) {
    for (int i = from; i <= to; ++i) {
        const int top = rowHeight * (i - view.first);
        paint(graphics, i, CRect(0, top, m_width, top + rowHeight));
    }
}

int RowCanvas::Draw(HDC target, CRect place, const RowView& view, int rowHeight, bool fresh,
                    const PaintRow& paint) {
    const int width = place.Width(), height = place.Height();
    if (width <= 0 || height <= 0 || rowHeight <= 0) return 0;
    int painted = 0;
    const bool same = m_valid && fresh && width == m_width && rowHeight == m_rowHeight &&
                      view == m_view;
    if (!same) {
        const bool read = ReadBackdrop(target, place);
        // A new bitmap (another width, a taller view) holds nothing to keep.
        if (!EnsureBitmap(target, width, std::max(view.height, height + 2 * rowHeight))) {
            return 0;
        }
        const bool kept = read && m_valid && fresh && rowHeight == m_rowHeight &&
                          m_heldUniform && m_backUniform && m_heldHash == m_backHash;
        HDC dc = m_dc.get();
        // Order matters: the GDI copies and fills are done before the GDI+ painter draws on
        // the same DC.
        std::vector<int> rows;
        if (kept) {
            // A scroll over a plain backdrop: the rows held move, the others are painted.
            const int keepFrom = std::max(view.first, m_view.first);
            const int keepTo = std::min(view.last, m_view.last);
            if (keepFrom <= keepTo) {
                // The block moves within one bitmap (BitBlt copes with the overlap).
                ::BitBlt(dc, 0, rowHeight * (keepFrom - view.first), width,
                         rowHeight * (keepTo - keepFrom + 1), dc, 0,
                         rowHeight * (keepFrom - m_view.first), SRCCOPY);
            }
            for (int i = view.first; i <= view.last; ++i) {
                if (i >= keepFrom && i <= keepTo) continue;
                FillFromBackdrop(rowHeight * (i - view.first), rowHeight, width);
                rows.push_back(i);
            }
            // Below the last row (a short list): the backdrop.
            const int end = rowHeight * (view.last - view.first + 1);
            FillFromBackdrop(end, view.height - end, width);
        } else {
            // Everything again: what lies behind the control where it shows (over white),
            // then the rows. Over a plain backdrop the whole rendering gets it, so that the
            // parts of the edge rows out of view are right when a scroll shows them.
            if (read && m_backUniform) {
                FillFromBackdrop(0, view.height, width);
            } else {
                RECT all = {0, 0, width, view.height};
                ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
                ::BitBlt(dc, 0, view.viewOffset, width, height, target, place.left, place.top,
                         SRCCOPY);
            }
            for (int i = view.first; i <= view.last; ++i) rows.push_back(i);
        }
        {
            Gdiplus::Graphics graphics(dc);
            for (const int i : rows) PaintRows(graphics, view, rowHeight, i, i, paint);
        }  // the painter's graphics are gone before the rendering is copied
        painted = static_cast<int>(rows.size());
        m_valid = true;
        m_view = view;
        m_rowHeight = rowHeight;
        m_heldUniform = read && m_backUniform;
        m_heldHash = m_backHash;
    }
    ::BitBlt(target, place.left, place.top, width, height, m_dc.get(), 0, view.viewOffset,
             SRCCOPY);
    return painted;
}

}  // namespace Vela
