// MButton3: a flat button in solid grey (0xFF878787) and white that flips a toggle flag on
// every press. Normal and disabled are grey with a white title, hovered and pressed white
// with a grey title.
//
// While the toggle flag is set the button shows its state as MButton does; while it is
// clear every paint shows the white pressed look. A press inside the enabled button shows
// the hand, moves to pressed, flips the flag and reports Notify::kPress, without a repaint
// request and answering 0: the change shows with the next repaint (at the release). The
// rest is MButton's (hover, release and Notify::kClick after the repaint request).
#pragma once

#include "vela/MButton.h"
#include "vela/VelaExport.h"

namespace Vela {

class VELA_API MButton3 : public MButton {
public:
    MButton3(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible,
             int enabled);
    ~MButton3() override;

    // --- Overridables ----------------------------------------------------------------------
    int DrawControl(HDC& target, CRect clip) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;

protected:
    int m_toggle = 0;  // flipped by every press inside the enabled button

private:
    void PaintFlatSlot(HDC cache, int slot, CRect rect);
};

}  // namespace Vela
