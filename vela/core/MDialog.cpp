// MDialog: construction and lifecycle, its messages (the dispatcher of MNotifyWindow with
// its paint manager), the MObject side, result codes, and the services it offers on behalf
// of its paint manager.
#include "vela/MDialog.h"

#include "core/WindowStyle.h"
#include "vela/MControl.h"

namespace Vela {

// The paint manager member is not tied to any window here: OnInitDialog binds it to m_hWnd and
// this dialog, and InitUI runs only after that.
MDialog::MDialog() = default;

// The manager goes with the object (its tooltip and bubble windows included); the native
// window is gone by now, destroyed by the owner.
MDialog::~MDialog() = default;

// --- MObject side ----------------------------------------------------------------------------

const wchar_t* MDialog::GetClassNameW() const { return L"MDialog"; }

// Passes the four values through unchanged to OnMessage; with the base OnMessage below, every such
// message yields 0.
long MDialog::OnBaseMessage(unsigned long id, unsigned long message, unsigned long wparam,
                            long lparam) {
    return OnMessage(id, message, wparam, lparam);
}

// A control's redraw request goes straight to the paint manager, which does the rendering; rect,
// mark and control pass through untouched and the manager's result is returned as is.
long MDialog::OnControlUpdate(CRect rect, int mark, MControl* control) {
    return m_manager.OnControlUpdate(rect, mark, control);
}

long MDialog::OnMessage(unsigned long, unsigned long, unsigned long, long) { return 0; }

// --- Messages --------------------------------------------------------------------------------

long MDialog::OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    // Runs the shared dispatcher with this dialog's manager: the notification handler runs first,
    // then the manager can claim the message with a nonzero result before the default procedure
    // sees it.
    return Dispatch(&m_manager, message, wparam, lparam);
}

int MDialog::PreTranslateMessage(MSG* msg) {
    // The manager's bool becomes the 1 or 0 that the message loop expects when it asks whether the
    // message was consumed before translation.
    return m_manager.PreTranslateMessage(msg) ? 1 : 0;
}

int MDialog::OnSize(UINT type, int, int) {
    // Translucency is applied again on every size change except a minimize.
    if (type != SIZE_MINIMIZED) SetupBackTranslucent();
    GetClientRect(&m_clientRect);
    // UISize runs only when both sides exceed 1 pixel, so a client of 800 x 1 or 0 x 0 lays
    // nothing out, while m_clientRect is still updated.
    if (m_clientRect.Width() > 1 && m_clientRect.Height() > 1) UISize(m_clientRect);
    // Invalidates the whole client without erasing; the dispatcher answers WM_ERASEBKGND with 1 in
    // any case.
    InvalidateRect(&m_clientRect, 0);
    return 0;
}

// --- Lifecycle -------------------------------------------------------------------------------

int MDialog::OnInitDialog() {
    // Init must come before InitUI, because controls that InitUI creates through CreateArea or
    // CreateControl are made by this manager.
    m_manager.Init(m_hWnd, this);
    // m_clientRect is refreshed only for a live window; otherwise InitUI gets whatever
    // m_clientRect already held.
    if (IsLive()) GetClientRect(&m_clientRect);
    InitUI(m_clientRect);
    return 1;
}

void MDialog::OnDestroyMessage(HWND hwnd) {
    // The manager clears up first, so PostNcDestroy (which does nothing in the base) runs after
    // the manager has handled the destroy.
    m_manager.OnDestroyMessage(hwnd);  // its DestroyData, when hwnd is its window
    PostNcDestroy();
}

// Hooks for a derived dialog: InitUI once after the manager is bound, UISize on each resize above
// 1 x 1. Both do nothing here.
void MDialog::InitUI(CRect) {}
void MDialog::UISize(CRect) {}

void MDialog::OnMinimize() {
    // Neither does anything before the window exists.
    if (IsSet()) ::ShowWindow(m_hWnd, SW_MINIMIZE);
}

void MDialog::OnMaximize() {
    // Toggles: a zoomed window is restored, any other window is maximized.
    if (IsSet()) ::ShowWindow(m_hWnd, ::IsZoomed(m_hWnd) ? SW_RESTORE : SW_MAXIMIZE);
}

// Anchor for a bubble at the control's bottom edge, in screen coordinates. x is the left edge, the
// centre for type 1, or the right edge for type 2. For example, a rect of (10,20)-(110,50) with
// type 1 gives client point (60,50) before conversion. A null control gives (0,0), which
// SetAirBladderMsg refuses.
CPoint MDialog::GetAirBladderPoint(MControl* control, int type) {
    if (control == nullptr) return CPoint(0, 0);
    const CRect r = control->GetRect();
    POINT point = {r.left, r.bottom};
    if (type == 1) point.x = r.left + r.Width() / 2;
    if (type == 2) point.x = r.right;
    ClientToScreen(&point);
    return CPoint(point.x, point.y);
}

// --- Result codes ----------------------------------------------------------------------------

void MDialog::PostResult(UINT code) {
    // The code travels as the wparam of kCloseRequest; the dispatcher hands it to
    // OnUserCloseWindow, which posts WM_CLOSE with the same code. Because it is posted, the
    // current handler finishes first.
    if (IsSet()) PostMessageW(kCloseRequest, code, 0);
}

void MDialog::DoOK() { PostResult(ResultOK); }
void MDialog::DoCancel() { PostResult(ResultCancel); }
// Closing reports the same code as Cancel.
void MDialog::DoClose() { PostResult(ResultCancel); }
void MDialog::DoYes() { PostResult(ResultYes); }
void MDialog::DoNo() { PostResult(ResultNo); }

// --- Controls --------------------------------------------------------------------------------

MControl* MDialog::CreateArea(const wchar_t* className, unsigned id, CRect rect,
                              const wchar_t* text, int a, int b) {
    // Differs from CreateControl only in the first argument given to the manager (0 here, 1
    // there); the dialog is always the parent.
    return m_manager.CreateControl(0, this, className, id, rect, text, a, b);
}

MControl* MDialog::CreateControl(const wchar_t* className, unsigned id, CRect rect,
                                 const wchar_t* text, int a, int b) {
    return m_manager.CreateControl(1, this, className, id, rect, text, a, b);
}

MControl* MDialog::GetControl(unsigned id) { return m_manager.GetControl(id); }
// Returns the manager's own list by reference, so a change to it changes the manager's controls.
std::vector<MControl*>& MDialog::GetControls() { return m_manager.GetControls(); }
void MDialog::SetFocusControl(MControl* control) { m_manager.SetFocusControl(control); }

// --- Appearance ------------------------------------------------------------------------------

int MDialog::LoadBKImage(const wchar_t* fileName) { return m_manager.LoadBKImage(fileName); }
// The appearance settings live in the manager; the dialog only forwards them.
int MDialog::LoadBKImage(UINT id, const wchar_t* type) { return m_manager.LoadBKImage(id, type); }
void MDialog::SetBackMode(enumBackMode mode, int value) { m_manager.SetBackMode(mode, value); }
void MDialog::SetScrollResID(UINT vertical, UINT horizontal) {
    m_manager.SetScrollResID(vertical, horizontal);
}
void MDialog::SetLayeredWindow(int layered) { m_manager.SetLayeredWindow(layered); }
void MDialog::EnableWndDrag(int drag) { m_manager.EnableWndDrag(drag); }
void MDialog::EnableDrawInfo(int draw) { m_manager.EnableDrawInfo(draw); }

void MDialog::SetupBackTranslucent() {
    // Applies the dialog's m_windowAlpha and m_colorKey to the window; this is called from OnSize
    // and does nothing before the window exists.
    if (IsSet()) WindowStyle::ApplyBackTranslucent(m_hWnd, m_windowAlpha, m_colorKey);
}

void MDialog::SetupRegion(int) {}

// --- Shadow ----------------------------------------------------------------------------------

void MDialog::CreateShadow(int show, int flag) { m_manager.CreateShadow(show, flag); }
// The shadow setters return the manager's result unchanged.
int MDialog::SetSize(int size) { return m_manager.SetSize(size); }
int MDialog::SetSharpness(unsigned value) { return m_manager.SetSharpness(value); }
int MDialog::SetDarkness(unsigned value) { return m_manager.SetDarkness(value); }
int MDialog::SetPosition(int x, int y) { return m_manager.SetPosition(x, y); }
int MDialog::SetShadowColor(COLORREF color) { return m_manager.SetShadowColor(color); }
int MDialog::SetShadowImage(const wchar_t* fileName, CRect corners) {
    return m_manager.SetShadowImage(fileName, corners);
}
int MDialog::SetShadowImage(UINT id, CRect corners) {
    return m_manager.SetShadowImage(id, corners);
}
void MDialog::SetShadowShow(int show) { m_manager.SetShadowShow(show); }

// --- Message panel, tooltip, bubble, multimedia timer ----------------------------------------

void MDialog::SetMessage(const std::wstring& text, CRect rect, MsgLevel level) {
    // An empty rect picks a default: 200 px wide, centred, from 60 to 2 px above the client
    // bottom, then moved down by m_messageOffset. For example, a 600-wide client with bottom 400
    // gives (200,340)-(400,398) before the offset.
    if (rect.IsEmpty()) {
        const LONG left = m_clientRect.Width() / 2 - 100;
        rect = CRect(left, m_clientRect.bottom - 60, left + 200, m_clientRect.bottom - 2);
        rect.Offset(0, m_messageOffset);
    }
    m_manager.SetMessage(text, rect, level);
}

void MDialog::SetProgress(int percent, const std::wstring& text, CRect rect) {
    m_manager.SetProgress(percent, text, rect);
}

void MDialog::SetTooltip(const std::wstring& text, CRect rect) {
    m_manager.SetTooltip(text, rect);
}
void MDialog::ClearTooltip() { m_manager.ClearTooltip(); }
// Only stored here; nothing in this file reads it back except GetTooltipCtrlID.
void MDialog::SetTooltipCtrlID(int id) { m_tooltipCtrlId = id; }
int MDialog::GetTooltipCtrlID() { return m_tooltipCtrlId; }

int MDialog::SetAirBladderMsg(const std::wstring& text, CPoint point, int type) {
    // A point with either coordinate 0 counts as no point: nothing is shown and the result is 0.
    // So an anchor exactly at screen x = 0 or y = 0 is refused too.
    if (point.x == 0 || point.y == 0) return 0;
    // The bubble's text is set first, then it is shown; the 1 is returned without checking either
    // call.
    m_manager.SetAirBladderMsg(text, point, type, 3);
    m_manager.ShowAirBladder(1, 0);
    return 1;
}

// The ids of the multimedia timers come from the manager and go back to it.
unsigned MDialog::SetMTimer(UINT elapse) { return m_manager.SetMTimer(elapse); }
void MDialog::KillMTimer(unsigned id) { m_manager.KillMTimer(id); }

}  // namespace Vela
