// MSlider2: a thin slider: a 1-pixel track, its part left of the thumb in the library's
// select colour, a 2 x 16 thumb bar, and the value as a percentage of the range at its right
// end (the right 60 pixels hold the read-out, the text centred in the right 55).
//
// The track length is L = width - thumb width - 60; the value, the range, the pointer and
// the notifications are MSlider's (Notify::kPosition while dragging, Notify::kChoose on the
// release and the wheel, each last), except that a press anywhere drags and a move without
// a drag changes nothing. A range without width reads 0%. SetShowText shows or hides the
// percentage (no repaint); the thumb images of MSlider are not used.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include "vela/MSlider.h"
#include "vela/VelaExport.h"

namespace Vela {

class VELA_API MSlider2 : public MSlider {
public:
    MSlider2(MObject* parent, unsigned id, CRect rect, int visible, int enabled);
    ~MSlider2() override;

    // --- Overridables ----------------------------------------------------------------------
    // A move drags while the thumb is dragged; any other asks for a repaint (no hover look).
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    // A press anywhere moves the thumb there and drags it.
    int OnControlLButtonDown(unsigned flags, CPoint point) override;

protected:
    void PaintSlider(HDC cache, CRect slot) override;
};

}  // namespace Vela
