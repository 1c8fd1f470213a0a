/*
 * Holds a scroll bar's model and thumb geometry. The setters store range, position, page and row
 * step and then call SetRange, while LayThumb turns these values into the thumb rectangle between
 * the two arrow areas, and MoveThumb and ScrollRow move the position back from the thumb or by
 * rows. The mouse handlers keep a hover or drag state and an anchor along the bar, and drags and
 * page clicks go through MoveRange. The page is automatic while m_autoPage is set: storing 0 in
 * m_page makes LayThumb derive it again.
 */
#include "vela/MScroll.h"

#include <algorithm>
#include <cstdint>

#include "controls/ListLock.h"

namespace Vela {
namespace {

// a x b / c in 64 bits (a pixel range times a track overflows 32), 0 for c = 0.
int MulDiv64(int64_t a, int64_t b, int64_t c) {
    return c == 0 ? 0 : static_cast<int>(a * b / c);
}

}  // namespace

MScroll::MScroll(MObject* parent, unsigned id, CRect rect, int visible)
    : MControlFont(parent, id, rect, nullptr, visible, 1, 1) {}

MScroll::~MScroll() = default;

// --- Model -----------------------------------------------------------------------------------

int MScroll::SetScrollCurrentPos(int position) {
    m_position = position;
    SetRange();
    return 1;
}

int MScroll::SetScrollCurrentPosEx(int position) {
    m_position = position;
    SetRangeEx();
    return 1;
}

int MScroll::SetScrollMaxRange(int range) {
    m_range = range;
    if (m_autoPage) m_page = 0;  // recomputed for the new range
    SetRange();
    return 1;
}

int MScroll::SetScrollSize(int page, int step) {
    m_page = page;
    // A page of 0 keeps the current mode; a step of 0 keeps the old step.
    if (page != 0) m_autoPage = 0;
    if (step != 0) m_rowStep = step;
    SetRange();
    return 1;
}

int MScroll::SetScrollInfo(int range, int position, int page, int step) {
    m_range = range;
    m_position = position;
    if (page != 0) {
        m_page = page;
        m_autoPage = 0;
    } else if (m_autoPage) {
        m_page = 0;
    }
    if (step != 0) m_rowStep = step;
    SetRange();
    return 1;
}

int MScroll::SetScrollFinalPos() {
    const int track = Track();
    const int thumb = ThumbLength(track);
    const int length = High() - Low();
    // length - thumb exceeds track - thumb, so the quotient reaches past the range and is cut to
    // it, sending the bar to its end; when the thumb fills the track the divisor is 0 and the
    // position becomes 0.
    m_position = m_range > 0 ? std::min(m_range, MulDiv64(length - thumb, m_range, track - thumb))
                             : 0;
    SetRange();
    return 1;
}

int MScroll::ScrollRow(int rows) {
    // 64 bits, then clamped to 0..range: position 90, step 20, one row, range 100 gives 110, cut
    // to 100, and returns 1.
    const int64_t wanted = static_cast<int64_t>(rows) * m_rowStep + m_position;
    const int position =
        static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(wanted, std::max(m_range, 0))));
    const int changed = position != m_position;
    m_position = position;
    SetRange();
    return changed;
}

int MScroll::IsChangeing() const { return m_changing; }
int MScroll::GetScrollCurrentPos() const { return m_position; }
int MScroll::GetScrollMaxRange() const { return m_range; }
int MScroll::GetScrollPage() const { return m_page; }
int MScroll::GetRowStep() const { return m_rowStep; }
int MScroll::IsScrollable() const { return m_scrollable; }
int MScroll::GetThumbState() const { return m_thumbState; }
CRect MScroll::GetThumbRect() const { return m_thumb; }
void MScroll::SetArrowSize(int size) { m_arrowSize = size; }

// At this level these four return fixed values without moving or drawing anything.
int MScroll::MoveRange(int) { return 0; }
int MScroll::SetRange() { return 0; }
int MScroll::SetRangeEx() { return 0; }
int MScroll::DrawControl(HDC&, CRect) { return 1; }

// --- Thumb geometry --------------------------------------------------------------------------

int MScroll::Track() const { return High() - Low() - 2 * m_arrowSize; }

int MScroll::ThumbLength(int track) const {
    if (m_range <= 0 || track <= 0) return 0;
    int thumb = std::max(m_arrowSize / 2,
                         static_cast<int>(static_cast<double>(m_page) / m_range * track));
    // Thumbs shorter than 100 are raised to 100, or to track - 50 on a track of 150 or less: track
    // 400, page 50, range 1000 gives 20, raised to 100; track 120 gives 70.
    if (thumb < 100) thumb = track - 50 <= 100 ? track - 50 : 100;
    // A short track keeps a thumb that fits it: never negative, never longer than the track.
    return std::max(0, std::min(thumb, track));
}

int MScroll::LayThumb(bool ex) {
    const int low = Low(), high = High();
    // Automatic page: the bar's length, or a tenth of the range when that length is under a tenth
    // of it.
    if (m_page == 0) {
        m_page = high - low;
        if (static_cast<int64_t>(m_page) * 10 < m_range) m_page = m_range / 10;
        m_autoPage = 1;
    }
    if (m_range <= 0) {  // nothing to scroll through
        m_position = 0;
        m_thumb = CRect();
        m_scrollable = 0;
        return 0;
    }
    m_position = std::max(0, std::min(m_position, m_range));
    const int track = Track();
    const int thumb = ThumbLength(track);
    // The ex variant maps positions over the range less the bar's length instead of the whole
    // range.
    const int64_t divisor = ex ? static_cast<int64_t>(low) + m_range - high : m_range;
    if (divisor == 0) m_position = 0;
    double at = low + m_arrowSize;
    // Example: low 0, high 300, arrow 20, range 1000, auto page 300: track 260, thumb 100, and
    // position 500 puts the thumb at 20 + 0.5 x 160 = 100.
    if (divisor != 0) at += static_cast<double>(m_position) / divisor * (track - thumb);
    at = std::max(at, static_cast<double>(low + m_arrowSize));
    at = std::min(at, static_cast<double>(high - m_arrowSize / 2 - m_arrowSize));
    int start = static_cast<int>(at);
    // Only a vertical thumb that would pass the bar's end is pushed back, and the position is
    // derived again from where it now starts.
    if (m_vertical && start + thumb > high) {
        start -= start + thumb - high;
        m_position = std::max(0, MulDiv64(start - low - m_arrowSize, m_range, track - thumb));
    }
    m_thumb = m_vertical ? CRect(m_rect.left, start, m_rect.right, start + thumb)
                         : CRect(start, m_rect.top, start + thumb, m_rect.bottom);
    m_scrollable = m_page < m_range ? 1 : 0;
    return m_position;
}

int MScroll::MoveThumb(int d) {
    if (d == 0 || m_range <= 0) return 0;
    const int low = Low(), high = High();
    // d is cut so the thumb stays between the two arrow areas, and the applied distance is
    // returned for the caller's anchor.
    if (d < 0) d = std::max(d, low + m_arrowSize - ThumbLow());
    if (d > 0) d = std::min(d, high - m_arrowSize - ThumbHigh());
    if (d == 0) return 0;
    if (m_vertical) {
        m_thumb.top += d;
        m_thumb.bottom += d;
    } else {
        m_thumb.left += d;
        m_thumb.right += d;
    }
    const int track = Track();
    const int thumb = ThumbLength(track);
    m_position = std::max(
        0, std::min(m_range, MulDiv64(ThumbLow() - low - m_arrowSize, m_range, track - thumb)));
    // IsChangeing reads 1 during the repaint request and the position notification, which tells
    // handlers the move came from the thumb.
    m_changing = 1;
    UpdateControl(0, 0);  // only when visible; the drawing sees the moved thumb (DrawBar)
    SendMessageW(Notify::kPosition, static_cast<unsigned>(m_position), 0);
    m_changing = 0;
    return d;
}

void MScroll::SetControlRect(CRect rect) {
    MControlFont::SetControlRect(rect);
    if (m_autoPage) m_page = 0;  // the automatic page follows the bar's length
    SetRange();
    Base::LockScope lock(*m_controlLock);
    // Each child's visibility follows m_scrollable; ids 6 and 7 take the top and bottom arrow
    // strips, 4 and 5 the left and right ones, and other ids keep their place.
    for (MControl* child : m_controls) {
        if ((child->IsVisible() != 0) != (m_scrollable != 0)) child->SetVisible(m_scrollable);
        CRect place;
        switch (child->GetControlID()) {
        case 6: place = CRect(rect.left, rect.top, rect.right, rect.top + m_arrowSize); break;
        case 7: place = CRect(rect.left, rect.bottom - m_arrowSize, rect.right, rect.bottom); break;
        case 4: place = CRect(rect.left, rect.top, rect.left + m_arrowSize, rect.bottom); break;
        case 5: place = CRect(rect.right - m_arrowSize, rect.top, rect.right, rect.bottom); break;
        default: continue;
        }
        child->SetRect(place);  // a repaint of old and new place when visible
    }
}

long MScroll::OnMessage(unsigned id, unsigned, unsigned, long lParam) {
    // Only lParam 2 acts: ids 1 and 3 move back one row step, 2 and 4 forward.
    if (lParam != 2) return 0;
    if (id == 1 || id == 3) MoveRange(-m_rowStep);
    if (id == 2 || id == 4) MoveRange(m_rowStep);
    return 0;
}

// --- Mouse -----------------------------------------------------------------------------------

int MScroll::Redraw() {
    UpdateControl(0, 0);  // the cached drawing shows the old thumb: DrawBar sees it
    return 1;
}

int MScroll::BarMouseMove(CPoint point) {
    if (!m_scrollable) return 0;
    if (m_enabled && m_thumbState == ThumbDragged && m_anchor >= 0) {
        // The anchor advances by what MoveRange reports as moved, so the next move measures from
        // there.
        m_anchor += MoveRange(Along(point) - m_anchor);
        return 1;
    }
    // While m_press is set, hover changes are not tracked.
    if (m_press) return 0;
    const int inside = m_rect.PtInRect(point) ? 1 : 0;
    const int state = inside && m_thumb.PtInRect(point) ? ThumbHover : ThumbNormal;
    if (inside == m_inside && state == m_thumbState) return 0;
    m_inside = inside;
    m_thumbState = state;
    return Redraw();
}

int MScroll::BarLButtonDown(CPoint point) {
    if (!m_scrollable || !m_enabled) return 0;
    if (!m_thumb.PtInRect(point)) {  // pages towards the pointer
        // Page clicks move by the page's share of the track in pixels: track 260, page 300, range
        // 1000 gives 78.
        const int step = MulDiv64(Track(), m_page, m_range);
        return MoveRange(Along(point) < ThumbLow() ? -step : step);
    }
    m_anchor = Along(point);
    if (m_thumbState == ThumbDragged) return 0;
    m_thumbState = ThumbDragged;
    return Redraw();
}

int MScroll::BarLButtonUp(CPoint point) {
    if (!m_scrollable || !m_enabled) return 0;
    // The thumb ends where the button is let go, also when the last move came with the release.
    if (m_thumbState == ThumbDragged && m_anchor >= 0) MoveRange(Along(point) - m_anchor);
    // -1 ends the drag: BarMouseMove drags only while the anchor is 0 or more.
    m_anchor = -1;
    const int state = m_thumb.PtInRect(point) ? ThumbHover : ThumbNormal;
    if (state == m_thumbState) return 0;
    m_thumbState = state;
    return Redraw();
}

}  // namespace Vela
