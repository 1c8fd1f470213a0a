// The layered popups' shared parts: size handling, images and the frame canvas.
#include "windows/LayeredPopup.h"

#include "core/SkinFolder.h"
#include "core/WindowStyle.h"
#include "vela/MRender.h"
#include "vela/Manager.h"

namespace Vela {
namespace LayeredPopup {
namespace {
// Takes ownership of whatever the loader returned. A failed status or a zero width drops the
// image, so callers only need to test the pointer, and the sizes come out 0 x 0 for every failure,
// a null input included.
std::unique_ptr<Gdiplus::Image> Sized(Gdiplus::Image* loaded, int* width, int* height) {
    std::unique_ptr<Gdiplus::Image> image(loaded);
    // Bytes that do not decode give an image of 0 x 0: that is no image.
    if (image && (image->GetLastStatus() != Gdiplus::Ok || image->GetWidth() == 0)) image.reset();
    *width = image ? static_cast<int>(image->GetWidth()) : 0;
    *height = image ? static_cast<int>(image->GetHeight()) : 0;
    return image;
}
}  // namespace

void OnSize(HWND hwnd, UINT type) {
    if (type != SIZE_MINIMIZED) {
        WindowStyle::ApplyRoundRegion(hwnd, type == SIZE_MAXIMIZED ? 0 : 3);
    }
    ::InvalidateRect(hwnd, nullptr, FALSE);
}

// A null file name skips the skin path and the loader, and Sized turns the null into an empty
// result.
std::unique_ptr<Gdiplus::Image> LoadSkinImage(const wchar_t* fileName, int* width, int* height) {
    return Sized(fileName != nullptr ? MRender::LoadImageFromFile(SkinPath(fileName)) : nullptr,
                 width, height);
}

std::unique_ptr<Gdiplus::Image> LoadResourceImage(UINT id, const wchar_t* type, int* width,
                                                  int* height) {
    return Sized(MRender::LoadImageFromIDResource(id, type != nullptr ? type : L"",
                                                  Manager::GetInstance()),
                 width, height);
}

// The frame is made against the screen DC, which is released when the constructor ends. When
// Prepare fails the graphics stay null, and operator bool reports that to the caller.
Canvas::Canvas(int width, int height) {
    WindowDC screen(nullptr);
    m_frame.Prepare(screen.get(), width, height, PixelFormat32bppPARGB);
}

bool Canvas::Present(HWND hwnd) {
    if (m_frame.graphics() == nullptr || hwnd == nullptr) return false;
    // A synchronous flush makes GDI+ finish writing every pending draw into the pixels before
    // UpdateLayeredWindow reads them from the DC.
    m_frame.graphics()->Flush(Gdiplus::FlushIntentionSync);
    const LONG ex = ::GetWindowLongW(hwnd, GWL_EXSTYLE);
    // UpdateLayeredWindow needs WS_EX_LAYERED, so the style is added on the first present and left
    // alone after that.
    if ((ex & WS_EX_LAYERED) == 0) ::SetWindowLongW(hwnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    RECT place = {};
    ::GetWindowRect(hwnd, &place);
    // The frame is placed at the window's current screen corner, so presenting never moves it, and
    // the window takes the frame's size.
    POINT origin = {place.left, place.top};
    SIZE size = {m_frame.width(), m_frame.height()};
    POINT source = {0, 0};
    // With constant alpha 255, the per-pixel alpha is the only transparency. AC_SRC_ALPHA expects
    // premultiplied pixels, which the canvas holds.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    return ::UpdateLayeredWindow(hwnd, nullptr, &origin, &size, m_frame.dc(), &source, 0, &blend,
                                 ULW_ALPHA) != FALSE;
}

}  // namespace LayeredPopup
}  // namespace Vela
