// MShadow: the shadow window, the take-over of the parent's procedure, the settings and the
// redraw. The pixels of a computed shadow are in ShadowPixels.cpp.
#include "vela/MShadow.h"

#include <algorithm>
#include <map>
#include <vector>

#include "base/UniqueHandle.h"
#include "core/SkinFolder.h"
#include "vela/MRender.h"
#include "vela/Manager.h"
#include "vela/PaintManager.h"

namespace Vela {

namespace {

// Window class that Initialize registers and Create uses for every shadow window.
constexpr wchar_t kClassName[] = L"ShadowWnd";

// Parent window -> its shadow. Entered by Create, left at the parent's final destruction or
// the shadow's.
std::map<HWND, MShadow*>& Shadows() {
    // A function-local static is built on first use, so the map exists before any shadow enters
    // it. Being keyed by the parent HWND, one parent has at most one entry, and a later Create for
    // the same parent replaces it.
    static std::map<HWND, MShadow*> shadows;
    return shadows;
}

// The shadow is shown only in this state: parent visible, neither minimized nor maximized.
bool IsNormalShown(HWND parent) {
    return ::IsWindowVisible(parent) && !::IsIconic(parent) && !::IsZoomed(parent);
}

// Clears (to transparent) every pixel of a bottom-up width x height bitmap that lies inside
// the parent's window region, its window rectangle when it has none; the parent's top left
// corner is at (left, top) of the bitmap.
void ClearParentArea(uint32_t* bits, int width, int height, HWND parent, const RECT& place,
                     int left, int top) {
    // Starts as an empty region that receives the parent's region. GdiObject owns it, so every
    // early return below releases it.
    Base::GdiObject<HRGN> region(::CreateRectRgn(0, 0, 0, 0));
    if (!region) return;
    // GetWindowRgn fails when the parent has no region set. The window rectangle moved to the
    // origin (place's width by height) is used instead.
    if (::GetWindowRgn(parent, region.get()) == ERROR) {
        ::SetRectRgn(region.get(), 0, 0, place.right - place.left, place.bottom - place.top);
    }
    ::OffsetRgn(region.get(), left, top);
    // Called first with no buffer to get the byte count needed. Zero means the call failed.
    const DWORD size = ::GetRegionData(region.get(), 0, nullptr);
    if (size == 0) return;
    std::vector<unsigned char> data(size);
    RGNDATA* rects = reinterpret_cast<RGNDATA*>(data.data());
    if (::GetRegionData(region.get(), size, rects) == 0) return;
    // The RGNDATA header is followed by rdh.nCount rectangles in Buffer.
    const RECT* rect = reinterpret_cast<const RECT*>(rects->Buffer);
    for (DWORD i = 0; i < rects->rdh.nCount; ++i, ++rect) {
        // Each rectangle is clipped to the bitmap. For example, left -3 and right 10 on an 8-wide
        // bitmap clear columns 0 to 7.
        const int x0 = std::max(0, static_cast<int>(rect->left));
        const int x1 = std::min(width, static_cast<int>(rect->right));
        if (x0 >= x1) continue;
        const int y0 = std::max(0, static_cast<int>(rect->top));
        const int y1 = std::min(height, static_cast<int>(rect->bottom));
        for (int y = y0; y < y1; ++y) {
            // The bitmap is bottom-up, so region row y is stored in bitmap row height - 1 - y.
            // With height 100, region row 0 is the last row in memory.
            uint32_t* row = bits + static_cast<size_t>(height - 1 - y) * width;
            // Zero is a fully transparent premultiplied pixel, so UpdateLayeredWindow lets the
            // parent show there.
            std::fill(row + x0, row + x1, 0u);
        }
    }
}

}  // namespace

// Set by Initialize once the window class has been registered.
bool MShadow::s_bHasInit = false;

MShadow::MShadow() = default;

// LeaveParent runs first. It gives the parent its procedure back and removes the map entry, so
// ParentProc can no longer reach this object once it is freed.
MShadow::~MShadow() {
    LeaveParent();
    if (HWND window = LiveWindow()) ::DestroyWindow(window);
    m_hWnd = nullptr;
}

// Without force, a second call returns 0 and registers nothing; otherwise it returns 1. It must
// run before Create, whose CreateWindowExW needs this class.
int MShadow::Initialize(HINSTANCE module, int force) {
    if (s_bHasInit && !force) return 0;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    // The shadow window handles nothing itself. It is moved, shown and drawn entirely from the
    // parent's messages in OnParentMessage.
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = module;
    wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClassName;
    ::RegisterClassExW(&wc);  // a class already registered serves as well
    s_bHasInit = true;
    return 1;
}

// Forgets a handle whose window has already been destroyed elsewhere, so callers get null rather
// than a stale HWND. GetShadowWnd only reports and clears nothing.
HWND MShadow::LiveWindow() {
    if (m_hWnd != nullptr && !::IsWindow(m_hWnd)) m_hWnd = nullptr;
    return m_hWnd;
}

HWND MShadow::GetShadowWnd() const {
    return m_hWnd != nullptr && ::IsWindow(m_hWnd) ? m_hWnd : nullptr;
}

// Does nothing unless the shadow is switched on, the manager has a live paint window, and no
// shadow window exists yet. It registers in Shadows, creates the window, sets the status, and
// replaces the parent's procedure at most once.
void MShadow::Create(PaintManager* manager) {
    if (!m_show || manager == nullptr) return;
    HWND parent = manager->GetPaintWnd();
    if (parent == nullptr || !::IsWindow(parent)) return;
    if (LiveWindow() != nullptr) return;  // one shadow window per shadow
    // A shadow moving to another window gives the first one its procedure back.
    if (m_parent != nullptr && m_parent != parent) LeaveParent();
    m_manager = manager;
    m_parent = parent;
    // Entered before the procedure is replaced, so ParentProc finds this shadow from the first
    // message on.
    Shadows()[parent] = this;

    // Of the parent's style, only its WS_DLGFRAME bit is carried over.
    const DWORD style = WS_POPUPWINDOW | (::GetWindowLongW(parent, GWL_STYLE) & WS_DLGFRAME);
    // WS_EX_LAYERED lets UpdateLayeredWindow supply per-pixel alpha, and WS_EX_TRANSPARENT lets
    // mouse input fall through. The zero size is replaced by Update.
    m_hWnd = ::CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT, kClassName, nullptr, style,
                               CW_USEDEFAULT, 0, 0, 0, parent, nullptr, Manager::GetInstance(),
                               nullptr);
    if (m_hWnd == nullptr) return;
    StatusFromParent(parent);
    if (IsNormalShown(parent)) {
        ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
        Update(parent);
    }
    // The saved procedure is where every parent message is forwarded. Saving only when none is
    // held keeps a repeated Create from recording ParentProc as its own successor.
    if (m_parentProc == nullptr) {
        m_parentProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
            parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MShadow::ParentProc)));
    }
}

// kEnabled is always set and kParentVisible follows the parent's visibility. kVisible is set only
// for a normal, visible parent: a visible maximized parent gives kEnabled | kParentVisible, with
// the shadow hidden.
void MShadow::StatusFromParent(HWND parent) {
    if (!::IsWindowVisible(parent)) {
        m_status = kEnabled;
    } else if (::IsIconic(parent) || ::IsZoomed(parent)) {
        m_status = kEnabled | kParentVisible;
    } else {
        m_status = kEnabled | kVisible | kParentVisible;
    }
}

// The saved procedure goes back only while ParentProc is still installed; writing it back over a
// later subclass would unhook that subclass. The map entry is erased only if it still points to
// this shadow, since another shadow may have taken the parent since.
void MShadow::LeaveParent() {
    if (m_parent == nullptr) return;
    if (m_parentProc != nullptr &&
        ::GetWindowLongPtrW(m_parent, GWLP_WNDPROC) ==
            reinterpret_cast<LONG_PTR>(&MShadow::ParentProc)) {
        ::SetWindowLongPtrW(m_parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_parentProc));
    }
    auto& shadows = Shadows();
    auto entry = shadows.find(m_parent);
    if (entry != shadows.end() && entry->second == this) shadows.erase(entry);
    m_parentProc = nullptr;
    m_parent = nullptr;
}

// Read by Create and Update only. Changing it neither shows nor hides an existing window.
void MShadow::ShowShadow(int show) { m_show = show; }
int MShadow::IsShowShadow() const { return m_show; }
int MShadow::IsDisableShadow() const { return m_disabled; }

// Nonzero hides the window and clears kVisible. Zero rebuilds the status from the parent and shows
// and redraws it for a normal parent. Without a live window only the flag is stored. While it is
// set, OnParentMessage handles nothing but the parent's destruction.
void MShadow::DisableShadow(int flag) {
    m_disabled = flag;
    HWND window = LiveWindow();
    if (window == nullptr) return;
    if (flag) {
        ::ShowWindow(window, SW_HIDE);
        m_status &= static_cast<uint8_t>(~kVisible);
        return;
    }
    StatusFromParent(m_parent);
    if (IsNormalShown(m_parent)) {
        ::ShowWindow(window, SW_SHOWNOACTIVATE);
        Update(m_parent);
    }
}

// --- Settings -----------------------------------------------------------------------------------

void MShadow::RedrawIfShown() {
    // The shadow window's owner is the parent given to CreateWindowExW, so it serves as the parent
    // for Update. Settings changed while the shadow is hidden appear at the next Update.
    if (LiveWindow() != nullptr && (m_status & kVisible)) Update(::GetWindow(m_hWnd, GW_OWNER));
}

int MShadow::SetSize(int size) {
    // The range -35 to 35 fits the int8_t field. A negative size makes the shadow smaller than the
    // parent, since Update adds 2 * size to each side. A rejected value returns 0 and changes
    // nothing.
    if (size < -35 || size > 35) return 0;
    m_size = static_cast<int8_t>(size);
    RedrawIfShown();
    return 1;
}

int MShadow::SetSharpness(unsigned value) {
    // Values above 35 are rejected with 0, and the field keeps its old value.
    if (value > 35) return 0;
    m_sharpness = static_cast<uint8_t>(value);
    RedrawIfShown();
    return 1;
}

int MShadow::SetDarkness(unsigned value) {
    // Values above 255 are rejected. MakeShadow uses the darkness as the alpha of the shadow's
    // core.
    if (value > 255) return 0;
    m_darkness = static_cast<uint8_t>(value);
    RedrawIfShown();
    return 1;
}

int MShadow::SetPosition(int x, int y) {
    // Either both offsets are taken or neither. Origin adds them to the parent's corner minus
    // size: size 10 and x 3 put the shadow 7 pixels left of the parent's left edge.
    if (x < -35 || x > 35 || y < -35 || y > 35) return 0;
    m_xOffset = static_cast<int8_t>(x);
    m_yOffset = static_cast<int8_t>(y);
    RedrawIfShown();
    return 1;
}

// Any colour is accepted.
int MShadow::SetColor(COLORREF color) {
    m_color = color;
    RedrawIfShown();
    return 1;
}

int MShadow::SetShadowCorner(CRect corners) {
    // The corners are the frame image's border widths. Origin puts left and top outside the
    // parent's corner, and Update widens the bitmap by left + right and top + bottom.
    if (corners.left < 0 || corners.top < 0 || corners.right < 0 || corners.bottom < 0) return 0;
    m_corners = corners;
    RedrawIfShown();
    return 1;
}

// Image mode is switched on even if loading fails. The name is kept for Update's guard and for
// CopyShadow, and SkinPath turns it into the path that is loaded.
int MShadow::SetImage(const wchar_t* fileName) {
    if (fileName == nullptr) return 0;
    m_imageMode = 1;
    m_imageName = fileName;
    const std::wstring path = SkinPath(fileName);
    m_image.reset(MRender::LoadImageFromFile(path));
    // A file that does not load still gives an image object: 0 x 0, it draws nothing.
    if (!m_image) m_image.reset(Gdiplus::Image::FromFile(path.c_str()));
    m_imageWidth = m_image ? static_cast<int>(m_image->GetWidth()) : 0;
    m_imageHeight = m_image ? static_cast<int>(m_image->GetHeight()) : 0;
    RedrawIfShown();
    return 1;
}

// The resource is loaded with type PNG from the Manager's instance. m_imageName is not touched
// here.
int MShadow::SetImage(UINT id) {
    m_image.reset();
    m_imageMode = 1;
    m_imageId = id;
    m_image.reset(MRender::LoadImageFromIDResource(id, L"PNG", Manager::GetInstance()));
    m_imageWidth = m_image ? static_cast<int>(m_image->GetWidth()) : 0;
    m_imageHeight = m_image ? static_cast<int>(m_image->GetHeight()) : 0;
    RedrawIfShown();
    return 0;
}

void MShadow::SetImageMode(int mode) {
    // Any nonzero mode is stored as 1.
    m_imageMode = mode != 0 ? 1 : 0;
    RedrawIfShown();
}

int MShadow::GetImageMode() const { return m_imageMode; }

// A null target returns 1 at once. In image mode the file, corners and size are copied. Otherwise
// the && chain stops at the first setter that returns 0, leaving the remaining settings of the
// target as they were. The show flag is copied in both cases.
int MShadow::CopyShadow(MShadow* other) {
    if (other == nullptr) return 1;
    if (m_imageMode) {
        other->SetImage(m_imageName.c_str());
        other->SetShadowCorner(m_corners);
        other->SetSize(m_size);
    } else {
        (void)(other->SetSize(m_size) && other->SetSharpness(m_sharpness) &&
               other->SetDarkness(m_darkness) && other->SetColor(m_color) &&
               other->SetPosition(m_xOffset, m_yOffset));
    }
    other->ShowShadow(m_show);
    return 1;
}

// --- Following the parent -----------------------------------------------------------------------

// Image mode whose resource could not be loaded has no image: the shadow is computed instead,
// at the computed shadow's size and place (its bitmap must hold what MakeShadow writes).
bool MShadow::DrawsImage() const { return m_imageMode && m_image != nullptr; }

// For a parent at (100, 50) with size 10 and offset (3, 4), the computed shadow's origin is (93,
// 44).
POINT MShadow::Origin(const RECT& parent) const {
    if (DrawsImage()) return POINT{parent.left - m_corners.left, parent.top - m_corners.top};
    return POINT{parent.left + m_xOffset - m_size, parent.top + m_yOffset - m_size};
}

// Only moves the window; Update sets its size. If GetWindowRect fails, the window stays where it
// is.
void MShadow::Place(HWND parent, UINT flags) {
    RECT rect;
    if (!::GetWindowRect(parent, &rect)) return;
    const POINT origin = Origin(rect);
    ::SetWindowPos(m_hWnd, nullptr, origin.x, origin.y, 0, 0,
                   flags | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Owned by the parent, the shadow cannot go below it: it goes directly above it, where its
// hole shows the parent and its fringe lies over what is beneath.
void MShadow::KeepAboveParent(HWND parent) {
    // GW_HWNDPREV gives the window directly above the parent. If that is the shadow already, there
    // is nothing to do; otherwise the shadow is inserted after it, or at HWND_TOP when nothing is
    // above.
    HWND above = ::GetWindow(parent, GW_HWNDPREV);
    if (above == m_hWnd) return;
    ::SetWindowPos(m_hWnd, above != nullptr ? above : HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);
}

// Static, because it is installed as the parent's window procedure, so it finds the shadow through
// Shadows. A parent with no entry gets only default processing.
LRESULT CALLBACK MShadow::ParentProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto& shadows = Shadows();
    auto entry = shadows.find(hwnd);
    if (entry == shadows.end()) return ::DefWindowProcW(hwnd, message, wparam, lparam);
    return entry->second->OnParentMessage(hwnd, message, wparam, lparam);
}

LRESULT MShadow::OnParentMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // Read before handling, because LeaveParent on WM_NCDESTROY clears m_parentProc while the
    // message still has to reach the parent's own procedure.
    const WNDPROC next = m_parentProc;
    HWND window = LiveWindow();
    // The handle is cleared together with the window, so no later call works on it.
    if (message == WM_DESTROY) {
        if (window != nullptr) ::DestroyWindow(window);
        m_hWnd = nullptr;
    } else if (message == WM_NCDESTROY) {
        // The parent is gone after this: it gets its procedure back first, since the
        // procedure it runs may delete this shadow with its owner.
        LeaveParent();
    } else if (!m_disabled && window != nullptr) {
        switch (message) {
        case WM_MOVE:
            // WM_MOVE moves only a shown shadow. WM_WINDOWPOSCHANGED moves it in any case, so a
            // hidden shadow is already in place when it reappears.
            if (m_status & kVisible) Place(hwnd, SWP_NOREDRAW);
            break;
        case WM_WINDOWPOSCHANGED:
            Place(hwnd, SWP_NOREDRAW);
            break;
        case WM_SIZE:
            if (m_status & kEnabled) {
                const int width = LOWORD(lparam), height = HIWORD(lparam);
                // Hiding here keeps kParentVisible, so the next restoring WM_SIZE shows the shadow
                // again.
                if (wparam == SIZE_MAXIMIZED || wparam == SIZE_MINIMIZED) {
                    ::ShowWindow(window, SW_HIDE);
                    m_status &= static_cast<uint8_t>(~kVisible);
                } else if (m_status & kParentVisible) {
                    if (!(m_status & kVisible)) {
                        ::ShowWindow(window, SW_SHOWNOACTIVATE);
                        m_status |= kVisible;
                    }
                    // Growth waits for the parent's next WM_PAINT: going from 800x600 to 820x600
                    // sets m_updatePending. Going to 780x600 redraws at once.
                    if (width > m_lastWidth || height > m_lastHeight) {
                        m_updatePending = 1;
                    } else {
                        Update(hwnd);
                    }
                }
                // Recorded even while the shadow is hidden, so the next comparison is against the
                // latest size.
                m_lastWidth = static_cast<uint16_t>(width);
                m_lastHeight = static_cast<uint16_t>(height);
            }
            break;
        case WM_PAINT:
            // Runs before the message is forwarded, so the shadow is redrawn before the parent's
            // own painting.
            if (m_updatePending) {
                Update(hwnd);
                m_updatePending = 0;
            }
            break;
        case WM_SHOWWINDOW:
            if (m_status & kEnabled) {
                // Hiding clears both visibility bits. Showing a parent not yet marked visible sets
                // them and leaves the redraw to WM_PAINT.
                if (!wparam) {
                    ::ShowWindow(window, SW_HIDE);
                    m_status &= static_cast<uint8_t>(~(kVisible | kParentVisible));
                } else if (!(m_status & kParentVisible)) {
                    m_updatePending = 1;
                    ::ShowWindow(window, SW_SHOWNOACTIVATE);
                    m_status |= kVisible | kParentVisible;
                }
            }
            break;
        case WM_ACTIVATEAPP:
        case WM_NCACTIVATE:
            // Activation can reorder windows, so the shadow is put back directly above the parent.
            KeepAboveParent(hwnd);
            break;
        case WM_EXITSIZEMOVE:
            // At the end of a user move or resize, the shadow is redrawn once at the final size.
            if (m_status & kVisible) Update(hwnd);
            break;
        default:
            break;
        }
    }
    // Once LeaveParent has cleared the saved procedure, the message gets default processing.
    if (next == nullptr) return ::DefWindowProcW(hwnd, message, wparam, lparam);
    return ::CallWindowProcW(next, hwnd, message, wparam, lparam);
}

// --- Redraw -------------------------------------------------------------------------------------

void MShadow::Update(HWND parent) {
    HWND window = LiveWindow();
    // Draws only while switched on, marked visible and live. Image mode with neither a file name
    // nor an id draws nothing.
    if (!m_show || !(m_status & kVisible) || window == nullptr || parent == nullptr) return;
    if (m_imageMode && m_imageName.empty() && m_imageId == 0) return;
    int extraWidth = 0, extraHeight = 0;
    if (DrawsImage()) {
        extraWidth = m_corners.left + m_corners.right;
        extraHeight = m_corners.top + m_corners.bottom;
    } else {
        // A zero size has nothing to draw; the window keeps what it last showed.
        if (m_size == 0) return;
        // A 300x200 parent with size 10 needs a 320x220 bitmap; with size -5 it needs 290x190.
        extraWidth = extraHeight = 2 * m_size;
    }
    RECT rect;
    if (!::GetWindowRect(parent, &rect)) return;
    const int width = rect.right - rect.left + extraWidth;
    const int height = rect.bottom - rect.top + extraHeight;
    if (width <= 0 || height <= 0) return;  // a parent smaller than a negative size's span

    // The screen DC is needed only to create a compatible memory DC, so it is released at once.
    HDC screen = ::GetDC(nullptr);
    Base::MemoryDC dc(::CreateCompatibleDC(screen));
    ::ReleaseDC(nullptr, screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A positive height makes the DIB bottom-up, which is why ClearParentArea and MakeShadow flip
    // rows.
    info.bmiHeader.biHeight = height;  // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    Base::GdiObject<HBITMAP> bitmap(
        ::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // Each failure returns here; MemoryDC and GdiObject release whatever was created.
    if (!dc || !bitmap || bits == nullptr) return;
    HGDIOBJ previous = ::SelectObject(dc.get(), bitmap.get());
    if (DrawsImage()) {
        Gdiplus::Graphics graphics(dc.get());
        MRender::DrawImageFrameMID(graphics, m_image.get(), CRect(0, 0, width, height), 0, 0,
                                   m_imageWidth, m_imageHeight, m_corners.left, m_corners.top,
                                   m_corners.right, m_corners.bottom);
    } else {
        // The bitmap starts fully transparent, so MakeShadow only has to write shadow pixels.
        ZeroMemory(bits, static_cast<size_t>(width) * height * 4);
        MakeShadow(static_cast<uint32_t*>(bits), parent, &rect);
    }
    POINT origin = Origin(rect);
    // Owned, the shadow window lies above its parent: whatever it drew over the parent's own
    // pixels (the stretched middle of a frame image, a blend at its edges) would hide them.
    // They are left clear, so the parent shows through them as if there were no shadow.
    ::GdiFlush();  // GDI+ has finished writing the bits
    // The parent's corner in the bitmap is (corners.left, corners.top) for an image, or (size -
    // xOffset, size - yOffset) for a computed shadow.
    ClearParentArea(static_cast<uint32_t*>(bits), width, height, parent, rect,
                    rect.left - origin.x, rect.top - origin.y);
    ::SetWindowPos(window, nullptr, origin.x, origin.y, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    // The whole bitmap, from its top left, becomes the window's contents.
    SIZE size = {width, height};
    POINT source = {0, 0};
    // With constant alpha 255, only the per-pixel premultiplied alpha decides what shows.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::UpdateLayeredWindow(window, nullptr, &origin, &size, dc.get(), &source, 0, &blend,
                          ULW_ALPHA);
    ::SelectObject(dc.get(), previous);  // the bitmap leaves the DC before either dies
}

}  // namespace Vela
