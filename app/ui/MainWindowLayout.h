// Where and how the program's windows are made: the main window's size and its place
// 3 pixels inside the lower right corner of the work area, and the style of the
// program's popup windows (the main window and the message box).
#pragma once

#include <windows.h>

namespace Corvane {

inline constexpr int kMainWindowWidth = 340;
inline constexpr int kMainWindowHeight = 250;
// The gap between the window and the work area's right and bottom edges.
inline constexpr int kMainWindowCornerGap = 3;

// Popup, visible, clipping its siblings and children (0x96000000); the modal run hides
// the main window at once.
inline constexpr DWORD kPopupWindowStyle = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
static_assert(kPopupWindowStyle == 0x96000000, "popup | visible | clip-siblings | clip-children");
// No taskbar button for the main window.
inline constexpr DWORD kMainWindowExStyle = WS_EX_TOOLWINDOW;

// The main window's rectangle in the work area workArea.
inline RECT MainWindowRect(const RECT& workArea) {
    const LONG right = workArea.right - kMainWindowCornerGap;
    const LONG bottom = workArea.bottom - kMainWindowCornerGap;
    return RECT{right - kMainWindowWidth, bottom - kMainWindowHeight, right, bottom};
}

}  // namespace Corvane
