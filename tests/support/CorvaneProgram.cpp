/*
 * Finds and drives a running Corvane.exe from a test. Window searches match the class, the text
 * and the "Halvex" property; FindMainWindow looks only on this desktop, while FindMainWindowOn
 * searches a named desktop through FindTopLevelWindow. The program is started from LayoutDir, and
 * the tray callback is posted with the product's message and icon id. ShowFromTray polls the
 * window's position, and the settings and trace path are read back. CloseAndExpectOrderedExit
 * posts WM_CLOSE to the found window and then waits on the ChildProcess.
 */
#include "support/CorvaneProgram.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <string>

#include "shell/Product.h"
#include "support/TestPaths.h"
#include "support/TopWindow.h"
#include "ui/TrayIcon.h"

namespace TestSupport {

namespace {
// All three tests must hold; the property is what sets the window apart from another with the same
// class and text.
bool IsMainWindow(HWND hwnd) {
    return ClassOf(hwnd) == L"DeviceMainDlg" && TextOf(hwnd) == L"DIGITAL" &&
           ::GetPropW(hwnd, L"Halvex") != nullptr;
}
}  // namespace

HWND FindUpdatePrompt(DWORD processId) {
    return FindTopLevelWindow([&](HWND hwnd) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(hwnd, &owner);
        // The match needs the owning process, visibility and the exact text, so another process's
        // message box is never returned.
        return owner == processId && ::IsWindowVisible(hwnd) && TextOf(hwnd) == L"MessageBox";
    });
}

HWND FindMainWindow() {
    HWND hwnd = ::FindWindowW(L"DeviceMainDlg", L"DIGITAL");
    // FindWindowW gives the first window with that class and text; if that one lacks the property
    // the result is null, even when a later one has it.
    return (hwnd != nullptr && ::GetPropW(hwnd, L"Halvex") != nullptr) ? hwnd : nullptr;
}

HWND FindMainWindowOn(const std::wstring& desktop) {
    return FindTopLevelWindow(&IsMainWindow, desktop);
}

bool StartCorvane(ChildProcess& corvane, const std::wstring& desktop) {
    // The path is quoted so a layout folder containing spaces stays one argument; the same folder
    // becomes the working directory.
    return corvane.Start(L"\"" + LayoutDir() + L"Corvane.exe\"", LayoutDir(), desktop);
}

void PostTrayEvent(HWND mainWindow, UINT mouseMessage) {
    ::PostMessageW(mainWindow, Corvane::WM_TRAY_NOTIFY, Corvane::kTrayIconId, mouseMessage);
}

int CountProcesses(const wchar_t* name) {
    int count = 0;
    for (const PROCESSENTRY32W& process : RunningProcesses()) {
        if (::_wcsicmp(process.szExeFile, name) == 0) ++count;
    }
    return count;
}

HWND ShowFromTray(DWORD limitMs) {
    const HWND hwnd = FindMainWindow();
    if (hwnd == nullptr) return nullptr;
    PostTrayEvent(hwnd, WM_LBUTTONDOWN);
    RECT work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Shown first, then moved to its corner: wait for both.
    const ULONGLONG end = ::GetTickCount64() + limitMs;
    for (;;) {
        RECT rect = {};
        ::GetWindowRect(hwnd, &rect);
        // Visibility and position are both checked on each 20 ms poll. With a work area ending at
        // 1920x1040, for example, the window must sit at left 1577 and top 787.
        if (::IsWindowVisible(hwnd) && rect.left == work.right - 343 &&
            rect.top == work.bottom - 253) {
            return hwnd;
        }
        if (::GetTickCount64() > end) return nullptr;
        ::Sleep(20);
    }
}

std::wstring StoredSetting(const wchar_t* name) {
    wchar_t data[64] = {};
    // One character is held back so the 64-character buffer keeps a terminating zero. A value of
    // another type, or one too long for the buffer, fails the call and reads as "<absent>".
    DWORD size = sizeof(data) - sizeof(wchar_t);
    if (::RegGetValueW(HKEY_CURRENT_USER, Corvane::kRegistryKeyPath, name, RRF_RT_REG_SZ, nullptr,
                       data, &size) != ERROR_SUCCESS) {
        return L"<absent>";
    }
    return data;
}

std::wstring TraceFile() {
    wchar_t base[MAX_PATH + 1] = {};
    ::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, base);
    // If the folder lookup fails, base stays empty and the returned path starts with the
    // backslash.
    return std::wstring(base) + L"\\Halvex Files\\trace.log";
}

void CloseAndExpectOrderedExit(ChildProcess& corvane, DWORD limitMs, const std::wstring& desktop) {
    const HWND hwnd = desktop.empty() ? FindMainWindow() : FindMainWindowOn(desktop);
    // ASSERT_ macros return from this function on failure, so WM_CLOSE is never posted to a null
    // window and no exit code is checked after a timed-out wait.
    ASSERT_NE(nullptr, hwnd);
    ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
    ASSERT_TRUE(corvane.Wait(limitMs));
    EXPECT_EQ(1u, corvane.ExitCode());
}

}  // namespace TestSupport
