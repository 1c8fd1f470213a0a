// MLevelCtrl: a row of level segments that the user sets by clicking one, with the level as
// text below them.
//
// With n = maximum - minimum + 1 levels the segments are s = (width - 5n) / n pixels wide
// and 12 high, side by side from the left edge with 5-pixel gaps; segment k (level
// minimum + k) is lit when its level is not above the value. A release on a segment sets its
// level and reports Notify::kChoose with the level in wParam, after the repaint request: the
// parent may remove the control in its handler. A range whose maximum is below its minimum
// has no segments, and segments narrower than 1 pixel are not drawn; clicks then change
// nothing. The text is "<title><value + minimum>", with "%" after it when the maximum is 100.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include "vela/MControlFont.h"
#include "vela/VelaExport.h"

namespace Vela {

class VELA_API MLevelCtrl : public MControlFont {
public:
    MLevelCtrl(MObject* parent, unsigned id, CRect rect, int visible, int enabled);
    ~MLevelCtrl() override;

    // --- Overridables ----------------------------------------------------------------------
    // The press is not handled; the release sets the level (see above). 1 while enabled.
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int DrawControl(HDC& target, CRect clip) override;

    // --- Operations ------------------------------------------------------------------------
    // The value limited to minimum ... maximum; a change repaints. No notification.
    void SetLevelValue(int value);
    int GetLevelValue() const;
    // Plain stores: the value is not limited again, nothing is repainted.
    void SetRangeValue(int minimum, int maximum);

private:
    int Segments() const;      // n, 0 for an empty range
    int SegmentWidth() const;  // s
    void PaintSegments(HDC cache, CRect slot);
    void PaintText(HDC cache, CRect slot);

    int m_value = 0;
    int m_minimum = 0;
    int m_maximum = 15;
    int m_segmentHeight = 12;
    int m_showText = 1;
};

}  // namespace Vela
