// TrayIcon: the program's icon in the notification area (icon id 109), reporting mouse
// events to its window as WM_TRAY_NOTIFY. Its tip tells the shown temperature ("Halvex -
// CPU 52 °C"); its picture is the skin's icon or, with the tray digits on, a drawn one
// (DigitsIcon). Installing again is safe however often it happens, and so is removing
// twice; an install gives the shell the current picture and tip.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "base/UniqueHandle.h"
#include "shell/Version.h"
#include "ui/TrayMenu.h"

namespace Corvane {

inline constexpr UINT WM_TRAY_NOTIFY = WM_USER + 666;  // 1690
inline constexpr UINT kTrayIconId = 109;

// An icon loaded from a file, destroyed with DestroyIcon.
struct IconTraits {
    using Handle = HICON;
    static Handle None() { return nullptr; }
    static bool IsValid(Handle icon) { return icon != nullptr; }
    static void Close(Handle icon) { ::DestroyIcon(icon); }
};
using UniqueIcon = Base::Unique<IconTraits>;

class TrayIcon {
public:
    TrayIcon();

    // Loads the icon file and gives the icon of window to the shell: whatever the shell
    // holds of it is deleted first (NIM_DELETE), then it is added (NIM_ADD). So an
    // install repeated at any time (the re-add, a "TaskbarCreated" that any process may
    // send while the shell did not restart at all) leaves exactly one icon, and the icon
    // handle it replaces is destroyed once the shell has the new one. A missing file
    // still adds an icon record (with no icon); Remove deletes that one too, so no blank
    // entry stays behind in the notification area.
    void Install(HWND window, const std::wstring& iconFile);
    // Deletes the icon (whatever the last add answered) and destroys its handle.
    void Remove();
    // The shell took the last add, and nothing removed the icon since.
    bool Installed() const { return m_installed; }

    // The tip (cut to the shell's 127 characters). The shell is told (NIM_MODIFY) only
    // when the text differs from the one it has; true when it was told.
    bool SetTip(const std::wstring& tip);
    const wchar_t* Tip() const { return m_record.szTip; }
    // The picture: a drawn icon (owned from now on) instead of the skin's, or, given
    // none, the skin's icon again. The shell gets it at once (NIM_MODIFY) while the icon
    // is installed; the picture it replaces is destroyed after the shell has the new one.
    void SetDrawnIcon(UniqueIcon icon);
    bool ShowsDrawnIcon() const { return m_drawn.valid(); }
    // Both at once: the tip, and the picture when one is given (as SetDrawnIcon takes it),
    // in one NIM_MODIFY that carries only what changed. True when the shell was told.
    bool Change(const std::wstring& tip, UniqueIcon* picture);

    // The tray menu (TrayMenu) at the cursor, owned by window; the choice arrives there
    // as WM_COMMAND. Posts WM_NULL to window after the menu has closed.
    static void ShowMenu(HWND window, const TrayMenuState& state);

    // "TaskbarCreated": the shell broadcasts it when it (re)starts; it has forgotten
    // every icon then, so the icon is added again.
    static UINT TaskbarCreatedMessage();
    // Lets that broadcast of the unelevated shell reach window.
    static void AcceptTaskbarCreated(HWND window);

private:
    NOTIFYICONDATAW m_record;  // hWnd set from an install to the removal: the shell may hold it
    UniqueIcon m_icon;         // owned; the skin's picture, loaded by the last install
    UniqueIcon m_drawn;        // owned; the drawn picture shown instead, or none
    bool m_installed = false;
};

}  // namespace Corvane
