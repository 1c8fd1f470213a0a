// PaintManager: input, the keys. Keyboard routing, the focus control, Tab cycling, the
// pre-translation of messages and the caret.
#include "vela/PaintManager.h"

#include <commctrl.h>

#include "core/Keys.h"
#include "core/PaintManagerParts.h"
#include "vela/MControl.h"
#include "vela/MControlFont.h"
#include "vela/MRender.h"

namespace Vela {
namespace {

// A control can take the focus by Tab only when it exists, is visible, is enabled and is a tab
// stop, so a null entry in the list is skipped.
bool Focusable(MControl* control) {
    return control != nullptr && control->IsVisible() && control->IsEnabled() &&
           control->IsTabStop();
}

// The successor of the focus in list order (begin..end), wrapping round to the first
// focusable control. While there is no hover control, the controls visited on the way round
// become it.
template <class It>
MControl* NextFocusable(It begin, It end, MControl* focus, MControl*& hover) {
    bool passed = false;
    for (It it = begin; it != end; ++it) {
        if (passed && Focusable(*it)) return *it;
        if (*it == focus) passed = true;
    }
    // This second pass wraps round. With [A, B(focus), C] and C not focusable, the first pass
    // finds nothing and this pass returns A. If the focus is not in the list, passed stays false
    // and the result is nullptr; if the focus is null, the result is the first focusable control.
    // The focus itself comes back when it is the only focusable control.
    for (It it = begin; it != end; ++it) {
        // Only an empty hover is overwritten, so m_hover ends as the first non-null control in
        // traversal order.
        if (hover == nullptr) hover = *it;
        if (Focusable(*it) && (passed || focus == nullptr)) return *it;
    }
    return nullptr;
}

}  // namespace

// The hover control, not the focus, sees the key first; if it declines, the controls get it in
// list order until one returns nonzero. The result is 1 whether or not any control took the key.
int PaintManager::OnKeyDown(UINT key, UINT) {
    // The modifier values are the virtual-key codes of Shift, Ctrl and Alt, or-ed together.
    unsigned modifiers = 0;
    if (KeyDownInMessage(VK_SHIFT)) modifiers |= VK_SHIFT;
    if (KeyDownInMessage(VK_CONTROL)) modifiers |= VK_CONTROL;
    if (KeyDownInMessage(VK_MENU)) modifiers |= VK_MENU;
    if (m_hover != nullptr && m_hover->OnKeyDown(key, 1, modifiers)) return 1;
    ControlListScope lock(*m_controlLock);
    for (MControl* control : m_controls) {
        if (control != nullptr && control->OnKeyDown(key, 1, modifiers)) break;
    }
    return 1;
}

// Key releases reach no control, and 0 reports them as unhandled.
int PaintManager::OnKeyUp(UINT, UINT) { return 0; }

// The old focus loses focus before the new one gains it, and setting the current control again
// sends no notification.
void PaintManager::SetFocusControl(MControl* control) {
    if (control == m_focus) return;
    if (m_focus != nullptr) m_focus->SetControlFocus(0);
    if (control != nullptr) control->SetControlFocus(1);
    m_focus = control;
}

MControl* PaintManager::GetNextFocusableControl() {
    ControlListScope lock(*m_controlLock);
    return NextFocusable(m_controls.begin(), m_controls.end(), m_focus, m_hover);
}

// Reverse iterators make the same search walk the list backwards, which is how Shift+Tab works.
MControl* PaintManager::GetPrevFocusableControl() {
    ControlListScope lock(*m_controlLock);
    return NextFocusable(m_controls.rbegin(), m_controls.rend(), m_focus, m_hover);
}

int PaintManager::PreTranslateMessage(MSG* msg) {
    if (msg == nullptr) return 0;
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (msg->wParam == VK_TAB && !KeyDownInMessage(VK_CONTROL) &&
            !KeyDownInMessage(VK_MENU)) {
            MControl* next = KeyDownInMessage(VK_SHIFT) ? GetPrevFocusableControl()
                                                        : GetNextFocusableControl();
            // When no other control can take the focus, 0 lets the Tab go on to normal dispatch.
            if (next != nullptr && next != m_focus) {
                SetFocusControl(next);
                return 1;
            }
        }
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL:
        // The tooltip shows and hides from the pointer's own messages; they go on as well.
        if (m_tooltip != nullptr) {
            ::SendMessageW(m_tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
        }
        return 0;
    default:
        return 0;
    }
}

// --- Caret -------------------------------------------------------------------------------------

void PaintManager::InvalidateCaret() { InvalidateRect(m_caretRect, FALSE); }

// The caret rectangle keeps its left and top and takes the new size, even when there is no window
// to create a system caret in.
int PaintManager::CreateCaret(HBITMAP bitmap, int width, int height) {
    if (m_hwnd != nullptr) ::CreateCaret(m_hwnd, bitmap, width, height);
    m_caretRect.right = m_caretRect.left + width;
    m_caretRect.bottom = m_caretRect.top + height;
    return 1;
}

int PaintManager::ShowCaret(int show) {
    if (show == m_caretShown) return 1;
    if (show) {
        if (m_hwnd != nullptr) ::SetTimer(m_hwnd, kCaretTimer, ::GetCaretBlinkTime(), nullptr);
        // A caret that is shown appears at once instead of after the first blink.
        if (!m_caretPhase) {
            InvalidateCaret();
            m_caretPhase = 1;
        }
    } else {
        if (m_hwnd != nullptr) ::KillTimer(m_hwnd, kCaretTimer);
        if (m_caretPhase) InvalidateCaret();
        m_caretPhase = 0;
    }
    m_caretShown = show;
    return 1;
}

// Both the old and the new position are repainted. For example, (10,20,12,36) moved to (50,20) is
// offset by 40,0 to (50,20,52,36). If the system call fails, the owner and the rectangle stay
// unchanged.
int PaintManager::SetCaretPos(MControl* edit, int x, int y) {
    if (!::SetCaretPos(x, y)) return 0;
    m_caretOwner = edit;
    InvalidateCaret();
    m_caretRect.Offset(x - m_caretRect.left, y - m_caretRect.top);
    InvalidateCaret();
    return 1;
}

MControl* PaintManager::GetCurrentCaretObject() { return m_caretOwner; }

// DrawCaret paints only in phase 1, so toggling the phase on each tick makes the caret blink at
// the timer's period.
void PaintManager::OnCaretTimer() {
    InvalidateCaret();
    m_caretPhase = !m_caretPhase;
}

// Only the part of the caret inside clip is filled. The colour is the owner's text colour if the
// owner is an MControlFont, otherwise black, and its alpha is always 254.
void PaintManager::DrawCaret(HDC& dc, CRect clip) {
    if (m_caretOwner == nullptr || !m_caretOwner->IsFocused() || ::GetFocus() != m_hwnd ||
        m_hwnd == nullptr) {
        if (m_hwnd != nullptr) ::KillTimer(m_hwnd, kCaretTimer);
        if (m_caretPhase) InvalidateCaret();
        m_caretPhase = 0;
        return;
    }
    RECT visible;
    if (!m_caretPhase || !m_caretShown || !::IntersectRect(&visible, &m_caretRect, &clip)) return;
    Gdiplus::Color color(0xFF000000);
    if (auto* text = dynamic_cast<MControlFont*>(m_caretOwner)) color = text->GetTextColor();
    MRender::DrawColor(dc, visible,
                       Gdiplus::Color::MakeARGB(254, color.GetR(), color.GetG(), color.GetB()));
}

}  // namespace Vela
