// LoadingWnd: set-up, the animation, drawing and the close button.
#include "vela/LoadingWnd.h"

#include <vector>

#include "core/WindowStyle.h"
#include "vela/MRender.h"
#include "windows/LayeredPopup.h"

namespace Vela {
namespace {
const DWORD kStyle = 0x96000000;  // popup, visible, clip siblings, clip children
const Gdiplus::ARGB kPlainBackground = 0xF0FFFFFF;  // white at alpha 240
const int kBackBorder = 10;
// The close image is a strip of four equal frames side by side, and m_closeState (0 normal, 1
// hover, 2 pressed) picks the frame to draw.
const int kCloseFrames = 4;
// Measured from the client's right edge: in a 400-pixel-wide client the button's left edge sits at
// x 361.
const int kCloseRight = 39;  // the close button's left edge from the right
const int kCloseTop = 10;
// Milliseconds the pointer must rest before TrackMouseEvent reports a hover.
const DWORD kHoverTime = 400;
}  // namespace

LoadingWnd::LoadingWnd() = default;

LoadingWnd::~LoadingWnd() {
    // A running animation timer would otherwise reach a window bound to freed memory.
    DestroyWindow();
}

// --- Creation and images -----------------------------------------------------------------------

HWND LoadingWnd::CreateDlg(HWND parent, CRect rect) {
    // A failed load leaves the member null, and DrawWindow then skips that part.
    LoadGifImage(L"loading\\loading.gif");
    m_logo = LayeredPopup::LoadSkinImage(L"logo\\logo_loading.png", &m_logoWidth, &m_logoHeight);
    return Create(parent, L"Loading Window", kStyle, 0, rect);
}

int LoadingWnd::LoadBKImage(const wchar_t* fileName) {
    m_bkImage = LayeredPopup::LoadSkinImage(fileName, &m_bkWidth, &m_bkHeight);
    return m_bkImage ? 1 : 0;
}

int LoadingWnd::LoadBKImage(UINT id, const wchar_t* type) {
    m_bkImage = LayeredPopup::LoadResourceImage(id, type, &m_bkWidth, &m_bkHeight);
    return m_bkImage ? 1 : 0;
}

int LoadingWnd::LoadGifImage(const wchar_t* fileName) {
    int width = 0, height = 0;
    m_gif = LayeredPopup::LoadSkinImage(fileName, &width, &height);
    m_frameCount = 0;
    // A null image or one with no frame dimensions is dropped, and m_frameCount stays 0, so
    // DrawWindow draws no animation.
    const UINT dimensions = m_gif ? m_gif->GetFrameDimensionsCount() : 0;
    if (dimensions == 0) {
        m_gif.reset();
        return 0;
    }
    std::vector<GUID> ids(dimensions);
    m_gif->GetFrameDimensionsList(ids.data(), dimensions);
    // Only the first dimension's frame count is read, and it becomes the wrap limit for m_frame.
    m_frameCount = static_cast<int>(m_gif->GetFrameCount(&ids[0]));
    m_frameLimit = m_frameCount;
    // A frame index left over from a longer animation is reset so that SelectActiveFrame gets an
    // index below the new count.
    if (m_frame >= m_frameLimit) m_frame = 0;
    return 0;
}

int LoadingWnd::LoadAnimateImage(const wchar_t* fileName, int index) {
    // Out-of-range indexes are refused before m_slots is touched.
    if (index < 0 || index >= static_cast<int>(kAnimationSlots)) return 0;
    Slot& slot = m_slots[index];
    slot.image = LayeredPopup::LoadSkinImage(fileName, &slot.width, &slot.height);
    return slot.image ? 1 : 0;
}

void LoadingWnd::SetBackMode(int mode, int value) {
    m_backMode = mode;
    m_backValue = value;
}

void LoadingWnd::SetupRegion(int radius) { WindowStyle::ApplyRoundRegion(m_hWnd, radius); }

// --- Set-up ------------------------------------------------------------------------------------

int LoadingWnd::OnInitDialog() {
    // The timer starts here, and m_running is the gate OnTimer checks. The close handlers clear it
    // to stop the redraws.
    SetTimer(kAnimationTimer, kAnimationTime, nullptr);
    m_running = 1;
    int width = 0;
    m_closeImage = LayeredPopup::LoadSkinImage(L"img_sys_close.png", &width, &m_closeHeight);
    // The strip's width is split into four. For example, a 160-pixel-wide image gives 40-pixel
    // frames.
    m_closeWidth = width / kCloseFrames;
    CRect client;
    GetClientRect(&client);
    const int left = client.Width() - kCloseRight;
    // Without the close image the rectangle stays empty, so PtInRect never matches and the mouse
    // handlers always set state 0.
    m_closeRect = m_closeImage ? CRect(left, kCloseTop, left + m_closeWidth,
                                       kCloseTop + m_closeHeight)
                               : CRect();
    return 1;
}

long LoadingWnd::OnUserCloseWindow(WPARAM, LPARAM) { return 1; }
void LoadingWnd::CloseWindow() {}

int LoadingWnd::OnCreate(CREATESTRUCTW*) {
    WindowStyle::MakeBorderless(m_hWnd, true);
    return 1;
}

int LoadingWnd::OnSize(UINT type, int, int) {
    LayeredPopup::OnSize(m_hWnd, type);
    return 1;
}

// --- Animation and drawing ---------------------------------------------------------------------

void LoadingWnd::OnTimer(UINT_PTR id) {
    if (id != kAnimationTimer || !m_running) return;
    // The frame advances once every m_ticksPerFrame ticks. For example, with 3 the third tick
    // resets the count and steps the frame, and with 12 frames m_frame runs 0 to 11 and then wraps
    // to 0.
    if (++m_ticks >= m_ticksPerFrame) {
        m_ticks = 0;
        if (++m_frame >= m_frameLimit) m_frame = 0;
    }
    // The window is redrawn on every tick, including ticks that do not change the frame, and this
    // redraw is also how close-button state changes reach the screen.
    DrawWindow();
}

int LoadingWnd::OnPaint() {
    if (!IsLive() || IsIconic()) return 0;
    // BeginPaint and EndPaint validate the update region. The drawing itself goes through the
    // layered canvas, not the paint DC.
    LayeredPopup::PaintScope paint(m_hWnd);
    DrawWindow();
    return 0;
}

void LoadingWnd::DrawWindow() {
    if (!IsLive()) return;
    CRect client;
    GetClientRect(&client);
    const int width = client.Width();
    const int height = client.Height();
    // A fresh canvas the size of the client is built for each draw and discarded after Present.
    LayeredPopup::Canvas canvas(width, height);
    if (!canvas) return;
    Gdiplus::Graphics& graphics = canvas.graphics();
    // The background image is stretched over the client with a 10-pixel border. Without it, the
    // client is filled with translucent white.
    if (m_bkImage && m_bkImage->GetLastStatus() == Gdiplus::Ok) {
        MRender::DrawImageFrame(graphics, m_bkImage.get(), CRect(0, 0, width, height), 0, 0,
                                m_bkWidth, m_bkHeight, kBackBorder);
    } else {
        const Gdiplus::SolidBrush plain{Gdiplus::Color(kPlainBackground)};
        graphics.FillRectangle(&plain, 0, 0, width, height);
    }
    // The animation strip is centred vertically, and the logo is centred horizontally with its
    // bottom 20 pixels above the strip.
    const int stripTop = (height - kAnimationHeight) / 2;
    if (m_logo) {
        graphics.DrawImage(m_logo.get(), (width - m_logoWidth) / 2,
                           stripTop - m_logoHeight - 20, m_logoWidth, m_logoHeight);
    }
    // Only an animation with more than one frame is drawn, and it is always scaled to
    // kAnimationWidth x kAnimationHeight.
    if (m_gif && m_frameCount > 1) {
        m_gif->SelectActiveFrame(&Gdiplus::FrameDimensionTime, static_cast<UINT>(m_frame));
        graphics.DrawImage(m_gif.get(), (width - kAnimationWidth) / 2, stripTop,
                           static_cast<int>(kAnimationWidth), static_cast<int>(kAnimationHeight));
    }
    if (m_closeImage) {
        const Gdiplus::Rect to(m_closeRect.left, m_closeRect.top, m_closeWidth, m_closeHeight);
        // The source x is the state times the frame width. For example, hover (1) with 40-pixel
        // frames reads from x 40.
        graphics.DrawImage(m_closeImage.get(), to, m_closeState * m_closeWidth, 0, m_closeWidth,
                           m_closeHeight, Gdiplus::UnitPixel);
    }
    canvas.Present(m_hWnd);
}

// --- Close button ------------------------------------------------------------------------------

int LoadingWnd::OnMouseMove(UINT, CPoint point) {
    if (!m_tracking) {
        TRACKMOUSEEVENT track = {};
        track.cbSize = sizeof(track);
        track.dwFlags = TME_LEAVE | TME_HOVER;
        track.hwndTrack = m_hWnd;
        track.dwHoverTime = kHoverTime;
        // If tracking cannot be armed, this move changes nothing, and the next move tries again.
        if (!::TrackMouseEvent(&track)) return 0;
        m_tracking = 1;
    }
    // Only the stored state changes here. The new look appears at the next animation tick.
    m_closeState = ::PtInRect(&m_closeRect, point) ? 1 : 0;
    return 0;
}

int LoadingWnd::OnMouseLeave(WPARAM, LPARAM) {
    // The leave ends the tracking: the next move arms it again.
    m_tracking = 0;
    m_closeState = 0;
    return 0;
}

int LoadingWnd::OnLButtonDown(UINT, CPoint point) {
    // A press inside the button shows the pressed frame, and a press anywhere else clears the
    // state.
    m_closeState = ::PtInRect(&m_closeRect, point) ? 2 : 0;
    return 0;
}

int LoadingWnd::OnLButtonUp(UINT, CPoint point) {
    if (::PtInRect(&m_closeRect, point)) {
        m_closeState = 1;
        // The message is posted, not sent, so the parent handles the click after this handler
        // returns.
        if (m_hParent != nullptr) ::PostMessageW(m_hParent, kCloseClicked, 0, 0);
    } else {
        m_closeState = 0;
    }
    return 0;
}

int LoadingWnd::OnClose() {
    m_running = 0;
    return 1;
}
int LoadingWnd::OnDestroy() {
    m_running = 0;
    return 0;
}
int LoadingWnd::PostNcDestroy() {
    m_running = 0;
    return 0;
}

}  // namespace Vela
