// CTimerButton: a skinned push button (a four-frame strip, nine-part border 4) that can run
// a ten-second countdown, shown after its title as "Go(10s)" .. "Go(0s)", and then reports
// itself clicked (Notify::kClick) to its parent. A dotted green rectangle marks the focus.
// Otherwise it behaves as MButton, except that it leaves the cursor alone.
//
// Threads. The countdown advances on the multimedia timer's ticks (OnControlTimer; the
// control must be reached by a tick: a top-level button registered with AddMTimer before the
// window's SetMTimer, or a child of a container that is). A tick only asks for repaints: the
// expiry's Notify::kClick goes to the window thread (ControlHost::PostControlCall) and is
// sent there, never for a button removed meanwhile. A click and the expiry each end the
// countdown by one atomic step, so only one of them reports it.
//
//     auto* go = static_cast<CTimerButton*>(manager.CreateControl(dialog, L"CTimerButton", 7,
//                                                                 rect, L"Go", 1, 1));
//     go->SetImage(L"img_timer_button.png", 4);
//     go->AddMTimer();           // before the window's multimedia timer starts
//     manager.SetMTimer(50);
//     go->SetRun(1);             // Notify::kClick about ten seconds later, unless clicked
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

#include "vela/MButton.h"
#include "vela/VelaExport.h"

namespace Vela {

class VELA_API CTimerButton : public MButton {
public:
    CTimerButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible,
                 int enabled);
    ~CTimerButton() override;

    // --- Overridables ----------------------------------------------------------------------
    int DrawControl(HDC& target, CRect clip) override;
    // 0 while disabled; otherwise 1, with a repaint (update set) when the focus changed.
    int SetControlFocus(int focus) override;
    // The multimedia timer's thread: while the countdown runs and the button is visible, a
    // repaint (update set) when more than 800 ms passed since the last one, and after more
    // than 10000 ms the end of the countdown. 1 while running and visible, else 0.
    int OnControlTimer() override;
    // A click also ends the countdown.
    int OnControlLButtonUp(unsigned flags, CPoint point) override;

    // --- Operations ------------------------------------------------------------------------
    // Starts the countdown (1) or stops it (0), with a repaint (update set); returns run.
    // Disabled: changes nothing and returns whether the countdown runs.
    int SetRun(int run);

protected:
    // The countdown: the running flag of the button (MControl's m_running stays unused: the
    // window thread and the ticks share this one).
    enum Countdown : int {
        kStopped = 0,
        kRunning = 1,
        kExpired = 2,  // ended by a tick; its Notify::kClick waits for the window thread
    };
    std::atomic<int> m_countdown{kStopped};
    std::atomic<DWORD> m_startTick{0};        // GetTickCount at SetRun(1)
    std::atomic<DWORD> m_lastRepaintTick{0};  // the last tick that asked for a repaint

private:
    // The title with the seconds left while the countdown runs (never below 0); empty for
    // an empty title.
    std::wstring ShownText() const;
    void PaintFocusSlot(HDC cache, int slot, CRect rect);
    // The window thread: reports the expiry, unless a click, SetRun or a removal came first.
    void Expire();
};

}  // namespace Vela
