/*
 * A row of equal segments, one for each value from the minimum to the maximum, where every segment
 * up to the current value is lit and a click on a segment selects its value. The segments and the
 * optional text are painted into one cached slot by SlotCache. The click handler recomputes the
 * same segment geometry as PaintSegments, so both agree on where each segment lies. A click that
 * changes the value sends kChoose with the new value.
 */
#include "vela/MLevelCtrl.h"

#include <algorithm>
#include <cwchar>
#include <memory>

#include "controls/SlotPainting.h"

namespace Vela {
namespace {

// Counted once for each segment, after the last one too, when the segment width is worked out.
const int kGap = 5;
const Gdiplus::ARGB kSegment = 0xFEA0A0A0;
// The fill painted inside every segment whose value is not above the current one.
const Gdiplus::ARGB kLit = 0xFEFFE100;

}  // namespace

MLevelCtrl::MLevelCtrl(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {}

MLevelCtrl::~MLevelCtrl() = default;

// --- Value -----------------------------------------------------------------------------------

void MLevelCtrl::SetLevelValue(int value) {
    // Clamped to the range: with 0 to 10, a value of 15 becomes 10. An unchanged value requests no
    // repaint.
    const int v = std::max(m_minimum, std::min(value, m_maximum));
    if (v == m_value) return;
    m_value = v;
    UpdateControl(1, 0);
}

int MLevelCtrl::GetLevelValue() const { return m_value; }

// Only stored: neither the current value nor the painting is updated here.
void MLevelCtrl::SetRangeValue(int minimum, int maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
}

// n = maximum - minimum + 1; none for a maximum below the minimum (or a range too wide to
// count).
int MLevelCtrl::Segments() const {
    // 1 to 5 gives 5 segments; the count is done in 64 bits, and more than 65536 gives none.
    const long long n = static_cast<long long>(m_maximum) - m_minimum + 1;
    return n >= 1 && n <= 0x10000 ? static_cast<int>(n) : 0;
}

int MLevelCtrl::SegmentWidth() const {
    const int n = Segments();
    // Width 100 with 5 segments gives (100 - 25) / 5 = 15 pixels per segment.
    return n > 0 ? (m_rect.Width() - kGap * n) / n : 0;
}

// --- Mouse -----------------------------------------------------------------------------------

int MLevelCtrl::OnControlLButtonUp(unsigned, CPoint point) {
    if (!m_enabled) return 0;
    const int n = Segments(), s = SegmentWidth();
    // Returns 1 even when no segment was hit.
    if (n == 0 || s < 1 || !m_rect.PtInRect(point)) return 1;
    for (int k = 0; k < n; ++k) {
        const int x = m_rect.left + k * (s + kGap);
        // Only the top m_segmentHeight pixels of a segment take the click; the text area below
        // selects nothing.
        if (!CRect(x, m_rect.top, x + s, m_rect.top + m_segmentHeight).PtInRect(point)) continue;
        const int level = m_minimum + k;
        if (level != m_value) {
            m_value = level;
            UpdateControl(1, 0);
            // Last: the parent may remove this control in its handler.
            SendMessageW(Notify::kChoose, static_cast<unsigned>(level), 0);
        }
        return 1;
    }
    return 1;
}

// --- Painting --------------------------------------------------------------------------------

int MLevelCtrl::DrawControl(HDC& target, CRect) {
    // One slot for every state, so enabling and hovering paint nothing differently.
    return SlotCache::Draw(*this, target, 1, 0,
                           {[this](HDC cache, int, CRect slot) { PaintSegments(cache, slot); },
                            [this](HDC cache, int, CRect slot) { PaintText(cache, slot); }});
}

void MLevelCtrl::PaintSegments(HDC cache, CRect) {
    const int n = Segments(), s = SegmentWidth();
    if (n == 0 || s < 1) return;
    Gdiplus::Graphics graphics(cache);
    Gdiplus::SolidBrush segment{Gdiplus::Color(kSegment)};
    Gdiplus::SolidBrush lit{Gdiplus::Color(kLit)};
    for (int k = 0; k < n; ++k) {
        // Slot coordinates: segment k starts at k * (s + kGap) from the slot's left edge.
        const int x = k * (s + kGap);
        graphics.FillRectangle(&segment, x, 0, s, m_segmentHeight);
        // Lit when its value is at or below the current value, inset by 1 pixel, which needs a
        // segment wider than 2.
        if (m_minimum + k <= m_value && s > 2) {
            graphics.FillRectangle(&lit, x + 1, 1, s - 2, m_segmentHeight - 2);
        }
    }
}

void MLevelCtrl::PaintText(HDC cache, CRect slot) {
    if (!m_showText) return;
    wchar_t text[300] = L"";
    // The title is the prefix, and a maximum of exactly 100 appends a percent sign.
    std::swprintf(text, 300, L"%ls%d%ls", m_title.c_str(), m_value + m_minimum,
                  m_maximum == 100 ? L"%" : L"");
    Gdiplus::Graphics graphics(cache);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap |
                          Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    // The unscaled size in pixels.
    Gdiplus::Font font(GetFontFamily(m_fontName.c_str()), Gdiplus::REAL(m_fontSize),
                       static_cast<INT>(m_fontStyle), Gdiplus::UnitPixel);
    // The text is centred in the part of the slot below the segments.
    const Gdiplus::RectF box(0, Gdiplus::REAL(m_segmentHeight), Gdiplus::REAL(slot.Width()),
                             Gdiplus::REAL(slot.Height() - m_segmentHeight));
    graphics.DrawString(text, -1, &font, box, &format, m_textBrush.get());
}

}  // namespace Vela
