// MPalette: a colour picker on the hue, saturation and lightness model. The palette area at
// the left shows every hue from left to right and lightness from 20 (top) to 199 (bottom)
// at full saturation; the bar at the right shows the saturation range (0 at the top) of the
// current hue and lightness; a small ring marks the chosen point, and an optional thumb
// image beside the bar the saturation.
//
// Units: hue in degrees 0 .. 360, saturation and lightness in half-percent units 0 .. 200.
// Geometry: with the control's rectangle (l, t, r, b), the palette is
// (l, t, r - 16 - 22, t + palette height) and the bar (r - 16 - 16, t, r, t + palette height);
// SetControlRect recomputes both.
//
// A press or a drag on the palette, or a press on the bar, that changes the colour reports
// Notify::kColorChange with the colour in wParam; each drag step on the bar reports it with
// wParam 0 (the parent reads GetSelectColor()). Notifications go out last, after the state
// change and the repaint request, so a parent may remove the palette in its handler.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <memory>

#include "vela/MControlFont.h"
#include "vela/VelaExport.h"

namespace Vela {

class PaletteBitmap;

class VELA_API MPalette : public MControlFont {
public:
    // Enabled, hue 180, saturation 200, lightness 120, palette height 150.
    MPalette(MObject* parent, unsigned id, CRect rect, int visible);
    ~MPalette() override;

    // --- Attributes ------------------------------------------------------------------------
    // The colour of the current hue, saturation and lightness; after SetSelectColor, the
    // colour set, until a press or a drag moves the point.
    COLORREF GetSelectColor() const;
    // Moves the point to the colour's hue and lightness, takes its saturation and repaints;
    // no notification.
    void SetSelectColor(COLORREF color);
    // The bar's thumb from the skin folder: a strip of four frames, of which the first is
    // drawn. Always 0.
    int SetThumbImage(const wchar_t* name);
    // Stores the height and repaints; the palette and the bar take it at the next
    // SetControlRect. Below 1, presses and drags change nothing.
    void SetPalletHeight(int height);
    int GetPalletHeight() const;

    // --- Overridables ----------------------------------------------------------------------
    // Makes the off-screen picture (again: the previous one is released) and fills it.
    void InitControl(PaintManager* manager) override;
    void SetControlEnabled(int enabled) override;
    void SetControlRect(CRect rect) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int OnControlScroll(int kind, unsigned direction, CPoint point) override;  // takes it
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
    int DrawControl(HDC& target, CRect clip) override;

protected:
    int m_hue = 180;
    int m_saturation = 200;
    int m_lightness = 120;
    COLORREF m_color;           // the colour last reported or set
    int m_colorSet = 0;         // GetSelectColor gives m_color: set, not moved since
    int m_paletteHeight = 150;
    int m_barWidth = 16;
    CPoint m_marker;            // window client coordinates
    CRect m_paletteRect;
    CRect m_barRect;
    CRect m_thumbRect;          // where the thumb was drawn last
    int m_barDrag = 0;
    int m_paletteDrag = 0;

private:
    void ComputeRects();
    void PlaceMarker();
    void FillPalette();
    void FillBar();
    // Whether presses and drags can map a point: the palette has a width and a height.
    bool HasArea() const;
    // Hue, lightness and marker from a point of the palette.
    void PickOnPalette(CPoint point);
    // Saturation from a point's height on the bar.
    void PickOnBar(CPoint point);
    // Repaints, then reports the colour when it differs from the one last reported: the
    // last thing a reaction does.
    void RepaintAndReport();
    void PaintPalette(HDC cache, CRect slot);
    void PaintThumb(HDC target);

    std::unique_ptr<PaletteBitmap> m_picture;  // owned; made by InitControl
    std::unique_ptr<Gdiplus::Image> m_thumb;   // owned
    int m_thumbWidth = 0;
    int m_thumbHeight = 0;
};

}  // namespace Vela
