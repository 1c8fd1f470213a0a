// The layered popups' shared parts: style, region, images and the frame canvas.
#include "windows/LayeredPopup.h"

#include "core/SkinFolder.h"
#include "vela/MRender.h"
#include "vela/Manager.h"

namespace Vela {
namespace LayeredPopup {
namespace {
const DWORD kStyleKept = ~static_cast<DWORD>(WS_CAPTION | WS_THICKFRAME);
const DWORD kStyleAdded = WS_CLIPSIBLINGS | WS_CLIPCHILDREN | 0x00000008;
static_assert(kStyleKept == 0xFF3BFFFF && kStyleAdded == 0x06000008, "the popups' style masks");

std::unique_ptr<Gdiplus::Image> Sized(Gdiplus::Image* loaded, int* width, int* height) {
    std::unique_ptr<Gdiplus::Image> image(loaded);
    // Bytes that do not decode give an image of 0 x 0: that is no image.
    if (image && (image->GetLastStatus() != Gdiplus::Ok || image->GetWidth() == 0)) image.reset();
    *width = image ? static_cast<int>(image->GetWidth()) : 0;
    *height = image ? static_cast<int>(image->GetHeight()) : 0;
    return image;
}
}  // namespace

void ApplyCreateStyle(HWND hwnd) {
    if (hwnd == nullptr) return;
    const DWORD style = static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_STYLE));
    ::SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>((style & kStyleKept) | kStyleAdded));
    ::SetWindowLongW(hwnd, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
}

void SetupRegion(HWND hwnd, int radius) {
    RECT rect = {};
    if (hwnd == nullptr || !::GetWindowRect(hwnd, &rect)) return;
    // The region belongs to the window once it is set.
    HRGN region = ::CreateRoundRectRgn(0, 0, rect.right - rect.left + 1,
                                       rect.bottom - rect.top + 1, radius, radius);
    if (region != nullptr && !::SetWindowRgn(hwnd, region, TRUE)) ::DeleteObject(region);
}

void OnSize(HWND hwnd, UINT type) {
    if (type != SIZE_MINIMIZED) SetupRegion(hwnd, type == SIZE_MAXIMIZED ? 0 : 3);
    ::InvalidateRect(hwnd, nullptr, FALSE);
}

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

Canvas::Canvas(int width, int height) {
    WindowDC screen(nullptr);
    m_frame.Prepare(screen.get(), width, height, PixelFormat32bppPARGB);
}

bool Canvas::Present(HWND hwnd) {
    if (m_frame.graphics() == nullptr || hwnd == nullptr) return false;
    m_frame.graphics()->Flush(Gdiplus::FlushIntentionSync);
    const LONG ex = ::GetWindowLongW(hwnd, GWL_EXSTYLE);
    if ((ex & WS_EX_LAYERED) == 0) ::SetWindowLongW(hwnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    RECT place = {};
    ::GetWindowRect(hwnd, &place);
    POINT origin = {place.left, place.top};
    SIZE size = {m_frame.width(), m_frame.height()};
    POINT source = {0, 0};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    return ::UpdateLayeredWindow(hwnd, nullptr, &origin, &size, m_frame.dc(), &source, 0, &blend,
                                 ULW_ALPHA) != FALSE;
}

}  // namespace LayeredPopup
}  // namespace Vela
