/*
 * A button drawn as link-like text: four cached slots each show the title centred in their own
 * colour, hover and disabled underlined and pressed shifted by one pixel. SetTextButtonColor
 * supplies the colours, and DrawControl shows the slot for m_state.
 */
#include "vela/CTextButton.h"

#include "controls/ButtonText.h"
#include "controls/SlotPainting.h"

namespace Vela {
namespace {

const int kStates = 4;

}  // namespace

CTextButton::CTextButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title,
                         int visible, int enabled)
    : MButton(parent, id, rect, title, visible, enabled) {
    m_setsCursor = false;
}

CTextButton::~CTextButton() = default;

// Only stores the colours and requests no update, so slots already rendered keep the old colours
// until the control is next marked out of date.
void CTextButton::SetTextButtonColor(Gdiplus::Color normal, Gdiplus::Color hover,
                                     Gdiplus::Color pressed, Gdiplus::Color disabled) {
    m_textColor = normal;
    m_hoverColor = hover;
    m_pressedColor = pressed;
    m_disabledColor = disabled;
}

// Hover and disabled use underline alone, dropping any other style in m_fontStyle.
INT CTextButton::SlotFontStyle(int slot) const {
    if (slot == StateHover || slot == StateDisabled) return Gdiplus::FontStyleUnderline;
    return m_fontStyle;
}

int CTextButton::DrawControl(HDC& target, CRect) {
    return SlotCache::Draw(*this, target, kStates, m_state,
                           [this](HDC cache, int i, CRect slot) { PaintLinkSlot(cache, i, slot); });
}

void CTextButton::PaintLinkSlot(HDC cache, int i, CRect slot) {
    // Indexed by slot, so the slot order is normal, hover, pressed, disabled.
    const Gdiplus::Color colours[kStates] = {m_textColor, m_hoverColor, m_pressedColor,
                                             m_disabledColor};
    std::unique_ptr<Gdiplus::Font> font = UnscaledTitleFont(*this, SlotFontStyle(i));
    const int p = i == StatePressed ? 1 : 0;  // the pressed text sits 1 px lower
    // The pressed shift moves x too; y starts at 0 because every slot shares the cache's top row.
    const Gdiplus::RectF layout(Gdiplus::REAL(slot.left + p), Gdiplus::REAL(p),
                                Gdiplus::REAL(slot.Width()), Gdiplus::REAL(slot.Height()));
    DrawCentredTitle(cache, m_title, *font, Gdiplus::TextRenderingHintClearTypeGridFit, layout,
                     colours[i].GetValue());
}

}  // namespace Vela
