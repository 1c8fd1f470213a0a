/*
 * A slimmer slider: a 2 by 8 thumb and a 60-pixel readout area at the right end that shows the
 * value as a percentage. A press anywhere starts a drag, and mouse moves outside a drag keep no
 * hover look. Painting replaces the base class's track with a one-pixel line, a part in the
 * selection colour and a short marker.
 */
#include "vela/MSlider2.h"

#include <cwchar>
#include <memory>

#include "controls/SliderScale.h"
#include "controls/SlotPainting.h"
#include "vela/Manager.h"

namespace Vela {
namespace {

const int kReadout = 60;       // the right end that holds the percentage
const int kReadoutText = 55;   // the text's box in it
const Gdiplus::ARGB kInk = 0xFF6F6F6F;

}  // namespace

MSlider2::MSlider2(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MSlider(parent, id, rect, visible, enabled, 2, 8, kReadout) {}

MSlider2::~MSlider2() = default;

// --- Mouse -----------------------------------------------------------------------------------

int MSlider2::OnControlMouseMove(unsigned, CPoint point) {
    if (m_enabled && m_thumbState == ThumbDragging) {
        MoveThumbPos(point);
        return 1;
    }
    // Outside a drag, the handler only asks for a repaint, and only while m_update is clear.
    if (m_update) return 0;
    UpdateControl(1, 0);
    return 1;
}

int MSlider2::OnControlLButtonDown(unsigned, CPoint point) {
    if (!m_enabled) return 0;
    const int before = m_thumbState;
    // Any press starts a drag, on the thumb or not, so later moves follow the pointer until the
    // release.
    m_thumbState = ThumbDragging;
    const bool moved = TakeValue(
        SliderScale::ValueAt(point.x - m_rect.left, TrackLength(), m_minimum, m_maximum));
    const bool changed = moved || m_thumbState != before;
    if (changed) UpdateControl(1, 0);
    if (moved) SendMessageW(Notify::kPosition, static_cast<unsigned>(m_value), 0);  // last
    return changed ? 1 : 0;
}

// --- Painting --------------------------------------------------------------------------------

void MSlider2::PaintSlider(HDC cache, CRect slot) {
    const int w = slot.Width(), h = slot.Height();
    Gdiplus::Graphics graphics(cache);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);  // whole pixels stay whole
    Gdiplus::SolidBrush ink{Gdiplus::Color(kInk)};
    // The line stops short of the thumb width and the readout.
    graphics.FillRectangle(&ink, 0, h / 2 - 1, w - m_thumbWidth - kReadout, 1);
    if (m_minimum < m_maximum) {
        // The marker's offset is taken over the line width less two thumb widths and the readout.
        const int c = SliderScale::Offset(w - 2 * m_thumbWidth - kReadout, m_value, m_minimum,
                                          m_maximum);
        Gdiplus::SolidBrush select{Gdiplus::Color(Manager::GetSelectColor())};
        graphics.FillRectangle(&select, 0, h / 2 - 1, c, 1);
        // A marker 2 pixels wide and 16 high, centred on the line.
        graphics.FillRectangle(&ink, c, h / 2 - 8, 2, 16);
    }
    if (!m_showText) return;
    // A range without width reads 0%.
    const long long range = static_cast<long long>(m_maximum) - m_minimum;
    // Computed in 64 bits so that value times 100 cannot overflow; e.g. a value of 50 in a range
    // of 0 to 200 gives 25.
    const long long percent = range > 0 ? static_cast<long long>(m_value) * 100 / range : 0;
    wchar_t text[32];
    // e.g. "25%"; the doubled percent sign writes a single one.
    std::swprintf(text, 32, L"%lld%%", percent);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeDefault);  // text as anywhere else
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeDefault);
    graphics.SetTextRenderingHint(m_textHint);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    std::unique_ptr<Gdiplus::Font> font = CreateTitleFont();
    // The text is centred in the rightmost 55 of the 60 reserved pixels.
    const Gdiplus::RectF box(Gdiplus::REAL(w - kReadoutText), 0, Gdiplus::REAL(kReadoutText),
                             Gdiplus::REAL(h));
    graphics.DrawString(text, -1, font.get(), box, &format, &ink);
}

}  // namespace Vela
