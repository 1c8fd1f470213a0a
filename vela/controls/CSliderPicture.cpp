/*
 * A picture that slides into view: the image is fitted once into a cached slot, and timer ticks
 * move m_position toward m_target until the slide ends, after which the control hides itself.
 * SetRun picks the edge and resets the position, OnControlTimer advances it every m_ticksPerStep
 * ticks and invalidates, and DrawControl copies the part of the cache that has come in and fills
 * the rest with the kUncovered colour. SetImage and the show mode setters mark the cached
 * rendering out of date so the next paint fits the picture again.
 */
#include "vela/CSliderPicture.h"

#include <algorithm>

#include "controls/PictureFit.h"
#include "controls/SlotPainting.h"
#include "vela/MRender.h"

namespace Vela {
namespace {

const int kSteps = 100;  // a slide takes this many steps unless the control is smaller

}  // namespace

CSliderPicture::CSliderPicture(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled, 1) {
    // Stays 1 until a strip loads.
    m_imageCount = 1;
    m_runTimer = 1;  // the parent's timer pass reaches it
}

CSliderPicture::~CSliderPicture() = default;

void CSliderPicture::InitControl(PaintManager*) {}

// --- Picture ---------------------------------------------------------------------------------

int CSliderPicture::SetImage(const wchar_t* name, int count) {
    // A count below 1 returns 0 and changes nothing.
    if (count < 1) return 0;
    CSize frame;
    const int loaded = LoadOwnedPicture(m_picture, name, count, frame);
    // m_image follows m_picture here, so drawing uses whatever LoadOwnedPicture left there.
    m_image = m_picture.get();
    m_frameWidth = frame.cx;
    m_frameHeight = frame.cy;
    // The frame count is kept only when the load succeeded.
    if (loaded) m_imageCount = count;
    UpdateControl(1, 0);
    return loaded;
}

int CSliderPicture::SetImage(unsigned id, const std::wstring& type, int count) {
    if (count < 1) return 0;
    CSize frame;
    const int loaded = LoadOwnedPicture(m_picture, id, type, count, frame);
    m_image = m_picture.get();
    m_frameWidth = frame.cx;
    m_frameHeight = frame.cy;
    if (loaded) m_imageCount = count;
    UpdateControl(1, 0);
    return loaded;
}

int CSliderPicture::SetShowMode(enumShowMode mode, int border) {
    // The same mode returns 0 without an update; for ShowModeFrame a different border still counts
    // as a change.
    if (mode == m_showMode && (mode != ShowModeFrame || border == m_frameBorder)) return 0;
    m_frameBorder = border;
    m_showMode = mode;
    UpdateControl(1, 0);
    return 1;
}

// Switches to ShowModeFrameMID whatever the mode was, and repaints.
int CSliderPicture::SetShowModeMID(int left, int top, int right, int bottom) {
    m_midLeft = left;
    m_midTop = top;
    m_midRight = right;
    m_midBottom = bottom;
    m_showMode = ShowModeFrameMID;
    UpdateControl(1, 0);
    return 1;
}

// --- The slide -------------------------------------------------------------------------------

int CSliderPicture::SetRun(int run, int mode) {
    // Disabled: nothing changes and the current running value is returned.
    if (!m_enabled) return m_running;
    const int was = m_running;
    m_running = run;
    m_slideMode = mode;
    // The first step then comes only after a full m_ticksPerStep ticks.
    m_tickCount = 0;
    switch (mode) {
    // From top uses client y and from right client x, but from left uses an offset from 0: with
    // left 10 and right 110, SlideFromRight runs from 110 to 10.
    case SlideFromTop:
        m_position = m_rect.top;
        m_target = m_rect.bottom;
        break;
    case SlideFromLeft:
        m_position = 0;
        m_target = m_rect.Width();
        break;
    case SlideFromRight:
        m_position = m_rect.right;
        m_target = m_rect.left;
        break;
    // Any other mode has nothing to travel, and the first step stops it.
    default:
        m_position = 0;
        m_target = 0;
        break;
    }
    // Repaints only when the running flag changed.
    if (m_running != was) UpdateControl(1, 0);
    return m_running;
}

int CSliderPicture::IsRunning() const { return m_running; }

// Clamped to at least one tick per step.
void CSliderPicture::SetTicksPerStep(int ticks) { m_ticksPerStep = std::max(1, ticks); }

int CSliderPicture::OnControlTimer() {
    // Stopped or hidden: returns 0 and invalidates nothing.
    if (!m_running || !m_visible) return 0;
    if (++m_tickCount >= m_ticksPerStep) {
        m_tickCount = 0;
        // At least one pixel a step, or a control narrower than 100 pixels would never
        // arrive; the last step stops on the target, so no column outside the picture is
        // ever read.
        const int across = m_slideMode == SlideFromTop ? m_rect.Height() : m_rect.Width();
        // A control 250 wide moves 2 pixels a step; one 60 wide gives 0, raised to 1.
        const int step = std::max(1, across / kSteps);
        switch (m_slideMode) {
        case SlideFromLeft:
        case SlideFromTop:
            m_position = std::min(m_position + step, m_target);
            if (m_position >= m_target) m_running = 0;
            break;
        case SlideFromRight:
            m_position = std::max(m_position - step, m_target);
            if (m_position <= m_target) m_running = 0;
            break;
        default:
            m_running = 0;  // no edge to slide from
            break;
        }
    }
    // Invalidates on every tick, including those that take no step.
    InvalidateRect(nullptr, 0);
    return 1;
}

// --- Drawing ---------------------------------------------------------------------------------

int CSliderPicture::DrawControl(HDC& target, CRect) {
    // One slot holding the whole picture fitted to the control; empty when there is no image.
    HDC cache = SlotCache::Prepare(*this, target, 1, 0, {[this](HDC dc, int, CRect slot) {
        if (m_image == nullptr) return;
        PictureFit fit;
        fit.mode = m_showMode;
        fit.border = m_frameBorder;
        fit.midLeft = m_midLeft;
        fit.midTop = m_midTop;
        fit.midRight = m_midRight;
        fit.midBottom = m_midBottom;
        fit.hAlign = m_hAlign;
        fit.vAlign = m_vAlign;
        Gdiplus::Graphics graphics(dc);
        DrawFitted(graphics, m_image, CSize(m_frameWidth, m_frameHeight), fit, slot);
    }});
    // Without a cache nothing is drawn but the paint still reports 1.
    if (cache == nullptr) return 1;
    const int left = m_rect.left, top = m_rect.top, right = m_rect.right, bottom = m_rect.bottom;
    const int w = m_rect.Width(), h = m_rect.Height();
    const int p = m_position;  // once: a tick may move it meanwhile
    // Turns the COLORREF into an opaque ARGB, red in bits 16 to 23.
    const Gdiplus::ARGB uncovered = 0xFF000000u | (GetRValue(kUncovered) << 16) |
                                    (GetGValue(kUncovered) << 8) | GetBValue(kUncovered);
    switch (m_slideMode) {
    // Example: top 20, height 100 and p 50 give shown 30, so cache rows 70 to 99 land on rows 20
    // to 49.
    case SlideFromTop: {
        // p is a client y: the picture's lowest p - top rows hang from the top edge.
        const int shown = std::clamp(p - top, 0, h);
        ::BitBlt(target, left, top, w, shown, cache, 0, h - shown, SRCCOPY);
        MRender::DrawColor(target, CRect(left, top + shown, left + w, bottom), uncovered);
        break;
    }
    case SlideFromLeft: {
        // p is an offset here: width 200 and p 50 put cache columns 150 to 199 at the control's
        // first 50 columns.
        const int shown = std::clamp(p, 0, w);
        ::BitBlt(target, left, top, shown, h, cache, w - shown, 0, SRCCOPY);
        MRender::DrawColor(target, CRect(left + shown, top, left + w, top + h), uncovered);
        break;
    }
    case SlideFromRight: {
        // With left 10, right 110 and p 60, cache columns 0 to 49 land at 60 to 109 and 10 to 59
        // are filled.
        const int at = std::clamp(p, left, right);
        ::BitBlt(target, at, top, right - at, h, cache, 0, 0, SRCCOPY);
        MRender::DrawColor(target, CRect(left, top, at, top + h), uncovered);
        break;
    }
    default:
        break;
    }
    // Once the slide has ended, or was never started, this paint is the last before the control
    // hides itself.
    if (!m_running && m_visible) {
        SetControlVisible(0);
        UpdateControl(1, 1);  // hidden now: the request must go out all the same
    }
    return 1;
}

}  // namespace Vela
