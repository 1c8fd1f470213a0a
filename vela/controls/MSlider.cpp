/*
 * A horizontal slider: a value between a minimum and a maximum, shown as a thumb whose left edge
 * sits at an offset along the track that SliderScale computes. Every change of value goes through
 * TakeValue or SetProgress, and both re-place the thumb rectangle so that the mouse handlers' hit
 * tests match the drawing. Presses and drags turn the pointer's x into a value and send a position
 * notification; a release or a wheel step sends a choose notification. Painting goes into one
 * cached slot through SlotCache and draws the track, its filled part and a round thumb.
 */
#include "vela/MSlider.h"

#include "controls/SliderScale.h"
#include "controls/SlotPainting.h"
#include "vela/ControlHost.h"

namespace Vela {

// Without a thumb size, the control gets a 16 by 16 thumb and no readout area.
MSlider::MSlider(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MSlider(parent, id, rect, visible, enabled, 16, 16, 0) {}

MSlider::MSlider(MObject* parent, unsigned id, CRect rect, int visible, int enabled,
                 int thumbWidth, int thumbHeight, int readout)
    : MControlFont(parent, id, rect, nullptr, visible, enabled, 1),
      m_thumbWidth(thumbWidth),
      m_thumbHeight(thumbHeight),
      m_readout(readout) {
    m_hAlign = 1;
    m_vAlign = 4;
    // Places the thumb for the initial value; with a zero thumb size the rectangle stays empty
    // until SetControlRect takes the size of the thumb image's frame.
    PlaceThumb();
}

MSlider::~MSlider() = default;

// --- Value -----------------------------------------------------------------------------------

int MSlider::TrackLength() const { return m_rect.Width() - m_thumbWidth - m_readout; }

void MSlider::PlaceThumb() {
    // The offset is taken over the travel left after the thumb and the readout; e.g. a control 200
    // wide with a 16-wide thumb and no readout gives a track of 184.
    const int t = SliderScale::Offset(TrackLength(), m_value, m_minimum, m_maximum);
    m_thumbRect = CRect(m_rect.left + t, m_rect.top, m_rect.left + t + m_thumbWidth,
                        m_rect.top + m_thumbHeight);
}

bool MSlider::TakeValue(int v) {
    // An unchanged value returns false, so callers skip both the repaint and the notification.
    if (v == m_value) return false;
    m_value = v;
    PlaceThumb();
    return true;
}

int MSlider::SetProgress(int value) {
    int v = value;
    // Only a value that Accept lets through and that differs from the current one is stored;
    // SetControlRect with the same rectangle then re-places the thumb for it.
    if (SliderScale::Accept(v, m_minimum, m_maximum) && v != m_value) {
        m_value = v;
        SetControlRect(m_rect);
        UpdateControl(1, 0);
    }
    return m_value;
}

int MSlider::GetProgress() const { return m_value; }
void MSlider::SetMaxProgress(int maximum) { m_maximum = maximum; }
int MSlider::GetMaxProgress() const { return m_maximum; }
void MSlider::SetMinProgress(int minimum) { m_minimum = minimum; }
int MSlider::GetMinProgress() const { return m_minimum; }
void MSlider::SetShowText(int show) { m_showText = show; }
void MSlider::SetScale(int scale) { m_scale = scale; }
int MSlider::GetThumbState() const { return m_thumbState; }
CRect MSlider::GetThumbRect() const { return m_thumbRect; }

int MSlider::MoveThumbPos(CPoint point) {
    // The pointer's x, taken relative to the control's left edge, becomes a value over the track
    // length.
    const int v =
        SliderScale::ValueAt(point.x - m_rect.left, TrackLength(), m_minimum, m_maximum);
    // The value is the same as before, so there is no repaint and no notification, and the current
    // value is returned.
    if (!TakeValue(v)) return m_value;
    UpdateControl(1, 0);
    SendMessageW(Notify::kPosition, static_cast<unsigned>(v), 0);  // last
    return v;
}

void MSlider::SetControlRect(CRect rect) {
    m_rect = rect;
    // A zero thumb size takes the frame size of the thumb image, so SetThumbImage has to run first
    // for this fallback to take effect.
    if (m_thumbWidth == 0) m_thumbWidth = m_thumbFrameWidth;
    if (m_thumbHeight == 0) m_thumbHeight = m_thumbFrameHeight;
    PlaceThumb();
}

// --- Images ----------------------------------------------------------------------------------

int MSlider::SetImage(const wchar_t* name, int count) {
    // A count below 1 is refused before anything is loaded.
    if (m_host == nullptr || count < 1) return 0;
    const ImgResInfo* info = m_host->AddImgResInfo(name, 1);
    if (info == nullptr || !info->image) return 0;
    // This is a non-owning pointer into the image held by the host's info.
    m_image = info->image.get();
    m_imageCount = count;
    m_frameWidth = info->frameWidth;
    // The frame height is half the height of the image.
    m_frameHeight = info->height / 2;
    return 1;
}

int MSlider::SetThumbImage(const wchar_t* name) {
    if (m_host == nullptr) return 0;
    const ImgResInfo* info = m_host->AddImgResInfo(name, 4);
    if (info == nullptr || !info->image) return 0;
    m_thumbImage = info->image.get();
    m_thumbFrameWidth = info->frameWidth;
    m_thumbFrameHeight = info->height;
    return 1;
}

// --- Mouse -----------------------------------------------------------------------------------

int MSlider::OnControlMouseMove(unsigned, CPoint point) {
    if (!m_enabled) return 0;
    if (m_thumbState == ThumbDragging) {
        MoveThumbPos(point);
        return 1;
    }
    int state = m_thumbState;
    // While m_press is set the current look is kept; otherwise the look is hover when the pointer
    // is over the thumb and normal when it is not.
    if (!m_press) state = m_thumbRect.PtInRect(point) ? ThumbHover : ThumbNormal;
    // Nothing needs redrawing when the look is unchanged and m_update is set.
    if (state == m_thumbState && m_update) return 0;
    m_thumbState = state;
    UpdateControl(1, 0);
    return 1;
}

int MSlider::OnControlLButtonDown(unsigned, CPoint point) {
    if (!m_enabled) return 0;
    const int before = m_thumbState;
    const bool onThumb = m_thumbRect.PtInRect(point) != 0;
    // The thumb goes to the pointer first; a press off the thumb drags only when the moved
    // thumb lies under the pointer.
    const bool moved = TakeValue(
        SliderScale::ValueAt(point.x - m_rect.left, TrackLength(), m_minimum, m_maximum));
    // onThumb was taken before the move, so a press on the thumb's old position also starts a
    // drag.
    if (onThumb || m_thumbRect.PtInRect(point)) m_thumbState = ThumbDragging;
    // A new value or a drag that has just begun triggers a repaint; the position notification goes
    // out only for a new value.
    const bool changed = moved || m_thumbState != before;
    if (changed) UpdateControl(1, 0);
    if (moved) SendMessageW(Notify::kPosition, static_cast<unsigned>(m_value), 0);  // last
    return changed ? 1 : 0;
}

int MSlider::OnControlLButtonUp(unsigned, CPoint point) {
    if (!m_enabled) return 0;
    // Ends any drag: the look goes back to hover or normal, depending on where the button is
    // released.
    const int state = m_thumbRect.PtInRect(point) ? ThumbHover : ThumbNormal;
    const bool changed = state != m_thumbState;
    m_thumbState = state;
    if (changed) UpdateControl(1, 0);
    // Sent on every release while enabled, whether or not a drag took place.
    SendMessageW(Notify::kChoose, static_cast<unsigned>(m_value), 0);  // last
    return changed ? 1 : 0;
}

int MSlider::OnControlScroll(int, unsigned direction, CPoint) {
    // Direction 1 steps one down and any other direction steps one up; the result is passed
    // through Limit with the range.
    const int v = SliderScale::Limit(direction == 1 ? m_value - 1 : m_value + 1, m_minimum,
                                     m_maximum);
    const int before = m_value;
    // An inverted range, an unchanged step or a value that SetProgress refuses sends nothing; the
    // wheel is reported as handled in every case.
    if (m_maximum >= m_minimum && v != before && SetProgress(v) != before) {
        SendMessageW(Notify::kChoose, static_cast<unsigned>(m_value), 0);  // last
    }
    return 1;
}

// --- Painting --------------------------------------------------------------------------------

int MSlider::DrawControl(HDC& target, CRect) {
    return SlotCache::Draw(*this, target, 1, 0,
                           [this](HDC cache, int, CRect slot) { PaintSlider(cache, slot); });
}

void MSlider::PaintSlider(HDC cache, CRect slot) {
    const int w = slot.Width(), h = slot.Height();
    Gdiplus::Graphics graphics(cache);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);  // whole pixels stay whole
    Gdiplus::SolidBrush track{Gdiplus::Color(0xFF888888)};
    // A grey track 4 pixels high across the whole slot, centred vertically: at a height of 20 it
    // covers rows 8 to 11.
    graphics.FillRectangle(&track, 0, h / 2 - 2, w, 4);
    // An empty or inverted range shows only the bare track.
    if (m_minimum >= m_maximum) return;
    const int t = SliderScale::Offset(TrackLength(), m_value, m_minimum, m_maximum);
    Gdiplus::SolidBrush white{Gdiplus::Color(0xFFFFFFFF)};
    graphics.FillRectangle(&white, 0, h / 2 - 2, t, 4);
    // The thumb is a circle as wide as the thumb, with its top 8 pixels above the middle, so a
    // 16-wide thumb is centred on the track.
    graphics.FillEllipse(&white, t, h / 2 - 8, m_thumbWidth, m_thumbWidth);
}

}  // namespace Vela
