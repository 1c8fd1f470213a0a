// What black-box tests of the real Corvane.exe share: starting it from the run layout,
// its main window, its tray callback and its ordered end, its settings and its trace file.
#pragma once

#include <windows.h>

#include <string>

#include "support/ChildProcess.h"

namespace TestSupport {

// The running program's main window (class "DeviceMainDlg", text "DIGITAL", with the
// "Halvex" property), or null.
HWND FindMainWindow();
// The same on the named desktop (one of ScreenDesktop's, say), from any desktop.
HWND FindMainWindowOn(const std::wstring& desktop);

// Starts Corvane.exe of the run layout (the installed layout with the stand-ins) in the
// layout's folder, on the named desktop when one is given. It inherits this process's
// environment: the stand-ins' and hidsim's variables a test has set (ScopedEnvironment).
// False when it did not start.
bool StartCorvane(ChildProcess& corvane, const std::wstring& desktop = L"");

// The program's update prompt: its own message box, a visible top-level window with the
// text "MessageBox" of the given process; null when there is none.
HWND FindUpdatePrompt(DWORD processId);

// Posts what the shell posts to the main window for a mouse event on the tray icon
// (WM_LBUTTONDOWN, WM_RBUTTONUP, ...): the icon's callback message with its id.
void PostTrayEvent(HWND mainWindow, UINT mouseMessage);

// Shows the main window as the tray icon's left press does and waits until it is visible
// at the work area's lower right corner. The window, or null when it did not get there
// within limitMs.
HWND ShowFromTray(DWORD limitMs);

// The number of running processes with that executable name (any case).
int CountProcesses(const wchar_t* name);

// A setting of this user as the program stores it (a string under
// HKCU\SOFTWARE\Halvex), or "<absent>".
std::wstring StoredSetting(const wchar_t* name);

// "<local application data>\Halvex Files\trace.log" of this user.
std::wstring TraceFile();

// Closes the main window (on the named desktop when one is given), which ends the modal
// run and the program in order (exit code 1), and expects the process to end so within
// limitMs.
void CloseAndExpectOrderedExit(ChildProcess& corvane, DWORD limitMs,
                               const std::wstring& desktop = L"");

}  // namespace TestSupport
