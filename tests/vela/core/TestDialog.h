// TestDialog: an MDialog that records which of its handlers ran, and with what, and lets a
// test choose what InitUI and OnMessage do. Its window is a popup destroyed with the object's
// guard (the owner destroys the native window before the object).
#pragma once

#include <windows.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "vela/MDialog.h"
#include "vela/PaintManager.h"

namespace VelaDialogTest {

// Records in public members what its window's handlers received so tests can read them back. Lines
// go into calls, notifications into notes and close requests into closeRequests, and the initUI
// and onMessage hooks let a test add its own behaviour. Handlers that go through Mouse or Raw
// record and return 0 without calling MDialog. OnCreate, OnSize, the window-position handlers,
// OnMessage and OnUserCloseWindow record first and then pass on to MDialog. Take hands over and
// empties the recorded calls, so a test can wait for what happens after a given point.
class TestDialog : public Vela::MDialog {
public:
    // One notification exactly as OnMessage received it; tests pick theirs out by id.
    struct Note {
        unsigned long id, code, wparam;
        long lparam;
    };
    static constexpr UINT_PTR kWatchdogTimer = 7777;  // ends a modal run that would never end
    static constexpr UINT kWatchdogResult = 0xDEAD;

    // Destroying here, while the derived members still exist, lets OnDestroy and PostNcDestroy
    // record into live vectors.
    ~TestDialog() override { DestroyWindow(); }

    HWND CreatePopup(Vela::CRect rect, DWORD style = WS_POPUP) {
        // No parent and no extended style; rect is the window's place on the screen.
        return Create(nullptr, L"test dialog", style, 0, rect);
    }

    // --- Recording -----------------------------------------------------------------------
    void InitUI(Vela::CRect rect) override {
        Record("InitUI", rect);
        clientAtInit = rect;
        // The hook runs after the record, so anything it records follows the "InitUI" line.
        if (initUI) initUI(*this, rect);
    }
    void UISize(Vela::CRect rect) override { Record("UISize", rect); }
    long OnMessage(unsigned long id, unsigned long code, unsigned long wparam,
                   long lparam) override {
        // Stored before the hook and the base run, so the note is kept whatever they do.
        notes.push_back(Note{id, code, wparam, lparam});
        if (onMessage) onMessage(*this, id, code);
        return MDialog::OnMessage(id, code, wparam, lparam);
    }
    long OnUserCloseWindow(WPARAM wparam, LPARAM lparam) override {
        // wParam is narrowed to UINT, which holds kWatchdogResult.
        closeRequests.push_back(static_cast<UINT>(wparam));
        return MDialog::OnUserCloseWindow(wparam, lparam);
    }
    int OnCreate(CREATESTRUCTW* create) override {
        calls.push_back("Create");
        return MDialog::OnCreate(create);
    }
    int OnSize(UINT type, int width, int height) override {
        std::ostringstream s;
        s << "Size " << type << " " << width << "x" << height;
        calls.push_back(s.str());
        return MDialog::OnSize(type, width, height);
    }
    int OnMouseMove(UINT keys, Vela::CPoint p) override { return Mouse("MouseMove", keys, p); }
    int OnMouseLeave(WPARAM keys, LPARAM l) override { return Raw("MouseLeave", keys, l); }
    int OnMouseHover(WPARAM keys, LPARAM l) override { return Raw("MouseHover", keys, l); }
    int OnMouseWheel(UINT keys, int delta, Vela::CPoint p) override {
        // The delta is added to keys, so keys 0 with delta 120 is recorded as "MouseWheel 120
        // x,y".
        return Mouse("MouseWheel", keys + delta, p);
    }
    int OnLButtonDown(UINT keys, Vela::CPoint p) override { return Mouse("LButtonDown", keys, p); }
    int OnLButtonUp(UINT keys, Vela::CPoint p) override { return Mouse("LButtonUp", keys, p); }
    int OnLButtonDblClk(UINT keys, Vela::CPoint p) override {
        return Mouse("LButtonDblClk", keys, p);
    }
    int OnRButtonDown(UINT keys, Vela::CPoint p) override { return Mouse("RButtonDown", keys, p); }
    int OnRButtonUp(UINT keys, Vela::CPoint p) override { return Mouse("RButtonUp", keys, p); }
    int OnRButtonDblClk(UINT keys, Vela::CPoint p) override {
        return Mouse("RButtonDblClk", keys, p);
    }
    int OnKeyDown(UINT key, UINT, UINT) override { return Raw("KeyDown", key, 0); }
    // Returns 0 instead of asking the base for a hit-test answer.
    int OnNcHitTest(Vela::CPoint p) override { return Mouse("NcHitTest", 0, p); }
    int OnGetMinMaxInfo(MINMAXINFO*) override { return Raw("GetMinMaxInfo", 0, 0); }
    int OnNcActivate(BOOL active) override { return Raw("NcActivate", active, 0); }
    int OnWindowPosChanging(WINDOWPOS* pos) override {
        calls.push_back("WindowPosChanging");
        return MDialog::OnWindowPosChanging(pos);
    }
    int OnWindowPosChanged(WINDOWPOS* pos) override {
        calls.push_back("WindowPosChanged");
        return MDialog::OnWindowPosChanged(pos);
    }
    int OnPaint() override { return Raw("Paint", 0, 0); }
    void OnTimer(UINT_PTR id) override {
        Raw("Timer", id, 0);
        // Posting rather than sending lets the close arrive through the message loop after this
        // handler returns.
        if (id == kWatchdogTimer) PostMessageW(WM_CLOSE, kWatchdogResult, 0);
    }
    int OnNcPaint() override { return Raw("NcPaint", 0, 0); }
    int OnClose() override { return Raw("Close", 0, 0); }
    int OnDestroy() override {
        // GetControls is read as the window goes down, so a test can compare it with the count at
        // PostNcDestroy.
        controlsAtDestroy = GetControls().size();
        return Raw("Destroy", 0, 0);
    }
    int PostNcDestroy() override {
        controlsAtEnd = GetControls().size();
        return Raw("PostNcDestroy", 0, 0);
    }

    // --- What the base keeps protected ---------------------------------------------------
    Vela::PaintManager& Manager() { return m_manager; }
    void SetWindowAlpha(int alpha) { m_windowAlpha = alpha; }
    void SetColorKey(COLORREF key) { m_colorKey = key; }
    void SetMessageOffset(int offset) { m_messageOffset = offset; }

    // Calls recorded since the last Take.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        // The swap leaves calls empty for the next round.
        taken.swap(calls);
        return taken;
    }

    std::function<void(TestDialog&, Vela::CRect)> initUI;
    std::function<void(TestDialog&, unsigned long id, unsigned long code)> onMessage;
    std::vector<std::string> calls;
    std::vector<Note> notes;
    std::vector<UINT> closeRequests;
    Vela::CRect clientAtInit;
    size_t controlsAtDestroy = 0;
    // Starts at 99 so that a value left unchanged shows PostNcDestroy never ran.
    size_t controlsAtEnd = 99;

private:
    int Mouse(const char* name, UINT keys, Vela::CPoint p) {
        std::ostringstream s;
        // Gives "name keys x,y", the form that ValuesWindowTest's Saw reads back with a one-pixel
        // tolerance.
        s << name << " " << keys << " " << p.x << "," << p.y;
        calls.push_back(s.str());
        return 0;
    }
    int Raw(const char* name, WPARAM w, LPARAM l) {
        std::ostringstream s;
        // Gives "name w l"; a MouseMove-style parse of these lines fails at the comma, so they
        // never match a point.
        s << name << " " << w << " " << l;
        calls.push_back(s.str());
        return 0;
    }
    void Record(const char* name, Vela::CRect r) {
        std::ostringstream s;
        // Gives "name left,top,right,bottom".
        s << name << " " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        calls.push_back(s.str());
    }
};

}  // namespace VelaDialogTest
