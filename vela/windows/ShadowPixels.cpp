// MShadow's computed shadow: the parent's window region turned into one span per row, the
// spans eroded for a sharpness wider than the size, a round kernel stamped along the soft
// edges, then the core filled and the part the parent covers cleared. Every write is clipped
// to the bitmap: offsets and negative sizes move spans past the rows' ends.
#include <algorithm>
#include <cmath>
#include <vector>

#include "vela/MShadow.h"

namespace Vela {

namespace {

struct Span {
    int start;
    int end;  // exclusive
    bool Empty() const { return start >= end; }
};

// First and last column of each row inside the parent's window region; (width, 0) for a row
// without region pixels (and for every row of a parent without a region).
std::vector<Span> RegionSpans(HWND parent, int width, int height) {
    std::vector<Span> spans(static_cast<size_t>(height), Span{width, 0});
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    if (region == nullptr) return spans;
    if (::GetWindowRgn(parent, region) != ERROR) {
        const DWORD bytes = ::GetRegionData(region, 0, nullptr);
        std::vector<char> data(bytes);
        if (bytes != 0 && ::GetRegionData(region, bytes, reinterpret_cast<RGNDATA*>(data.data()))) {
            const auto* header = reinterpret_cast<const RGNDATAHEADER*>(data.data());
            const auto* rects = reinterpret_cast<const RECT*>(data.data() + header->dwSize);
            for (DWORD n = 0; n < header->nCount; ++n) {
                const RECT& r = rects[n];
                const int left = std::max<int>(r.left, 0), right = std::min<int>(r.right, width);
                if (left >= right) continue;
                for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, height); ++y) {
                    Span& s = spans[static_cast<size_t>(y)];
                    if (s.Empty()) {
                        s = Span{left, right};
                    } else {
                        s.start = std::min(s.start, left);
                        s.end = std::max(s.end, right);
                    }
                }
            }
        }
    }
    ::DeleteObject(region);
    return spans;
}

// A 32-bit premultiplied pixel: alpha, then the colour's R, G, B (a COLORREF holds R in its
// low byte, a BGRA pixel holds B there).
uint32_t Pixel(unsigned alpha, COLORREF premultiplied) {
    return static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(GetRValue(premultiplied)) << 16 |
           static_cast<uint32_t>(GetGValue(premultiplied)) << 8 | GetBValue(premultiplied);
}

class Canvas {
public:
    Canvas(uint32_t* bits, int width, int height) : m_bits(bits), m_width(width), m_height(height) {}

    // Shadow row r is bitmap row height - 1 - r.
    uint32_t* Row(int r) const { return m_bits + static_cast<size_t>(m_height - 1 - r) * m_width; }
    bool HasRow(int r) const { return r >= 0 && r < m_height; }

    void Fill(int row, int from, int to, uint32_t value) const {
        if (!HasRow(row)) return;
        from = std::max(from, 0);
        to = std::min(to, m_width);
        uint32_t* line = Row(row);
        for (int x = from; x < to; ++x) line[x] = value;
    }

    void StampMax(const std::vector<uint32_t>& kernel, int radius, int cx, int cy) const {
        const int side = 2 * radius + 1;
        for (int ky = 0; ky < side; ++ky) {
            const int y = cy - radius + ky;
            if (!HasRow(y)) continue;
            uint32_t* line = Row(y);
            for (int kx = 0; kx < side; ++kx) {
                const int x = cx - radius + kx;
                if (x < 0 || x >= m_width) continue;
                const uint32_t value = kernel[static_cast<size_t>(ky) * side + kx];
                if (value > line[x]) line[x] = value;
            }
        }
    }

private:
    uint32_t* m_bits;
    int m_width;
    int m_height;
};

}  // namespace

COLORREF MShadow::PreMultiply(COLORREF color, unsigned char factor) {
    const unsigned r = GetRValue(color) * factor / 255u;
    const unsigned g = GetGValue(color) * factor / 255u;
    const unsigned b = GetBValue(color) * factor / 255u;
    return RGB(r, g, b);
}

void MShadow::MakeShadow(uint32_t* bits, HWND parent, RECT* rect) {
    const int width = rect->right - rect->left, height = rect->bottom - rect->top;
    const int size = m_size, sharpness = m_sharpness, darkness = m_darkness;
    const int shadowWidth = width + 2 * size, shadowHeight = height + 2 * size;
    if (bits == nullptr || width <= 0 || height <= 0 || shadowWidth <= 0 || shadowHeight <= 0) {
        return;
    }
    const std::vector<Span> parentSpans = RegionSpans(parent, width, height);
    auto parentRow = [&](int y) -> const Span* {
        return y >= 0 && y < height ? &parentSpans[static_cast<size_t>(y)] : nullptr;
    };

    // Anchor spans, one per shadow row with an empty one before and after: shadow row r
    // lies over parent row r - size, shifted right by size.
    const int rows = std::max(height, shadowHeight) + 2;
    std::vector<Span> anchors(static_cast<size_t>(rows), Span{width, 0});
    for (int r = 0; r < shadowHeight && r + 1 < rows - 1; ++r) {
        if (const Span* s = parentRow(r - size)) {
            anchors[static_cast<size_t>(r) + 1] =
                s->Empty() ? *s : Span{s->start + size, s->end + size};
        }
    }
    auto anchor = [&](int r) -> const Span& { return anchors[static_cast<size_t>(r) + 1]; };

    for (int pass = 0; pass < sharpness - size; ++pass) {
        const std::vector<Span> before = anchors;
        for (size_t i = 1; i + 1 < before.size(); ++i) {
            anchors[i].start =
                std::max({before[i - 1].start, before[i].start, before[i + 1].start}) + 1;
            anchors[i].end = std::min({before[i - 1].end, before[i].end, before[i + 1].end}) - 1;
        }
    }

    const int radius = std::max(size, sharpness);
    const int centre = size > sharpness ? size - sharpness : 0;
    const int side = 2 * radius + 1;
    std::vector<uint32_t> kernel(static_cast<size_t>(side) * side, 0);
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            const double d = std::hypot(i - radius, j - radius);
            uint32_t& cell = kernel[static_cast<size_t>(i) * side + j];
            if (d < centre) {
                cell = Pixel(darkness, PreMultiply(m_color, static_cast<unsigned char>(darkness)));
            } else if (d <= radius) {
                const auto f = static_cast<unsigned>((1.0 - (d - centre) / (sharpness + 1)) * darkness);
                cell = Pixel(f, PreMultiply(m_color, static_cast<unsigned char>(f)));
            }
        }
    }

    const Canvas canvas(bits, shadowWidth, shadowHeight);
    for (int i = radius; i < shadowHeight - radius; ++i) {
        const Span& s = anchor(i);
        if (s.Empty()) continue;
        const Span& above = anchor(i - 1);
        const Span& below = anchor(i + 1);
        int j = s.start;
        for (const int stop = std::min(std::max(above.start, below.start) + 1, s.end); j < stop; ++j) {
            canvas.StampMax(kernel, radius, j, i);
        }
        for (j = std::max(j, std::min(above.end, below.end) - 1); j < s.end; ++j) {
            canvas.StampMax(kernel, radius, j, i);
        }
    }

    const uint32_t core = Pixel(darkness, PreMultiply(m_color, static_cast<unsigned char>(darkness)));
    const int shift = size - m_xOffset;
    const int last = std::max(shadowHeight - radius, std::min(height + size - m_yOffset, shadowHeight));
    for (int i = std::min(radius, std::max(size - m_yOffset, 0)); i < last; ++i) {
        const Span& s = anchor(i);
        const Span* covered = parentRow(i - size + m_yOffset);
        if (covered == nullptr || covered->Empty()) {
            canvas.Fill(i, s.start, s.end, core);
            continue;
        }
        canvas.Fill(i, s.start, std::min(s.end, covered->start + shift), core);
        canvas.Fill(i, covered->start + shift, covered->end + shift, 0);
        canvas.Fill(i, std::max(s.start, covered->end + shift), s.end, core);
    }
}

}  // namespace Vela
