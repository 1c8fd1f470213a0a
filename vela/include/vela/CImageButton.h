// CImageButton: a push button (MButton's states, press and click) whose four state frames are
// stretched images rather than nine-grid frames. It draws no title; an icon strip loaded with
// SetIconImage is drawn centred (2 px right, 4 px up of the middle) from its first frame.
//
// With a bubble mode and a title, the paint manager's bubble shows the title beside the
// button while the pointer is over it: mode 1 at its right edge, 2 at its left edge, any other
// non-zero mode at the window's left edge, vertically centred. The bubble is shown without
// taking the activation from the window and goes when the pointer leaves or presses the
// button. The button owns it by its id while it shows it (PaintManager::ShowAirBladder's key),
// so another control's hiding leaves it up.
#pragma once

#include "vela/MAirBladder.h"
#include "vela/MButton.h"
#include "vela/VelaExport.h"

namespace Vela {

class VELA_API CImageButton : public MButton {
public:
    CImageButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible,
                 int enabled);
    ~CImageButton() override;

    // --- Overridables ----------------------------------------------------------------------
    int DrawControl(HDC& target, CRect clip) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;  // also hides the bubble

    // --- Operations ------------------------------------------------------------------------
    // 0 no bubble; 1 at the right edge, 2 at the left edge, others at x = 0. No repaint.
    void SetAlrBladderMode(AIRBLADDER_MODE mode);
    AIRBLADDER_MODE GetAlrBladderMode() const;

private:
    // Shows the bubble while hovered (state 1), hides it otherwise.
    void SetAirBladderInfo();

    AIRBLADDER_MODE m_bubbleMode = 0;
};

}  // namespace Vela
