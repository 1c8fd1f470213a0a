// CColorButton: a round colour swatch that acts as a radio button: a press checks it and
// unchecks the other swatches of its class and group among its siblings (the parent's
// control list, or for a swatch at the top of a dialog the dialog's), skipping hidden and
// disabled ones. Its class name is "ColorButton".
//
// It draws a 2-pixel ring, white or, while checked, 0xBD30FF, around a disc of its colour;
// an image set with SetImage replaces the whole picture. Hovering and pressing change
// nothing that is drawn. A press reports Notify::kPress, a release over it after the press
// Notify::kClick (wParam 0, lParam 0); notifications go out last, after the state change
// and the repaint request, so a parent may remove the swatch in its handler.
//
// CColorButton2 and CColorButton3 are the same swatch drawn otherwise; the three kinds never
// uncheck each other.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <string>

#include "vela/MControlFont.h"
#include "vela/VelaExport.h"

namespace Vela {

class VELA_API CColorButton : public MControlFont {
public:
    enum State { StateNormal = 0, StateHover = 1, StatePressed = 2, StateDisabled = 3 };

    CColorButton(MObject* parent, unsigned id, CRect rect, int visible, int enabled);
    ~CColorButton() override;

    // --- Attributes ------------------------------------------------------------------------
    COLORREF GetColor() const;
    // A new colour (0x00BBGGRR) is drawn opaque; repaints when it differs.
    void SetColor(COLORREF color);
    int GetCheck() const;
    int GetState() const;
    void SetGroupName(const wchar_t* name);  // null: the empty name
    std::wstring GetGroupName() const;
    // Stored only: nothing draws a border.
    void SetVisibleBorder(bool visible);

    // --- Operations ------------------------------------------------------------------------
    // Only while enabled: stores the value (pressed state when checked) and, when it changed,
    // unchecks the group. Returns the value held afterwards.
    int SetCheck(int check);
    // Stores the value whatever the enabled flag, without touching the group.
    void SetControlCheck(int check);
    // Unchecks every other visible, enabled swatch of this class and group among the
    // siblings; this swatch's own value stays. 0 without a parent, else 1.
    int ResetGroupCheck();

    // --- Overridables ----------------------------------------------------------------------
    const wchar_t* GetClassNameW() const override;  // "ColorButton"
    int DrawControl(HDC& target, CRect clip) override;
    void SetControlEnabled(int enabled) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int OnControlKeyDown(unsigned key, unsigned repeat, unsigned flags) override;

protected:
    // The picture in rect (the swatch's size, in its cache), over what lies behind it, with
    // anti-aliasing on.
    virtual void PaintSwatch(Gdiplus::Graphics& graphics, CRect rect);
    // The update flag of the repaint that a change of the check asks for: 1 where the
    // picture shows the check, 0 where it does not.
    virtual int CheckUpdate() const;
    // The colour as an opaque GDI+ colour.
    Gdiplus::Color SwatchColor() const;

    int m_state = StateNormal;
    COLORREF m_color = 0xFFFFFF;
    int m_check = 0;
    bool m_visibleBorder = false;
    std::wstring m_group;
};

}  // namespace Vela
