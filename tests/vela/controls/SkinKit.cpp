/*
 * Writes test images into the skin folder and deletes them afterwards, and provides pixel checks
 * for the rendering tests. SkinFiles remembers each path it writes or copies, whether or not that
 * write succeeded. Its destructor deletes those files, then tries to remove the theme folder and
 * the skins folder. The free functions read a Canvas: the bounding box of non-background pixels,
 * the highest channel in a rect, and a per-channel comparison with a tolerance.
 */
#include "vela/controls/SkinKit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "support/Gdiplus.h"
#include "vela/Manager.h"
#include "vela/controls/ControlKit.h"
#include "vela/fixtures/Fixtures.h"

namespace VelaDialogTest {
namespace {

// GDI+ runs for the whole test program.
::testing::Environment* const gdiplus =
    ::testing::AddGlobalTestEnvironment(new TestSupport::GdiplusEnvironment);

// "...\skins\" of "...\skins\theme1\".
std::wstring SkinsOf(const std::wstring& folder) {
    // Drops the theme's length from the end of the folder path.
    return folder.substr(0, folder.size() - Vela::Manager::GetTheme().size());
}

}  // namespace

std::wstring SkinFiles::Folder() { return VelaTest::TestHost::SkinFolder(); }

SkinFiles::SkinFiles() {
    ::CreateDirectoryW(SkinsOf(Folder()).c_str(), nullptr);
    ::CreateDirectoryW(Folder().c_str(), nullptr);
}

SkinFiles::~SkinFiles() {
    // Deletes only the files this instance recorded, in the order they were added.
    for (const std::wstring& file : m_files) ::DeleteFileW(file.c_str());
    ::RemoveDirectoryW(Folder().c_str());  // only when nothing else is in them
    ::RemoveDirectoryW(SkinsOf(Folder()).c_str());
}

bool SkinFiles::Write(const std::wstring& name, int width, int height,
                      const std::function<Gdiplus::ARGB(int, int)>& pixel) {
    CLSID png;
    // Fails before anything is recorded when no PNG encoder is found.
    if (!TestSupport::PngEncoder(&png)) return false;
    Gdiplus::Bitmap bitmap(width, height, PixelFormat32bppARGB);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, Gdiplus::Color(pixel(x, y)));
    }
    const std::wstring path = Folder() + name;
    // Recorded before saving, so a partly written file is still deleted later.
    m_files.push_back(path);
    return bitmap.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

bool SkinFiles::WriteResource(UINT id, const std::wstring& name) {
    const std::wstring path = Folder() + name;
    m_files.push_back(path);
    return VelaFixtures::WriteResource(id, path);
}

bool SkinFiles::Copy(const std::wstring& path, const std::wstring& name) {
    const std::wstring target = Folder() + name;
    m_files.push_back(target);
    return ::CopyFileW(path.c_str(), target.c_str(), FALSE) != 0;
}

Gdiplus::ARGB CoordinateColor(int x, int y) {
    // For x and y below 32, each channel stays in its own byte: (3, 5) gives red 24, green 40 and
    // blue 200.
    return 0xFF000000u | (DWORD(x * 8) << 16) | (DWORD(y * 8) << 8) | 200u;
}

RECT Ink(const TestSupport::Canvas& canvas, RECT rect, DWORD background) {
    // Starts inverted, so the first ink pixel sets every edge.
    RECT ink = {rect.right, rect.bottom, rect.left - 1, rect.top - 1};
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            // Only the low 24 bits of background are compared.
            if (canvas.Rgb(x, y) == (background & 0xFFFFFF)) continue;
            ink.left = std::min<LONG>(ink.left, x);
            ink.top = std::min<LONG>(ink.top, y);
            ink.right = std::max<LONG>(ink.right, x + 1);
            ink.bottom = std::max<LONG>(ink.bottom, y + 1);
        }
    }
    // With no ink, right stays below left, and an empty rect at 0,0 is returned.
    if (ink.right <= ink.left) ink = RECT{0, 0, 0, 0};
    return ink;
}

int Brightest(const TestSupport::Canvas& canvas, RECT rect) {
    int brightest = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            brightest = std::max({brightest, canvas.Red(x, y), canvas.Green(x, y),
                                  canvas.Blue(x, y)});
        }
    }
    // An empty rect yields 0.
    return brightest;
}

::testing::AssertionResult NearRgb(DWORD expected, DWORD actual, int tolerance) {
    // Shifts of 0, 8 and 16 compare the three low bytes in turn; a difference equal to tolerance
    // still passes.
    for (int shift = 0; shift <= 16; shift += 8) {
        const int e = (expected >> shift) & 0xFF, a = (actual >> shift) & 0xFF;
        if (std::abs(e - a) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof(text), "expected 0x%06lX, got 0x%06lX",
                          static_cast<unsigned long>(expected & 0xFFFFFF),
                          static_cast<unsigned long>(actual & 0xFFFFFF));
            // The message gives both whole colours, not which byte differed.
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace VelaDialogTest
