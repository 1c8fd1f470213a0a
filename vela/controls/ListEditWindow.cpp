/*
 * Wraps the native edit window of a list's in-place edit. CreateOver creates and configures the
 * window. OnWindowMessage turns Enter and the reflected EN_CHANGE into calls on the MListBox
 * owner, and answers the reflected colour messages with a brush kept across paints.
 * OnDestroyMessage tells the owner and deletes the wrapper, so no pointer to it may be used after
 * the window is destroyed.
 */
#include "controls/ListEditWindow.h"

#include "vela/ControlHost.h"
#include "vela/MListBox.h"

namespace Vela {
namespace {

// The paint manager reflects a child window's command and colour messages back to it with
// this added.
const UINT kReflected = 0x2000;

}  // namespace

ListEditWindow::ListEditWindow(MListBox* owner, COLORREF background, COLORREF text)
    : m_owner(owner), m_background(background), m_text(text) {}

ListEditWindow::~ListEditWindow() = default;

const wchar_t* ListEditWindow::GetWindowClassName() const { return L"FSEditWindow"; }
const wchar_t* ListEditWindow::GetSuperClassName() const { return L"Edit"; }

void ListEditWindow::SetOwner(MListBox* owner) { m_owner = owner; }

void ListEditWindow::SetColors(COLORREF background, COLORREF text) {
    // Only the brush carries the background colour; the text colour is set on the DC at every
    // colour message, so it needs no reset.
    if (background != m_background) m_brush.reset();  // made again in the new colour
    m_background = background;
    m_text = text;
}

std::wstring ListEditWindow::GetText() const {
    std::wstring text;
    GetWindowTextW(text);
    return text;
}

HWND ListEditWindow::CreateOver(HWND host, CRect rect, DWORD style, HFONT font,
                                const std::wstring& text, int enabled) {
    // The font is deleted on failure too, so the caller gives the font up whichever way this ends.
    if (Create(host, L"", style, 0, rect) == nullptr) {
        ::DeleteObject(font);
        return nullptr;
    }
    // From here the font is held by m_font for as long as the wrapper lives.
    m_font.reset(font);
    SendMessageW(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    SendMessageW(EM_LIMITTEXT, static_cast<WPARAM>(m_limit), 0);
    ::SetWindowTextW(m_hWnd, text.c_str());
    SendMessageW(EM_SETMODIFY, 0, 0);
    SendMessageW(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    EnableWindow(enabled);
    // Read-only is cleared on each creation, whatever style was passed.
    SendMessageW(EM_SETREADONLY, 0, 0);
    ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    SetFocus();
    SendMessageW(EM_SETSEL, 0, -1);
    m_created = 1;
    return m_hWnd;
}

long ListEditWindow::OnColor(HDC dc) {
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, m_text);
    // The brush is made once and reused until SetColors changes the background.
    if (!m_brush) m_brush.reset(::CreateSolidBrush(m_background));
    return static_cast<long>(reinterpret_cast<LONG_PTR>(m_brush.get()));
}

long ListEditWindow::OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_KEYDOWN:
        if (wparam == VK_RETURN && m_owner != nullptr) {
            // Returning 0 keeps Enter from reaching the system edit.
            m_owner->SetControlFocus(0);  // ends the edit, storing a changed text
            return 0;
        }
        break;
    case kReflected + WM_COMMAND:
        if (HIWORD(wparam) == EN_CHANGE && m_owner != nullptr) {
            m_owner->OnEditTextChange(GetText());
        } else if (HIWORD(wparam) == EN_UPDATE && IsLive()) {
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        }
        return 0;
    case kReflected + WM_CTLCOLOREDIT:
    case kReflected + WM_CTLCOLORSTATIC:
        return OnColor(reinterpret_cast<HDC>(wparam));
    case WM_PRINT:
        // For a layered host the default edit printing is skipped.
        if (m_owner != nullptr && m_owner->GetHost() != nullptr &&
            m_owner->GetHost()->IsLayered()) {
            return 0;
        }
        break;
    default:
        break;
    }
    return MWindow::OnWindowMessage(message, wparam, lparam);
}

void ListEditWindow::OnDestroyMessage(HWND) {
    // The owner is told first, so it can drop its pointer before the wrapper is deleted.
    if (m_owner != nullptr) m_owner->EditWindowGone();
    delete this;  // the last use of the wrapper: the window no longer reaches it
}

}  // namespace Vela
