#include "vela/CTimerButton.h"

#include <algorithm>

#include "controls/SlotPainting.h"
#include "vela/ControlHost.h"

namespace Vela {
namespace {

const int kStates = 4;
const DWORD kRepaintMs = 800;     // a tick repaints after more than this
const DWORD kCountdownMs = 10000;  // the countdown ends after more than this
const int kCountdownSeconds = 10;
const Gdiplus::ARGB kFocusColor = 0xFE4CFF29;

}  // namespace

CTimerButton::CTimerButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title,
                           int visible, int enabled)
    : MButton(parent, id, rect, title, visible, enabled) {
    m_frameSize = 4;
    m_runTimer = 1;
    m_setsCursor = false;
}

CTimerButton::~CTimerButton() = default;

// --- The countdown ---------------------------------------------------------------------------

int CTimerButton::SetRun(int run) {
    if (!m_enabled) return m_countdown.load() == kRunning ? 1 : 0;
    // The ticks first, then the flag: a tick that sees the flag set also sees this start, so
    // it cannot take the countdown for one that began long ago.
    m_startTick = ::GetTickCount();
    m_lastRepaintTick = 0;
    m_countdown = run ? kRunning : kStopped;
    UpdateControl(1, 0);
    return run;
}

int CTimerButton::OnControlTimer() {
    if (m_countdown.load() != kRunning || !m_visible) return 0;
    const DWORD now = ::GetTickCount();
    if (now - m_lastRepaintTick.load() <= kRepaintMs) return 1;
    m_lastRepaintTick = now;
    if (now - m_startTick.load() <= kCountdownMs) {
        UpdateControl(1, 0);  // the seconds shown
        return 1;
    }
    // Ended here, unless a click or SetRun on the window thread came first.
    int running = kRunning;
    if (!m_countdown.compare_exchange_strong(running, kExpired)) return 1;
    UpdateControl(1, 0);  // the title without seconds
    // A tick sends no notification (MControl.h): the window thread reports the expiry.
    if (m_host == nullptr || !m_host->PostControlCall(this, [this] { Expire(); })) {
        m_countdown = kStopped;  // no window to report to
    }
    return 1;
}

void CTimerButton::Expire() {
    int expired = kExpired;
    if (!m_countdown.compare_exchange_strong(expired, kStopped)) return;
    SendMessageW(Notify::kClick, 0, 0);  // as if clicked
}

int CTimerButton::OnControlLButtonUp(unsigned flags, CPoint point) {
    if (m_enabled && m_state == StatePressed && m_rect.PtInRect(point) &&
        m_countdown.exchange(kStopped) != kStopped) {
        // The click ends the countdown (an expiry waiting for this thread then reports
        // nothing); the title loses its seconds before the click is reported.
        UpdateControl(1, 0);
    }
    return MButton::OnControlLButtonUp(flags, point);
}

std::wstring CTimerButton::ShownText() const {
    if (m_title.empty() || m_countdown.load() != kRunning) return m_title;
    const DWORD elapsed = ::GetTickCount() - m_startTick.load();
    const int left = std::max(0, kCountdownSeconds - static_cast<int>(elapsed / 1000));
    return m_title + L"(" + std::to_wstring(left) + L"s)";
}

// --- Focus and painting ----------------------------------------------------------------------

int CTimerButton::SetControlFocus(int focus) {
    if (!m_enabled) return 0;
    if (focus == m_focused) return 1;
    m_focused = focus;
    UpdateControl(1, 0);
    return 1;
}

int CTimerButton::DrawControl(HDC& target, CRect) {
    const std::wstring text = ShownText();  // one text for the slots of this rendering
    return SlotCache::Draw(
        *this, target, kStates, m_state,
        {[this](HDC cache, int i, CRect slot) { PaintFrameSlot(cache, i, slot); },
         [this](HDC cache, int i, CRect slot) { PaintFocusSlot(cache, i, slot); },
         [this, &text](HDC cache, int i, CRect slot) { PaintTitleSlot(cache, i, slot, text); }});
}

// The dotted focus rectangle, 6 pixels in from the sides and 2 from top and bottom.
void CTimerButton::PaintFocusSlot(HDC cache, int, CRect slot) {
    if (!m_focused) return;
    Gdiplus::Graphics graphics(cache);
    Gdiplus::Pen pen(Gdiplus::Color(kFocusColor), 1);
    pen.SetDashStyle(Gdiplus::DashStyleDot);
    graphics.DrawRectangle(&pen, slot.left + 6, 2, slot.Width() - 12, slot.Height() - 4);
}

}  // namespace Vela
