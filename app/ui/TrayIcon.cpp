#include "ui/TrayIcon.h"

#include <utility>

#include "shell/Product.h"

namespace Corvane {

TrayIcon::TrayIcon() : m_record() {
    m_record.cbSize = sizeof(m_record);
    ::lstrcpynW(m_record.szTip, kProductName, ARRAYSIZE(m_record.szTip));
}

void TrayIcon::Install(HWND window, const std::wstring& iconFile) {
    UniqueIcon icon(static_cast<HICON>(::LoadImageW(nullptr, iconFile.c_str(), IMAGE_ICON, 0, 0,
                                                    LR_LOADFROMFILE | LR_DEFAULTSIZE)));
    // An add of an icon the shell holds already fails: delete first, whether or not the
    // shell still holds it (a shell that restarted does not; its answer does not matter).
    if (m_record.hWnd != nullptr) ::Shell_NotifyIconW(NIM_DELETE, &m_record);
    m_record.hWnd = window;
    m_record.uID = kTrayIconId;
    m_record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_record.uCallbackMessage = WM_TRAY_NOTIFY;
    m_record.hIcon = m_drawn ? m_drawn.get() : icon.get();
    m_installed = ::Shell_NotifyIconW(NIM_ADD, &m_record) != FALSE;
    // The shell has its own copy of the picture now: the one it was given before goes.
    m_icon = std::move(icon);
}

bool TrayIcon::SetTip(const std::wstring& tip) { return Change(tip, nullptr); }

void TrayIcon::SetDrawnIcon(UniqueIcon icon) { Change(m_record.szTip, &icon); }

bool TrayIcon::Change(const std::wstring& tip, UniqueIcon* picture) {
    UINT changed = 0;
    wchar_t text[ARRAYSIZE(m_record.szTip)];
    ::lstrcpynW(text, tip.c_str(), ARRAYSIZE(text));
    if (::lstrcmpW(text, m_record.szTip) != 0) {
        ::lstrcpynW(m_record.szTip, text, ARRAYSIZE(m_record.szTip));
        changed |= NIF_TIP;
    }
    UniqueIcon replaced;
    if (picture != nullptr) {
        replaced = std::move(m_drawn);
        m_drawn = std::move(*picture);
        m_record.hIcon = m_drawn ? m_drawn.get() : m_icon.get();
        changed |= NIF_ICON;
    }
    if (changed == 0 || m_record.hWnd == nullptr) return false;  // the next install takes it
    m_record.uFlags = changed;
    ::Shell_NotifyIconW(NIM_MODIFY, &m_record);
    m_record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    // replaced goes on return, after the shell has taken the new picture.
    return true;
}

UINT TrayIcon::TaskbarCreatedMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

void TrayIcon::AcceptTaskbarCreated(HWND window) {
    // The shell runs unelevated and this program elevated: without this, the system
    // drops the shell's broadcast on its way up.
    ::ChangeWindowMessageFilterEx(window, TaskbarCreatedMessage(), MSGFLT_ALLOW, nullptr);
}

void TrayIcon::Remove() {
    // Also after a failed add: the shell may have taken the icon all the same (an add
    // that timed out on a busy shell), and a delete of an icon it lacks does no harm.
    if (m_record.hWnd == nullptr) return;
    m_record.hIcon = nullptr;
    ::Shell_NotifyIconW(NIM_DELETE, &m_record);
    m_record.hWnd = nullptr;  // first removal done: a second one does nothing
    m_installed = false;
    m_icon.reset();
}

void TrayIcon::ShowMenu(HWND window, const TrayMenuState& state) {
    HMENU menu = CreateTrayMenu(state);
    if (menu == nullptr) return;
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    ::SetForegroundWindow(window);
    ::TrackPopupMenu(menu, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, window, nullptr);
    // Without a message after the menu, the next time it opens it does not close when
    // the user clicks elsewhere (the window was made foreground only for the menu).
    ::PostMessageW(window, WM_NULL, 0, 0);
    ::DestroyMenu(menu);
}

}  // namespace Corvane
