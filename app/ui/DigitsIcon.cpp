#include "ui/DigitsIcon.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/UniqueHandle.h"

namespace Corvane {

namespace {

// 3 x 5 glyphs, one row per entry, the top bit of three the left column.
const uint8_t kGlyphs[11][5] = {
    {7, 5, 5, 5, 7},  // 0
    {2, 6, 2, 2, 7},  // 1
    {7, 1, 7, 4, 7},  // 2
    {7, 1, 3, 1, 7},  // 3
    {5, 5, 7, 1, 1},  // 4
    {7, 4, 7, 1, 7},  // 5
    {7, 4, 7, 5, 7},  // 6
    {7, 1, 1, 2, 2},  // 7
    {7, 5, 7, 5, 7},  // 8
    {7, 5, 7, 1, 7},  // 9
    {0, 0, 7, 0, 0},  // -
};

int GlyphOf(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    return 10;
}

uint32_t Pixel(COLORREF colour) {
    return 0xFF000000u | (uint32_t(GetRValue(colour)) << 16) | (uint32_t(GetGValue(colour)) << 8) |
           GetBValue(colour);
}

}  // namespace

std::wstring DigitsIconText(float shown) {
    if (std::isnan(shown)) return L"--";
    return std::to_wstring(static_cast<int>(shown));
}

UniqueIcon DrawDigitsIcon(const std::wstring& text, int size) {
    if (size <= 0 || text.empty() || text.size() > 3) return UniqueIcon();
    const int count = static_cast<int>(text.size());
    // Columns of 3 cells and gaps of one cell between the glyphs; rows of 5 cells, at
    // most twice as tall as wide, with a pixel's margin at the top and bottom.
    int cellWidth = (size + 1) / (count * 4);
    if (cellWidth < 1) cellWidth = 1;
    int cellHeight = (size - 2) / 5;
    if (cellHeight > 2 * cellWidth) cellHeight = 2 * cellWidth;
    if (cellHeight < 1) cellHeight = 1;
    const int width = (count * 4 - 1) * cellWidth;
    const int height = 5 * cellHeight;
    const int left = (size - width) / 2;
    const int top = (size - height) / 2;

    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size, Pixel(kDigitsIconBack));
    const uint32_t ink = Pixel(kDigitsIconInk);
    for (int i = 0; i < count; ++i) {
        const uint8_t* glyph = kGlyphs[GlyphOf(text[i])];
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 3; ++column) {
                if ((glyph[row] & (4 >> column)) == 0) continue;
                const int x0 = left + (i * 4 + column) * cellWidth;
                const int y0 = top + row * cellHeight;
                for (int y = y0; y < y0 + cellHeight; ++y) {
                    for (int x = x0; x < x0 + cellWidth; ++x) {
                        if (x >= 0 && y >= 0 && x < size && y < size) pixels[y * size + x] = ink;
                    }
                }
            }
        }
    }

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    Base::GdiObject<HBITMAP> colour(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!colour || bits == nullptr) return UniqueIcon();
    std::memcpy(bits, pixels.data(), pixels.size() * sizeof(uint32_t));
    // Every pixel opaque: the mask is all zero.
    const std::vector<uint8_t> maskBits(static_cast<size_t>((size + 15) / 16 * 2) * size, 0);
    Base::GdiObject<HBITMAP> mask(::CreateBitmap(size, size, 1, 1, maskBits.data()));
    if (!mask) return UniqueIcon();
    ICONINFO icon = {};
    icon.fIcon = TRUE;
    icon.hbmColor = colour.get();
    icon.hbmMask = mask.get();
    // The icon has copies of both bitmaps; ours go when this returns.
    return UniqueIcon(::CreateIconIndirect(&icon));
}

}  // namespace Corvane
