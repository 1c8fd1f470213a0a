// CCheckButton: a check box, a glyph from an eight-frame skin strip with its title to the
// right. It toggles on a click and, while it has the focus, on the space bar.
//
// States 0 normal, 1 hover, 2 pressed, 3 disabled, unchecked; 4 to 7 the same, checked.
// Frame i of the strip shows state i; all eight are rendered once, side by side, and a
// state change only copies another slot. A click reports Notify::kClick (wParam 0, lParam
// 0), the space bar Notify::kKeyCheck with lParam the new value; notifications go out last.
//
// The focus flag here is the button's own: it enables the space bar. MControl's focused
// flag, which steers the key routing down the tree, is left alone.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <string>

#include "vela/MControlFont.h"
#include "vela/VelaExport.h"

namespace Vela {

class VELA_API CCheckButton : public MControlFont {
public:
    // The codes it sends to the parent: names kept beside Notify's.
    enum Notification : unsigned {
        kClickCode = Notify::kClick,  // released over it after going down on it
        kKeyCode = Notify::kKeyCheck,  // the space bar or accelerator changed it (not kKey)
    };
    enum { kStateCount = 8, kCheckedStates = 4 };

    CCheckButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible,
                 int enabled);
    ~CCheckButton() override;

    // --- Overridables ----------------------------------------------------------------------
    int DrawControl(HDC& target, CRect clip) override;
    // Stores the focus when visible and enabled and repaints (1); otherwise 0.
    int SetControlFocus(int focus) override;
    // As MControlFont's, but without a repaint request (the next paint rebuilds the cache).
    int SetImage(unsigned id, const std::wstring& type, int count) override;
    int SetImage(const wchar_t* name, int count) override;
    void SetControlEnabled(int enabled) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int OnControlKeyDown(unsigned key, unsigned repeat, unsigned flags) override;

    // --- Operations ------------------------------------------------------------------------
    int GetCheck() const;
    // Only while enabled: stores the value and shows it. Returns the value held afterwards.
    // Virtual, so that a radio button reached as a check box still unchecks its group.
    virtual int SetCheck(int check);
    int GetState() const;
    int HasFocusFlag() const;

protected:
    // What a click does to the value (a check box toggles it).
    virtual void Activate();
    // What the space bar does to the value (a check box toggles it, when enabled).
    virtual void ActivateByKey();
    // The two layers of state slot in rect, its slot of the cache, which already holds what
    // lies behind the button (see DrawControl): the glyph, then the title.
    virtual void PaintGlyph(HDC cache, int slot, CRect rect);
    virtual void PaintTitle(HDC cache, int slot, CRect rect);

    // The state base (0 normal, 1 hover, 2 pressed, 3 disabled) in the current value.
    int Shown(int base) const { return m_check ? base + kCheckedStates : base; }
    // Moves to state; a change asks for a copy of another cached slot (update 0).
    int ChangeState(int state);
    // The image the frames come from, with the frame size, through the host's registry.
    int TakeImage(const ImgResInfo* info, int count);

    int m_state = 0;
    int m_check = 0;
    int m_pressed = 0;   // the left button went down on the button and is held
    int m_hasFocus = 0;  // enables the space bar
};

}  // namespace Vela
