/*
 * Finds the first top-level window that a caller's predicate accepts, on the current desktop or on
 * a named one, by passing a Search record to the enumeration callback through its LPARAM. It also
 * reads a window's class name and text into 256-character buffers.
 */
#include "support/TopWindow.h"

namespace TestSupport {

namespace {

struct Search {
    const std::function<bool(HWND)>* match;
    HWND found;
};

BOOL CALLBACK Visit(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    if (!(*search->match)(hwnd)) return TRUE;
    search->found = hwnd;
    // Returning FALSE stops the enumeration at the first match.
    return FALSE;
}

}  // namespace

HWND FindTopLevelWindow(const std::function<bool(HWND)>& match, const std::wstring& desktop) {
    Search search = {&match, nullptr};
    if (desktop.empty()) {
        ::EnumWindows(&Visit, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    HDESK handle = ::OpenDesktopW(desktop.c_str(), 0, FALSE, DESKTOP_READOBJECTS | DESKTOP_ENUMERATE);
    // A desktop that cannot be opened gives null, the same as finding no match.
    if (handle == nullptr) return nullptr;
    ::EnumDesktopWindows(handle, &Visit, reinterpret_cast<LPARAM>(&search));
    ::CloseDesktop(handle);
    return search.found;
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[256] = {};
    ::GetClassNameW(hwnd, name, 256);
    return name;
}

std::wstring TextOf(HWND hwnd) {
    wchar_t text[256] = {};
    ::GetWindowTextW(hwnd, text, 256);
    return text;
}

}  // namespace TestSupport
