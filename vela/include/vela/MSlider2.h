// MSlider2: a thin slider: a 1-pixel track, its part left of the thumb in the library's
// select colour, a 2 x 16 thumb bar, and the value as a percentage of the range at its right
// end (the right 60 pixels hold the read-out, the text centred in the right 55).
//
// The track length is L = width - thumb width - 60; the value, the range, the pointer and
// the notifications work as MSlider's (Notify::kPosition while dragging, Notify::kChoose on
// the release and the wheel, each last), except that a press anywhere drags and a move
// without a drag changes nothing. A range without width reads 0%.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include "vela/MControlFont.h"
#include "vela/VelaExport.h"

namespace Vela {

class VELA_API MSlider2 : public MControlFont {
public:
    enum ThumbState { ThumbNormal = 0, ThumbHover = 1, ThumbDragging = 2 };

    MSlider2(MObject* parent, unsigned id, CRect rect, int visible, int enabled);
    ~MSlider2() override;

    // --- Overridables ----------------------------------------------------------------------
    void SetControlRect(CRect rect) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int OnControlScroll(int kind, unsigned direction, CPoint point) override;
    int DrawControl(HDC& target, CRect clip) override;

    // --- Operations (as MSlider's) ---------------------------------------------------------
    int SetProgress(int value);
    int GetProgress() const;
    void SetMaxProgress(int maximum);
    int GetMaxProgress() const;
    void SetMinProgress(int minimum);
    int GetMinProgress() const;
    void SetShowText(int show);  // the percentage; no repaint
    void SetScale(int scale);    // stored only
    int MoveThumbPos(CPoint point);

    int GetThumbState() const;
    CRect GetThumbRect() const;

private:
    int TrackLength() const;
    bool TakeValue(int v);
    void PlaceThumb();
    void PaintSlider(HDC cache, CRect slot);

    int m_thumbState = ThumbNormal;
    int m_value = 0;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_thumbWidth = 2;
    int m_thumbHeight = 8;
    int m_scale = 1;
    CRect m_thumbRect;  // window client coordinates
    int m_showText = 1;
};

}  // namespace Vela
