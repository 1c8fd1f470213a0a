// The tray menu's items, read back from the menu the tray builds.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "support/Wait.h"
#include "ui/TrayIcon.h"

namespace {
std::wstring ItemText(HMENU menu, int index) {
    wchar_t text[128] = {};
    ::GetMenuStringW(menu, static_cast<UINT>(index), text, 128, MF_BYPOSITION);
    return text;
}
}  // namespace

TEST(TrayMenu, ShowsVersionDeviceCountAndExit) {
    struct Case {
        int displays;
        const wchar_t* devicesText;
    } cases[] = {{0, L"0 Device"}, {2, L"2 Device"}};
    for (const Case& c : cases) {
        HMENU menu = Corvane::TrayIcon::CreateMenu(c.displays);
        ASSERT_NE(nullptr, menu);
        ASSERT_EQ(3, ::GetMenuItemCount(menu));
        EXPECT_EQ(L"Version: 1.0.0.11", ItemText(menu, 0));
        EXPECT_EQ(c.devicesText, ItemText(menu, 1));
        EXPECT_EQ(L"Exit", ItemText(menu, 2));
        EXPECT_EQ(203u, ::GetMenuItemID(menu, 0));
        EXPECT_EQ(202u, ::GetMenuItemID(menu, 1));
        EXPECT_EQ(100u, ::GetMenuItemID(menu, 2));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(static_cast<UINT>(MF_STRING | MF_ENABLED),
                      ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_STRING));
        }
        ::DestroyMenu(menu);
    }
}

namespace {
// Closes the tray menu once it shows, as a press of Escape does; 0 when it did.
DWORD WINAPI CloseMenuWhenShown(void*) {
    HWND menu = nullptr;
    const bool shown = TestSupport::WaitUntil(
        [&] {
            menu = ::FindWindowW(L"#32768", nullptr);
            return menu != nullptr && ::IsWindowVisible(menu);
        },
        10000);
    if (!shown) return 1;
    ::PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    return 0;
}
}  // namespace

// After the menu closes, a message reaches the window: without one, the next menu the
// user opens from the tray does not close on a click elsewhere.
TEST(TrayMenu, PostsANullMessageAfterTheMenuCloses) {
    HWND window = ::CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    HANDLE closer = ::CreateThread(nullptr, 0, &CloseMenuWhenShown, nullptr, 0, nullptr);
    Corvane::TrayIcon::ShowMenu(window, 1);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(closer, 15000));
    DWORD closed = 1;
    ::GetExitCodeThread(closer, &closed);
    ::CloseHandle(closer);
    EXPECT_EQ(0u, closed) << "the menu never showed";
    bool nullPosted = false;
    MSG message;
    while (::PeekMessageW(&message, window, 0, 0, PM_REMOVE)) nullPosted = nullPosted || message.message == WM_NULL;
    EXPECT_TRUE(nullPosted);
    ::DestroyWindow(window);
}
