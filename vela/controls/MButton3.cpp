#include "vela/MButton3.h"

#include "controls/ButtonText.h"
#include "controls/SlotPainting.h"

namespace Vela {
namespace {

const int kStates = 4;
const Gdiplus::ARGB kGrey = 0xFF878787;
const Gdiplus::ARGB kWhite = 0xFFFFFFFF;

bool Light(int slot) { return slot == MButton::StateHover || slot == MButton::StatePressed; }

}  // namespace

MButton3::MButton3(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible,
                   int enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

MButton3::~MButton3() = default;

int MButton3::DrawControl(HDC& target, CRect) {
    const int shown = m_toggle ? m_state : static_cast<int>(StatePressed);
    return SlotCache::Draw(*this, target, kStates, shown,
                           [this](HDC cache, int i, CRect slot) { PaintFlatSlot(cache, i, slot); });
}

// A solid slot over the background copy, the title in the other colour.
void MButton3::PaintFlatSlot(HDC cache, int i, CRect slot) {
    {
        Gdiplus::Graphics graphics(cache);
        Gdiplus::SolidBrush fill{Gdiplus::Color(Light(i) ? kWhite : kGrey)};
        graphics.FillRectangle(&fill, Gdiplus::Rect(slot.left, slot.top, slot.Width(), slot.Height()));
    }
    if (m_title.empty()) return;
    std::unique_ptr<Gdiplus::Font> font = UnscaledTitleFont(*this, m_fontStyle);
    const Gdiplus::RectF layout(Gdiplus::REAL(slot.left), 0, Gdiplus::REAL(slot.Width()),
                                Gdiplus::REAL(slot.Height()));
    DrawCentredTitle(cache, m_title, *font, m_textHint, layout, Light(i) ? kGrey : kWhite);
}

int MButton3::OnControlLButtonDown(unsigned, CPoint point) {
    if (!m_enabled || !m_rect.PtInRect(point)) return 0;
    PointWith(IDC_HAND);
    // No repaint request: the next repaint shows the new state and flag.
    m_state = StatePressed;
    m_toggle = !m_toggle;
    SendMessageW(Notify::kPress, 0, 0);  // last: the parent may remove this button
    return 0;
}

}  // namespace Vela
