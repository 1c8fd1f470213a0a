// MPopupWnd: set-up, lifecycle, the MObject side and the services on behalf of its manager.
// Its messages go through the dispatcher the library's windows share (MNotifyWindow).
#include "vela/MPopupWnd.h"

#include "core/WindowStyle.h"
#include "vela/MControl.h"

namespace Vela {

// Skinned popups are usually rounded: with per-pixel alpha their art's transparent corners
// show what lies beneath instead of black.
MPopupWnd::MPopupWnd() { m_manager.SetLayeredWindow(1); }

MPopupWnd::~MPopupWnd() { DestroyOwnWindow(); }

void MPopupWnd::DestroyOwnWindow() {
    // A window left behind would stay bound to freed memory; its WM_NCDESTROY unbinds it.
    if (IsLive()) ::DestroyWindow(m_hWnd);
}

// --- MObject side ----------------------------------------------------------------------------

long MPopupWnd::OnBaseMessage(unsigned long id, unsigned long message, unsigned long wparam,
                              long lparam) {
    return OnMessage(id, message, wparam, lparam);
}

long MPopupWnd::OnControlUpdate(CRect rect, int mark, MControl* control) {
    return m_manager.OnControlUpdate(rect, mark, control);
}

long MPopupWnd::OnMessage(unsigned long, unsigned long, unsigned long, long) { return 0; }

MObject* MPopupWnd::GetParent() { return m_parentObject; }
void MPopupWnd::SetParent(MObject* parent) { m_parentObject = parent; }

int MPopupWnd::SendMessageToParent(unsigned message, unsigned wparam, long lparam) {
    if (m_parentObject == nullptr) return 0;
    if (auto* control = dynamic_cast<MControl*>(m_parentObject)) {
        return static_cast<int>(control->OnMessage(0, message, wparam, lparam));
    }
    return static_cast<int>(m_parentObject->OnBaseMessage(0, message, wparam, lparam));
}

// --- MWindow side ----------------------------------------------------------------------------

long MPopupWnd::OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    return Dispatch(&m_manager, message, wparam, lparam);
}

int MPopupWnd::OnInitDialog() {
    m_manager.Init(m_hWnd, this);
    m_manager.EnableWndDrag(0);  // a popup stays where it was put
    if (IsLive()) GetClientRect(&m_clientRect);
    InitUI(m_clientRect);
    return 1;
}

void MPopupWnd::OnDestroyMessage(HWND hwnd) {
    m_manager.OnDestroyMessage(hwnd);  // its DestroyData, when hwnd is its window
    PostNcDestroy();
}

void MPopupWnd::InitUI(CRect) {}
void MPopupWnd::UISize(CRect) {}

// --- Notification handlers -------------------------------------------------------------------

int MPopupWnd::OnCreate(CREATESTRUCTW*) {
    if (IsSet()) WindowStyle::MakeBorderless(m_hWnd, true);
    return 1;
}

int MPopupWnd::OnSize(UINT, int, int) {
    GetClientRect(&m_clientRect);
    UISize(m_clientRect);
    return 0;
}

int MPopupWnd::OnNcActivate(BOOL active) {
    if (!active) PostMessageW(WM_CLOSE, 0, 0);  // a click elsewhere ends the popup
    return 1;
}

int MPopupWnd::OnWindowPosChanged(WINDOWPOS* pos) {
    // The frame measurement below sends WM_WINDOWPOSCHANGED again; answering that one the
    // same way would never end.
    if (pos == nullptr || m_positionDepth > 0 || !IsLive()) return 1;
    ++m_positionDepth;
    const WINDOWPOS position = *pos;  // the record may not outlive the next messages
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageW(m_hWnd, WM_MOVE, 0, MAKELPARAM(position.x, position.y));
    ::SendMessageW(m_hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(position.cx, position.cy));
    OnSize(0, position.cx, position.cy);
    --m_positionDepth;
    return 1;
}

// --- Controls and appearance -----------------------------------------------------------------

MControl* MPopupWnd::CreateArea(const wchar_t* className, unsigned id, CRect rect,
                                const wchar_t* text, int a, int b) {
    return m_manager.CreateControl(0, this, className, id, rect, text, a, b);
}

MControl* MPopupWnd::CreateControl(const wchar_t* className, unsigned id, CRect rect,
                                   const wchar_t* text, int a, int b) {
    return m_manager.CreateControl(1, this, className, id, rect, text, a, b);
}

MControl* MPopupWnd::GetControl(unsigned id) { return m_manager.GetControl(id); }

int MPopupWnd::LoadBKImage(const wchar_t* fileName) { return m_manager.LoadBKImage(fileName); }
int MPopupWnd::LoadBKImage(UINT id, const wchar_t* type) {
    return m_manager.LoadBKImage(id, type);
}
void MPopupWnd::SetBackMode(enumBackMode mode, int value) { m_manager.SetBackMode(mode, value); }
void MPopupWnd::SetScrollResID(UINT vertical, UINT horizontal) {
    m_manager.SetScrollResID(vertical, horizontal);
}
void MPopupWnd::SetLayeredWindow(int layered) { m_manager.SetLayeredWindow(layered); }

void MPopupWnd::SetupBackTranslucent() {
    if (IsSet()) WindowStyle::ApplyBackTranslucent(m_hWnd, m_windowAlpha, m_colorKey);
}

void MPopupWnd::SetupRegion(int radius) {
    if (IsSet()) WindowStyle::ApplyRoundRegion(m_hWnd, radius);
}

}  // namespace Vela
