/*
 * Helpers behind the edit box tests. The host window logs the notification codes and the repaint
 * sources its controls send, then hands both on to the harness. EditSkins writes the two skin
 * strips the edit reads. FindEdit looks up the edit's native window, whether it is a child or an
 * owned popup.
 */
#include "vela/controls/EditKit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace EditTest {

const wchar_t kEditStrip[] = L"vela_test_edit.png";
const wchar_t kIconStrip[] = L"vela_test_edit_icon.png";

EditHost::EditHost(Vela::CRect place, bool layered) : HostWindow(place) {
    manager.SetBackColor(kBackground, kBackground);
    manager.EnableWndDrag(0);
    if (layered) manager.SetLayeredWindow(1);
}

long EditHost::OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_MOUSEMOVE) {
        // Casting each word to short keeps coordinates left of or above the client area negative:
        // a low word of 0xFFF6 becomes -10.
        lastMove = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
    }
    return HostWindow::OnWindowMessage(message, wparam, lparam);
}

long EditHost::OnBaseMessage(unsigned long id, unsigned long code, unsigned long, long) {
    notes.push_back({id, code});
    return 0;
}

long EditHost::OnControlUpdate(Vela::CRect rect, int flag, Vela::MControl* control) {
    updatesFrom.push_back(control);
    // Records the source, then still lets the harness handle the repaint.
    return HostWindow::OnControlUpdate(rect, flag, control);
}

Vela::MEdit* EditHost::AddEdit(unsigned id, Vela::CRect rect, const wchar_t* placeholder) {
    return Add(new Vela::MEdit(this, id, rect, placeholder, 1, 1));
}

std::vector<unsigned long> EditHost::Codes() const {
    std::vector<unsigned long> codes;
    for (const Sent& s : notes) codes.push_back(s.code);
    return codes;
}

int EditHost::Count(unsigned long code) const {
    return static_cast<int>(std::count_if(notes.begin(), notes.end(),
                                          [code](const Sent& s) { return s.code == code; }));
}

namespace {

Gdiplus::ARGB Opaque(DWORD rgb) { return 0xFF000000 | rgb; }

}  // namespace

EditSkins::EditSkins() {
    EXPECT_TRUE(m_files.Write(kEditStrip, 4 * kFrameSize, kFrameSize,
                              [](int x, int) { return Opaque(kFrameColors[x / kFrameSize]); }));
    EXPECT_TRUE(m_files.Write(kIconStrip, 4 * kIconSize, kIconSize,
                              [](int x, int) { return Opaque(kIconColors[x / kIconSize]); }));
}

namespace {

struct Search {
    HWND owner, found;
};

BOOL CALLBACK OwnedEdit(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<Search*>(parameter);
    wchar_t name[32] = {};
    ::GetClassNameW(window, name, 32);
    // Returning TRUE skips windows of another owner or class and keeps the enumeration going.
    if (::GetWindow(window, GW_OWNER) != search->owner || lstrcmpW(name, L"FSEditWindow") != 0) {
        return TRUE;
    }
    search->found = window;
    // FALSE ends the enumeration at the first match.
    return FALSE;
}

}  // namespace

HWND FindEdit(HWND host) {
    // A direct child wins. Only without one are the thread's top-level windows searched, so the
    // result is null when neither search finds the edit.
    if (HWND child = ::FindWindowExW(host, nullptr, L"FSEditWindow", nullptr)) return child;
    // A layered host's edit is a popup that the host owns.
    Search search = {host, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), OwnedEdit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace EditTest
