// Finding a top-level window by what it is, on this thread's desktop or on another.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace TestSupport {

// The first top-level window for which match holds: on this thread's desktop, or on the
// named desktop (one of ScreenDesktop's, say) when desktop is given. Null when none.
HWND FindTopLevelWindow(const std::function<bool(HWND)>& match, const std::wstring& desktop = L"");

// The window's class name and its text.
std::wstring ClassOf(HWND hwnd);
std::wstring TextOf(HWND hwnd);

}  // namespace TestSupport
