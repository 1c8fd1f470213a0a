/*
 * Shows a photo with an overlay strip drawn over it, with one cached slot each for normal, hover
 * and pressed. DrawControl has SlotCache paint the photo and then the overlay frame that belongs
 * to the state. The photo is fitted using m_showMode and its margins and alignment. Both images
 * are loaded into members that the control owns. The mouse handlers switch state and send press
 * and click notifications to the parent as the last step.
 */
#include "vela/CPhotoFrame.h"

#include <algorithm>

#include "controls/PictureFit.h"
#include "controls/SlotPainting.h"
#include "vela/MRender.h"

namespace Vela {
namespace {

const int kStates = 3;          // normal, hover, pressed: one cached slot each
const int kOverlayBorder = 12;  // the overlay's nine-part border

}  // namespace

CPhotoFrame::CPhotoFrame(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled, 1) {
    m_imageCount = 1;
}

CPhotoFrame::~CPhotoFrame() = default;

// --- Images ----------------------------------------------------------------------------------

int CPhotoFrame::SetImage(const wchar_t* name, int count) {
    // A count below 1 is rejected before any loading.
    if (count < 1) return 0;
    CSize frame;
    const int loaded = LoadOwnedPicture(m_overlay, name, count, frame);
    // m_image follows m_overlay whether or not the load worked; only the frame count waits for
    // success.
    m_image = m_overlay.get();
    m_frameWidth = frame.cx;
    m_frameHeight = frame.cy;
    if (loaded) m_imageCount = count;
    UpdateControl(1, 0);
    return loaded;
}

int CPhotoFrame::SetImage(unsigned id, const std::wstring& type, int count) {
    if (count < 1) return 0;
    CSize frame;
    const int loaded = LoadOwnedPicture(m_overlay, id, type, count, frame);
    m_image = m_overlay.get();
    m_frameWidth = frame.cx;
    m_frameHeight = frame.cy;
    if (loaded) m_imageCount = count;
    UpdateControl(1, 0);
    return loaded;
}

// The photo's frame count is not stored; only its frame size is.
int CPhotoFrame::SetPhotoFrame(const wchar_t* name, int count) {
    if (count < 1) return 0;
    CSize frame;
    const int loaded = LoadOwnedPicture(m_photo, name, count, frame);
    m_photoWidth = frame.cx;
    m_photoHeight = frame.cy;
    UpdateControl(1, 0);
    return loaded;
}

int CPhotoFrame::SetPhotoFrame(unsigned id, const std::wstring& type, int count) {
    if (count < 1) return 0;
    CSize frame;
    const int loaded = LoadOwnedPicture(m_photo, id, type, count, frame);
    m_photoWidth = frame.cx;
    m_photoHeight = frame.cy;
    UpdateControl(1, 0);
    return loaded;
}

int CPhotoFrame::SetShowMode(enumShowMode mode, int border) {
    // The border counts only in ShowModeFrame. In that mode a new border repaints; in other modes
    // the same mode returns 0 whatever border is passed.
    if (mode == m_showMode && (mode != ShowModeFrame || border == m_frameBorder)) return 0;
    m_frameBorder = border;
    m_showMode = mode;
    UpdateControl(1, 0);
    return 1;
}

// Always switches to ShowModeFrameMID and repaints, even with the same margins.
int CPhotoFrame::SetShowModeMID(int left, int top, int right, int bottom) {
    m_midLeft = left;
    m_midTop = top;
    m_midRight = right;
    m_midBottom = bottom;
    m_showMode = ShowModeFrameMID;
    UpdateControl(1, 0);
    return 1;
}

int CPhotoFrame::GetState() const { return m_state; }

// --- Drawing ---------------------------------------------------------------------------------

int CPhotoFrame::DrawControl(HDC& target, CRect) {
    return SlotCache::Draw(*this, target, kStates, m_state,
                           {[this](HDC cache, int, CRect slot) { PaintPhoto(cache, slot); },
                            [this](HDC cache, int i, CRect slot) {
                                PaintOverlay(cache, i, slot);
                            }});
}

void CPhotoFrame::PaintPhoto(HDC cache, CRect slot) {
    if (!m_photo) return;
    PictureFit fit;
    fit.mode = m_showMode;
    fit.border = m_frameBorder;
    fit.midLeft = m_midLeft;
    fit.midTop = m_midTop;
    fit.midRight = m_midRight;
    fit.midBottom = m_midBottom;
    fit.hAlign = m_hAlign;
    fit.vAlign = m_vAlign;
    Gdiplus::Graphics graphics(cache);
    DrawFitted(graphics, m_photo.get(), CSize(m_photoWidth, m_photoHeight), fit, slot);
}

// Slot s takes overlay frame min(s, count - 1): a strip with fewer frames than states shows
// its last frame in the states it lacks rather than a source outside the image.
void CPhotoFrame::PaintOverlay(HDC cache, int slot, CRect rect) {
    if (m_image == nullptr || m_frameWidth <= 0) return;
    // An overlay 300 wide with frames 100 wide holds 3 frames; with m_imageCount 2, slot 2 takes
    // frame 1.
    const int frames = std::max(1, static_cast<int>(m_image->GetWidth()) / m_frameWidth);
    const int frame = std::min(slot, std::min(m_imageCount, frames) - 1);
    Gdiplus::Graphics graphics(cache);
    MRender::DrawImageFrame(graphics, m_image, rect, m_frameWidth * frame, 0, m_frameWidth,
                            m_frameHeight, kOverlayBorder);
}

// --- Mouse -----------------------------------------------------------------------------------

int CPhotoFrame::ChangeState(int state) {
    // The state change reuses the cached slots (update 0).
    if (state == m_state) return 0;
    m_state = state;
    UpdateControl(0, 0);
    return 1;
}

int CPhotoFrame::OnControlMouseMove(unsigned, CPoint point) {
    // While pressed, moves leave the pressed look until release.
    if (!m_enabled || m_state == StatePressed) return 0;
    return ChangeState(m_rect.PtInRect(point) ? StateHover : StateNormal);
}

int CPhotoFrame::OnControlLButtonDown(unsigned, CPoint point) {
    if (!m_enabled || !m_rect.PtInRect(point)) return 0;
    const int changed = ChangeState(StatePressed);
    SendMessageW(Notify::kPress, 0, 0);  // last: the parent may delete this control
    return changed;
}

int CPhotoFrame::OnControlLButtonUp(unsigned, CPoint point) {
    if (!m_enabled) return 0;
    // A release outside returns to normal with no click; a click needs a press first.
    if (!m_rect.PtInRect(point)) return ChangeState(StateNormal);
    const bool clicked = m_state == StatePressed;
    const int changed = ChangeState(StateHover);
    if (clicked) SendMessageW(Notify::kClick, 0, 0);  // last, as for the press
    return changed;
}

}  // namespace Vela
