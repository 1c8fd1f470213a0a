// CHelpButton: a picture (the whole image of its strip stretched over the control) that
// shows its title in the paint manager's bubble, opening to the right of its top right
// corner (25 px down), while the pointer is over it. It sends no notifications.
//
// The bubble is shown without taking the activation from the window. A help button with a
// non-zero id owns the bubble while it shows it, so leaving one help button does not hide
// the bubble that another control showed since.
#pragma once

#include "vela/MControlFont.h"
#include "vela/VelaExport.h"

namespace Vela {

class VELA_API CHelpButton : public MControlFont {
public:
    CHelpButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible,
                int enabled);
    ~CHelpButton() override;

    // --- Overridables ----------------------------------------------------------------------
    int DrawControl(HDC& target, CRect clip) override;
    // Inside: shows the bubble, 1. Outside: hides it when this button owns it, 0.
    int OnControlMouseMove(unsigned flags, CPoint point) override;
};

}  // namespace Vela
