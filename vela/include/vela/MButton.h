// MButton: a push button with four visual states (normal, hover, pressed, disabled) taken from
// a skin image strip of four frames, a centred title, and press and click notifications.
//
// While enabled: a move inside hovers and outside returns to normal (not while pressed); a
// press inside is pressed and reports Notify::kPress (on every press); a release inside after
// a press hovers and then reports Notify::kClick, a release outside returns to normal. Disabled,
// it shows the disabled frame with a grey title and ignores the mouse. Notifications go out
// after the repaint request, as the last thing the button does.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <memory>
#include <string>

#include "vela/MControlFont.h"
#include "vela/VelaExport.h"

namespace Vela {

class VELA_API MButton : public MControlFont {
public:
    enum State { StateNormal = 0, StateHover = 1, StatePressed = 2, StateDisabled = 3 };
    // The codes it sends to the parent (wParam 0, lParam 0): names kept beside Notify's.
    enum Notification : unsigned {
        kPressCode = Notify::kPress,  // the left button went down on the enabled button
        kClickCode = Notify::kClick,  // released over it after going down on it
    };

    // A button created disabled starts in the disabled state.
    MButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible,
            int enabled);
    ~MButton() override;

    // --- Overridables ----------------------------------------------------------------------
    // All four states are rendered once, side by side; a paint copies the current one.
    int DrawControl(HDC& target, CRect clip) override;
    void SetControlEnabled(int enabled) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int OnControlKeyDown(unsigned key, unsigned repeat, unsigned flags) override;

    // --- Operations ------------------------------------------------------------------------
    // Nine-grid border used to stretch each state image. No repaint.
    void SetFrameSize(int size);
    // Where the title goes, relative to the button's top-left; empty: the whole button.
    // No repaint.
    void SetTextRect(CRect rect);
    // The button's own icon strip from the skin folder, for derived buttons to draw. 1 on
    // success; 0 (also for a count below 1) keeps the previous icon. No repaint.
    int SetIconImage(const wchar_t* name, int count);

protected:
    // Moves to state; a change asks for a repaint of the cached strip (update 0).
    // Returns whether the state changed.
    int ChangeState(int state);
    // Shows a system cursor (IDC_HAND, IDC_ARROW), unless the button leaves the cursor alone.
    void PointWith(const wchar_t* cursor) const;
    // The two layers of state slot's look in rect, its slot of the cached strip (see
    // DrawControl): its frame of the strip, then the title.
    void PaintFrameSlot(HDC cache, int slot, CRect rect);
    void PaintTitleSlot(HDC cache, int slot, CRect rect);
    // The same with text in place of the title (a button that shows more than its title).
    void PaintTitleSlot(HDC cache, int slot, CRect rect, const std::wstring& text);

    int m_state = StateNormal;
    int m_frameSize = 8;
    std::unique_ptr<Gdiplus::Image> m_icon;  // owned
    int m_iconFrameWidth = 0;
    int m_iconHeight = 0;
    int m_iconCount = 4;
    CRect m_textRect;
    // The mouse handlers show the hand over the button and the arrow off it (PointWith);
    // buttons that leave the cursor alone (links, the countdown button) clear it.
    bool m_setsCursor = true;
};

}  // namespace Vela
