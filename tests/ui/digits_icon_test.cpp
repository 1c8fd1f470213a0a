// The tray's digits icon: the number legible at the small icon size, light on dark, and
// redrawing it over and over (as the tray does for each new number) leaves the process's
// GDI objects and handles where they were.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "harness/GdiCount.h"
#include "ui/DigitsIcon.h"
#include "ui/TrayIcon.h"

namespace {

// The icon's colour pixels, top row first (0xAARRGGBB); empty when it has none.
std::vector<uint32_t> IconPixels(HICON icon, int* size) {
    std::vector<uint32_t> pixels;
    ICONINFO info = {};
    if (!::GetIconInfo(icon, &info)) return pixels;
    BITMAP bitmap = {};
    ::GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
    *size = bitmap.bmWidth;
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = bitmap.bmWidth;
    format.bmiHeader.biHeight = -bitmap.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    pixels.resize(static_cast<size_t>(bitmap.bmWidth) * bitmap.bmHeight);
    HDC screen = ::GetDC(nullptr);
    ::GetDIBits(screen, info.hbmColor, 0, bitmap.bmHeight, pixels.data(), &format, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    return pixels;
}

int Brightness(uint32_t pixel) {
    return static_cast<int>(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3;
}

// The columns that hold ink, as runs: one run per glyph when the glyphs stand apart.
int InkRuns(const std::vector<uint32_t>& pixels, int size) {
    int runs = 0;
    bool inRun = false;
    for (int x = 0; x < size; ++x) {
        bool ink = false;
        for (int y = 0; y < size; ++y) ink = ink || Brightness(pixels[y * size + x]) > 128;
        if (ink && !inRun) ++runs;
        inRun = ink;
    }
    return runs;
}

}  // namespace

TEST(DigitsIcon, TheTextForAReading) {
    EXPECT_EQ(L"52", Corvane::DigitsIconText(52.0f));
    EXPECT_EQ(L"199", Corvane::DigitsIconText(199.0f));
    EXPECT_EQ(L"5", Corvane::DigitsIconText(5.0f));
    EXPECT_EQ(L"--", Corvane::DigitsIconText(NAN));
}

// At 16 x 16 (96 dpi) and the sizes of larger scales: light glyphs on a dark opaque
// square, each glyph apart from the next, inside the square, and different numbers look
// different.
TEST(DigitsIcon, DigitsStandApartLightOnDarkAtEachSize) {
    for (const int size : {16, 20, 24, 32}) {
        std::vector<std::vector<uint32_t>> seen;
        for (const wchar_t* text : {L"52", L"199", L"108", L"--", L"7"}) {
            SCOPED_TRACE(testing::Message() << size << " px, " << std::string(text, text + wcslen(text)));
            Corvane::UniqueIcon icon = Corvane::DrawDigitsIcon(text, size);
            ASSERT_TRUE(icon);
            int shownSize = 0;
            const std::vector<uint32_t> pixels = IconPixels(icon.get(), &shownSize);
            ASSERT_EQ(size, shownSize);
            int light = 0;
            int dark = 0;
            for (uint32_t pixel : pixels) {
                EXPECT_EQ(0xFFu, pixel >> 24) << "opaque everywhere";
                if (Brightness(pixel) > 200) ++light;
                if (Brightness(pixel) < 40) ++dark;
            }
            EXPECT_GT(light, 0) << "light ink";
            EXPECT_EQ(size * size, light + dark) << "ink and ground only, both clear";
            const int glyphs = static_cast<int>(wcslen(text));
            EXPECT_EQ(glyphs, InkRuns(pixels, size)) << "one column run per glyph";
            // No ink on the border: nothing is cut off.
            for (int i = 0; i < size; ++i) {
                EXPECT_LT(Brightness(pixels[i]), 128);
                EXPECT_LT(Brightness(pixels[(size - 1) * size + i]), 128);
                EXPECT_LT(Brightness(pixels[i * size]), 128);
                EXPECT_LT(Brightness(pixels[i * size + size - 1]), 128);
            }
            for (const auto& other : seen) EXPECT_NE(other, pixels);
            seen.push_back(pixels);
        }
    }
}

// The tray's redraw: a new icon for each number handed to the tray icon, the old one
// destroyed after; 10,000 of them, then back to the skin's picture.
TEST(DigitsIcon, TenThousandRedrawsKeepGdiObjectsAndHandlesFlat) {
    Corvane::TrayIcon tray;  // not installed: the shell is not involved
    tray.SetDrawnIcon(Corvane::DrawDigitsIcon(L"--", 16));
    const long gdiBefore = Harness::GdiObjectCount();
    DWORD handlesBefore = 0;
    ASSERT_TRUE(::GetProcessHandleCount(::GetCurrentProcess(), &handlesBefore));
    ASSERT_GT(gdiBefore, 0) << "the GDI objects cannot be counted";
    for (int i = 0; i < 10000; ++i) {
        Corvane::UniqueIcon icon = Corvane::DrawDigitsIcon(std::to_wstring(i % 200), 16);
        ASSERT_TRUE(icon) << "redraw " << i;
        tray.SetDrawnIcon(std::move(icon));
    }
    EXPECT_LE(Harness::GdiObjectCount(), gdiBefore) << "one drawn icon before and after";
    DWORD handlesAfter = 0;
    ::GetProcessHandleCount(::GetCurrentProcess(), &handlesAfter);
    EXPECT_LE(handlesAfter, handlesBefore);
    tray.SetDrawnIcon(Corvane::UniqueIcon());
    EXPECT_FALSE(tray.ShowsDrawnIcon());
    EXPECT_LT(Harness::GdiObjectCount(), gdiBefore) << "the last drawn icon was destroyed";
}
