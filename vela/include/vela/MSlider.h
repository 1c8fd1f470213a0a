// MSlider: a horizontal slider: a grey track, its part left of the thumb white, and a round
// white thumb that the pointer drags.
//
// The value lies in minimum ... maximum; the thumb's offset from the left edge is
// L x (value - minimum) / (maximum - minimum) with the track length L = width - thumb width.
// A slider whose maximum is not above its minimum, or whose track has no length, keeps its
// thumb at the start and reads the minimum from any point.
//
// Mouse, while enabled: a press on the thumb drags it, a press elsewhere moves the thumb to
// the pointer (and drags it when it lands under the pointer); while dragging, each move that
// changes the value reports Notify::kPosition with the value in wParam, also past either end
// (the window keeps the moves on the pressed control); the release reports Notify::kChoose
// with the value. A wheel notch towards the user lowers the value by 1, away raises it, and
// a change reports Notify::kChoose. Every notification goes out last, after the repaint
// request: the parent may remove the slider in its handler.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include "vela/MControlFont.h"
#include "vela/VelaExport.h"

namespace Vela {

class VELA_API MSlider : public MControlFont {
public:
    enum ThumbState { ThumbNormal = 0, ThumbHover = 1, ThumbDragging = 2 };

    MSlider(MObject* parent, unsigned id, CRect rect, int visible, int enabled);
    ~MSlider() override;

    // --- Overridables ----------------------------------------------------------------------
    // Registers the file as one frame and keeps count as the image count; the frame is the
    // image's width and half its height. Not drawn. 1, or 0 without a host or image.
    int SetImage(const wchar_t* name, int count) override;
    // Stores the rectangle and places the thumb (a thumb width or height of 0 takes the
    // thumb image's frame size).
    void SetControlRect(CRect rect) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int OnControlScroll(int kind, unsigned direction, CPoint point) override;
    int DrawControl(HDC& target, CRect clip) override;

    // --- Operations ------------------------------------------------------------------------
    // The value limited to the maximum, a value from 0 below the minimum raised to it; a
    // negative value changes nothing. A changed value places the thumb and repaints.
    // Returns the value.
    int SetProgress(int value);
    int GetProgress() const;
    // Plain stores: the value and the thumb stay as they are.
    void SetMaxProgress(int maximum);
    int GetMaxProgress() const;
    void SetMinProgress(int minimum);
    int GetMinProgress() const;
    void SetShowText(int show);  // stored; this slider draws no text
    void SetScale(int scale);    // stored only
    // The value at the pointer's x: minimum + (x - left) x (maximum - minimum + 1) / L,
    // limited to the range. A new value places the thumb, repaints and reports
    // Notify::kPosition. Returns the value.
    int MoveThumbPos(CPoint point);
    // The four-frame thumb image (not drawn). 1, or 0 without a host or image.
    int SetThumbImage(const wchar_t* name);

    int GetThumbState() const;
    CRect GetThumbRect() const;

protected:
    // A slider whose thumb is thumbWidth x thumbHeight and whose right readout pixels hold
    // no track (MSlider2's percentage).
    MSlider(MObject* parent, unsigned id, CRect rect, int visible, int enabled, int thumbWidth,
            int thumbHeight, int readout);
    // L: the width less the thumb and the readout.
    int TrackLength() const;
    // Stores v when it differs and places the thumb; whether it changed.
    bool TakeValue(int v);
    // The slot's picture: track, filled part and thumb.
    virtual void PaintSlider(HDC cache, CRect slot);

    int m_thumbState = ThumbNormal;
    int m_value = 0;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_thumbWidth;
    int m_thumbHeight;
    int m_scale = 1;
    CRect m_thumbRect;  // window client coordinates
    int m_showText = 1;

private:
    void PlaceThumb();

    int m_readout = 0;  // the right end without track
    Gdiplus::Image* m_thumbImage = nullptr;  // not owned: the paint manager's image registry
    int m_thumbFrameWidth = 0;
    int m_thumbFrameHeight = 0;
};

}  // namespace Vela
