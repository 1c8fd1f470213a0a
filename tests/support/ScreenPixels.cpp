/*
 * Captures a screen rectangle or loads an image file into the same Pixels form, rows from the top
 * as 0xAARRGGBB, and can write Pixels back out as PNG. GDI+ is started lazily by one
 * function-local session that the loader and saver check before making any Bitmap. Capture copies
 * from the screen into a Canvas and forces every alpha to 0xFF. ColourDistance compares two pixels
 * while ignoring alpha.
 */
#include "support/ScreenPixels.h"

#include <algorithm>
#include <cstdlib>

#include <objidl.h>
#include <gdiplus.h>

#include "support/Canvas.h"
#include "support/ChildProcess.h"
#include "support/Gdiplus.h"

namespace TestSupport {

namespace {

// The static is built on the first call and lives until the process ends, so later calls only
// report whether that first start worked.
bool StartGdiplus() {
    static GdiplusSession session;
    return session.Started();
}

}  // namespace

Pixels CaptureScreen(const RECT& rect) {
    WaitForScreenOfOurOwn();
    Pixels pixels;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // An empty or inverted rectangle gives empty Pixels; left 10 and right 10, for example, make a
    // width of 0.
    if (width <= 0 || height <= 0) return pixels;

    const Canvas canvas(width, height);
    if (!canvas.Valid()) return pixels;
    // The screen DC is released before the copy's result is checked, so it is also released when
    // BitBlt fails.
    const HDC screen = ::GetDC(nullptr);
    const BOOL copied =
        ::BitBlt(canvas.dc(), 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    if (!copied) return pixels;

    pixels.width = width;
    pixels.height = height;
    const uint32_t* source = reinterpret_cast<const uint32_t*>(canvas.bits());
    pixels.argb.assign(source, source + static_cast<size_t>(width) * height);
    // Sets alpha to 0xFF so that captured pixels are opaque.
    for (uint32_t& pixel : pixels.argb) pixel |= 0xFF000000u;
    return pixels;
}

Pixels LoadImageFile(const std::wstring& path) {
    Pixels pixels;
    if (!StartGdiplus()) return pixels;
    Gdiplus::Bitmap image(path.c_str());
    if (image.GetLastStatus() != Gdiplus::Ok) return pixels;
    const int width = static_cast<int>(image.GetWidth());
    const int height = static_cast<int>(image.GetHeight());
    Gdiplus::BitmapData data = {};
    Gdiplus::Rect all(0, 0, width, height);
    // Asking for PixelFormat32bppARGB has GDI+ convert the file's own format during the lock.
    if (image.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) !=
        Gdiplus::Ok) {
        return pixels;
    }
    pixels.width = width;
    pixels.height = height;
    pixels.argb.resize(static_cast<size_t>(width) * height);
    // Copies row by row through Stride, because Stride can differ from width * 4.
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(
            static_cast<const BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride);
        std::copy(row, row + width, pixels.argb.begin() + static_cast<ptrdiff_t>(y) * width);
    }
    image.UnlockBits(&data);
    return pixels;
}

bool SaveImageFile(const Pixels& pixels, const std::wstring& path) {
    CLSID png;
    // Empty pixels or a missing PNG encoder fail before any bitmap is made.
    if (!StartGdiplus() || pixels.Empty() || !PngEncoder(&png)) return false;
    Gdiplus::Bitmap bitmap(pixels.width, pixels.height, PixelFormat32bppARGB);
    Gdiplus::BitmapData data = {};
    Gdiplus::Rect all(0, 0, pixels.width, pixels.height);
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data) !=
        Gdiplus::Ok) {
        return false;
    }
    for (int y = 0; y < pixels.height; ++y) {
        const uint32_t* from = pixels.argb.data() + static_cast<ptrdiff_t>(y) * pixels.width;
        std::copy(from, from + pixels.width,
                  reinterpret_cast<uint32_t*>(static_cast<BYTE*>(data.Scan0) +
                                              static_cast<ptrdiff_t>(y) * data.Stride));
    }
    bitmap.UnlockBits(&data);
    return bitmap.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

// Shifts 0, 8 and 16 read B, G and R, and bits 24 to 31 are never read. For 0xFF102030 against
// 0x00112233 the result is 3 + 2 + 1 = 6. The range is 0 to 765.
int ColourDistance(uint32_t a, uint32_t b) {
    int sum = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        sum += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    }
    return sum;
}

}  // namespace TestSupport
