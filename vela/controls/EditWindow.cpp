#include "controls/EditWindow.h"

namespace Vela {
namespace {

// The host's paint manager sends a child window's messages back to it with this added.
const UINT kReflected = 0x2000;

}  // namespace

EditWindow::EditWindow(EditWindowOwner* owner, bool layered)
    : m_owner(owner), m_layered(layered) {}

EditWindow::~EditWindow() = default;

const wchar_t* EditWindow::GetWindowClassName() const { return L"FSEditWindow"; }
const wchar_t* EditWindow::GetSuperClassName() const { return L"Edit"; }

EditWindow* EditWindow::Open(EditWindowOwner* owner, HWND host, bool layered, CRect rect,
                             DWORD editStyle, const EditSettings& settings) {
    auto* window = new EditWindow(owner, layered);
    // Registering the class again (a second edit, another control's editor) finds it there
    // and keeps it: MWindow::RegisterSuperClass takes an existing class as registered.
    const DWORD style = (layered ? WS_POPUP | WS_VISIBLE : WS_CHILD) | editStyle;
    if (window->Create(host, L"", style, 0, rect) == nullptr) {
        // A window that never came to be sends no final destroy: nothing deletes it but us.
        if (!window->m_created) delete window;
        return nullptr;
    }
    window->m_created = true;
    window->SendMessageW(EM_SETMODIFY, 0, 0);
    window->SendMessageW(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    window->Apply(settings);
    window->ShowWindow(SW_SHOWNOACTIVATE);
    window->SetFocus();
    window->SendMessageW(EM_SETSEL, 0, -1);
    return window;
}

void EditWindow::Close() {
    m_owner = nullptr;
    if (GetSafeHwnd() != nullptr) {
        DestroyWindow();  // the final destroy deletes this object
    } else {
        delete this;
    }
}

void EditWindow::SetOwner(EditWindowOwner* owner) { m_owner = owner; }

void EditWindow::Apply(const EditSettings& s) {
    // The new font first: the caller deletes the old one only after the edit let go of it.
    SendMessageW(WM_SETFONT, reinterpret_cast<WPARAM>(s.font), TRUE);
    SendMessageW(EM_LIMITTEXT, static_cast<WPARAM>(s.limit), 0);
    SendMessageW(EM_SETPASSWORDCHAR, s.passwordChar, 0);
    SendMessageW(EM_SETREADONLY, s.readOnly ? TRUE : FALSE, 0);
    // ES_NUMBER is one of the styles an edit takes after its creation (ES_PASSWORD is not:
    // the password character above stands for it).
    if (s.numbersOnly) {
        ModifyStyle(0, ES_NUMBER, 0);
    } else {
        ModifyStyle(ES_NUMBER, 0, 0);
    }
    EnableWindow(s.enabled);
}

std::wstring EditWindow::Text() const {
    std::wstring text;
    GetWindowTextW(text);
    return text;
}

void EditWindow::ShowWithText(const std::wstring& text) {
    SetWindowTextW(text.c_str());
    ShowWindow(SW_SHOW);
    const int length = GetWindowTextLengthW();
    SendMessageW(EM_SETSEL, static_cast<WPARAM>(length), -1);
    SetFocus();
}

bool EditWindow::HasFocus() const {
    return GetSafeHwnd() != nullptr && IsWindowVisible() && ::GetFocus() == GetSafeHwnd();
}

long EditWindow::OnColor(HDC dc) {
    if (m_owner == nullptr) return 0;
    const COLORREF back = m_owner->EditBackColor();
    if (back == 0xFFFFFFFF) return 0;
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, m_owner->EditTextColor());
    if (!m_brush) m_brush.reset(::CreateSolidBrush(back));
    return static_cast<long>(reinterpret_cast<LONG_PTR>(m_brush.get()));
}

long EditWindow::OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    // An owner's handler may destroy the window (a parent deletes the control on its
    // notification): this object then goes when the outermost message is done with it.
    ++m_depth;
    const long result = Handle(message, wparam, lparam);
    if (--m_depth == 0 && m_gone) delete this;
    return result;
}

long EditWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_KILLFOCUS:
        if (m_owner != nullptr) m_owner->OnEditEnded();
        break;
    case WM_KEYDOWN:
        if (wparam == VK_RETURN && m_owner != nullptr) m_owner->OnEditEnded();
        break;
    case WM_CHAR:
        if (m_owner != nullptr && !m_owner->AcceptsCharacters()) return 1;  // dropped
        break;
    case WM_COMMAND + kReflected:
        if (HIWORD(wparam) == EN_CHANGE) {
            if (m_owner != nullptr) m_owner->OnEditChanged();
        } else if (HIWORD(wparam) == EN_UPDATE) {
            // Repainted whole: the background is the owner's brush under transparent text.
            InvalidateRect(nullptr, FALSE);
        }
        return 0;
    case WM_CTLCOLOREDIT + kReflected:
    case WM_CTLCOLORSTATIC + kReflected:
        return OnColor(reinterpret_cast<HDC>(wparam));
    case WM_PRINT:
        if (m_layered) return 0;
        break;
    default:
        break;
    }
    if (m_gone) return 0;  // destroyed by the owner's handler: nothing left to pass on to
    return MWindow::OnWindowMessage(message, wparam, lparam);
}

void EditWindow::OnDestroyMessage(HWND) {
    // A window whose creation failed is deleted by Open.
    if (!m_created) return;
    if (m_owner != nullptr) m_owner->OnEditWindowGone();
    m_gone = true;
    if (m_depth == 0) delete this;  // the brush with it
}

}  // namespace Vela
