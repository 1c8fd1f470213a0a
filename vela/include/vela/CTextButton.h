// CTextButton: a link-style button, only its title over what lies behind it, in one colour
// per state: normal (the text colour, white by default), hovered and pressed (0xFFBD30FF),
// disabled (0xFF808080). Hovered and disabled it is underlined (a plain underlined font, not
// the control's style); pressed it sits one pixel right and down. The title is drawn in the
// font's unscaled size with ClearType (grid fitting), whatever the control's rendering hint.
//
// It behaves as MButton (states, Notify::kPress, Notify::kClick after the state change and
// its repaint request) but leaves the cursor alone.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include "vela/MButton.h"
#include "vela/VelaExport.h"

namespace Vela {

class VELA_API CTextButton : public MButton {
public:
    CTextButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible,
                int enabled);
    ~CTextButton() override;

    // --- Overridables ----------------------------------------------------------------------
    int DrawControl(HDC& target, CRect clip) override;

    // --- Operations ------------------------------------------------------------------------
    // The four colours, normal (into the text colour; the text brush is not rebuilt), hover,
    // pressed and disabled. No repaint: the next rendering of the states takes them.
    void SetTextButtonColor(Gdiplus::Color normal, Gdiplus::Color hover, Gdiplus::Color pressed,
                            Gdiplus::Color disabled);

protected:
    // The font style of state slot's title: plain underlined (hovered, disabled) or the
    // control's own.
    INT SlotFontStyle(int slot) const;

private:
    void PaintLinkSlot(HDC cache, int slot, CRect rect);

    Gdiplus::Color m_hoverColor{0xFFBD30FF};
    Gdiplus::Color m_pressedColor{0xFFBD30FF};
    Gdiplus::Color m_disabledColor{0xFF808080};
};

}  // namespace Vela
