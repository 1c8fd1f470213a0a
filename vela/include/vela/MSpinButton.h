// MSpinButton: an integer input field. A panel that draws its value over a four-state skin
// frame (normal, hover, pressed, disabled; nine-grid, border 6) and owns two CImageButton
// arrows stacked at its right edge: id 30 up ("img_spin_up.png"), id 31 down
// ("img_spin_down.png"), each one frame of its four-frame strip in size.
//
// The value changes by the arrows, by Up/Down and the numeric pad's plus/minus, by typing
// digits and by Backspace while the field has the focus. A step wraps at both ends of the
// range (above the maximum to the minimum, below the minimum to the maximum) without ever
// leaving int. A typed digit is appended to the value's decimal form; a text longer than
// the digit limit, or one that does not fit an int, starts over at the digit. Every change
// attempt reports Notify::kValueChange to the parent (Backspace only when the value
// changed); the parent reads GetCurValue. The report is the last thing the field does.
//
// The arrows are found by their ids among the field's controls whenever they are needed, so
// a removed arrow is simply missing; InitControl creates only the arrows that are missing.
#pragma once

#include "vela/MPanel.h"
#include "vela/VelaExport.h"

namespace Vela {

class MControlFont;

class VELA_API MSpinButton : public MPanel {
public:
    enum State { StateNormal = 0, StateHover = 1, StatePressed = 2, StateDisabled = 3 };
    enum ArrowId : unsigned { kUpArrowId = 30, kDownArrowId = 31 };

    // The enabled argument is not used: the field starts enabled, as every panel does.
    MSpinButton(MObject* parent, unsigned id, CRect rect, int visible, int enabled);
    ~MSpinButton() override;

    // --- Overridables ----------------------------------------------------------------------
    void InitControl(PaintManager* manager) override;  // creates the missing arrows
    int SetControlFocus(int focus) override;          // 0 while disabled
    void SetControlRect(CRect rect) override;         // places the arrows
    void SetControlEnabled(int enabled) override;     // the arrows' too
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int OnControlKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
    // The arrows' clicks step; nothing goes on to the parent from here.
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
    int DrawControl(HDC& target, CRect clip) override;

    // --- Operations ------------------------------------------------------------------------
    // Stores the value and repaints (no notification); nothing when it is the same.
    void SetCurValue(int value);
    int GetCurValue() const;
    // Stores both; the value is not brought into the range, nothing is repainted.
    void SetRange(int minimum, int maximum);
    // The longest text, in characters, that typing can produce.
    void SetLimitLength(int limit);
    int GetState() const;

protected:
    // Appends a typed digit (0..9) to the value, wraps and reports.
    void CalcValue(int digit);

private:
    void StepUp();
    void StepDown();
    // Repaints when the value changed (update set), then reports kValueChange: last.
    void Report(int before);
    int ChangeState(int state);
    MControlFont* Arrow(unsigned id);  // a direct child with the id, or null
    void PaintFrameSlot(HDC cache, int slot, CRect rect);
    void PaintValueSlot(HDC cache, int slot, CRect rect);

    int m_state = StateNormal;
    int m_value = 0;
    int m_minimum = 1;
    int m_maximum = 100;
    int m_limit = 3;
};

}  // namespace Vela
