// The tray menu's items, read back from the menu the tray builds.
#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/Wait.h"
#include "ui/TrayIcon.h"

namespace {
// Reads an item by position. The zeroed buffer makes a missing item an empty string, and longer
// text is cut at 127 characters.
std::wstring ItemText(HMENU menu, int index) {
    wchar_t text[128] = {};
    ::GetMenuStringW(menu, static_cast<UINT>(index), text, 128, MF_BYPOSITION);
    return text;
}
}  // namespace

TEST(TrayMenu, ShowsVersionDeviceCountShowToggleAndExit) {
    struct Case {
        int displays;
        const wchar_t* devicesText;
    } cases[] = {{0, L"0 Device"}, {2, L"2 Device"}};
    for (const Case& c : cases) {
        Corvane::TrayMenuState state;
        state.displayCount = c.displays;
        HMENU menu = Corvane::CreateTrayMenu(state);
        ASSERT_NE(nullptr, menu);
        // Six positions: version, device count, separator, the Show sub-menu, the digits toggle
        // and Exit.
        ASSERT_EQ(6, ::GetMenuItemCount(menu));
        EXPECT_EQ(L"Version: 1.0.0.11", ItemText(menu, 0));
        EXPECT_EQ(c.devicesText, ItemText(menu, 1));
        EXPECT_EQ(L"Show", ItemText(menu, 3));
        EXPECT_EQ(L"Temperature in tray icon", ItemText(menu, 4));
        EXPECT_EQ(L"Exit", ItemText(menu, 5));
        EXPECT_EQ(203u, ::GetMenuItemID(menu, 0));
        EXPECT_EQ(202u, ::GetMenuItemID(menu, 1));
        EXPECT_NE(0u, ::GetMenuState(menu, 2, MF_BYPOSITION) & MF_SEPARATOR);
        EXPECT_NE(nullptr, ::GetSubMenu(menu, 3));
        EXPECT_EQ(220u, ::GetMenuItemID(menu, 4));
        EXPECT_EQ(100u, ::GetMenuItemID(menu, 5));
        // MF_ENABLED is zero, so this check means each of these items is a string that is neither
        // grayed nor disabled nor a separator.
        for (int i : {0, 1, 4, 5}) {
            EXPECT_EQ(static_cast<UINT>(MF_STRING | MF_ENABLED),
                      ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_STRING));
        }
        ::DestroyMenu(menu);
    }
}

namespace {
// The "Show" sub-menu's items: text, id and whether it is checked.
struct ShowItem {
    std::wstring text;
    UINT id;
    bool checked;
    bool operator==(const ShowItem& other) const {
        return text == other.text && id == other.id && checked == other.checked;
    }
};

// Lets gtest print the items that differ. Characters outside ASCII print as '#'.
std::ostream& operator<<(std::ostream& out, const ShowItem& item) {
    std::string narrow;
    for (wchar_t c : item.text) narrow.push_back(c < 128 ? static_cast<char>(c) : '#');
    return out << "{\"" << narrow << "\" " << item.id << (item.checked ? " checked}" : "}");
}

// Builds a real menu, reads the sub-menu at position 3 and the check mark at position 4, then
// destroys the menu. When the menu cannot be built, the result is empty and *digitsChecked is left
// unchanged.
std::vector<ShowItem> ShowItems(const Corvane::TrayMenuState& state, bool* digitsChecked) {
    std::vector<ShowItem> items;
    HMENU menu = Corvane::CreateTrayMenu(state);
    if (menu == nullptr) return items;
    HMENU show = ::GetSubMenu(menu, 3);
    for (int i = 0; show != nullptr && i < ::GetMenuItemCount(show); ++i) {
        items.push_back({ItemText(show, i), ::GetMenuItemID(show, i),
                         (::GetMenuState(show, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0});
    }
    *digitsChecked = (::GetMenuState(menu, 4, MF_BYPOSITION) & MF_CHECKED) != 0;
    ::DestroyMenu(menu);
    return items;
}
}  // namespace

// CPU, the present adapters by name, Hottest; the choice checked; a chosen adapter that
// is absent stays checked, marked as not found.
TEST(TrayMenu, ShowListsTheSourcesAndChecksTheChoice) {
    using Corvane::DisplaySource;
    struct Case {
        const char* name;
        DisplaySource source;
        bool present[2];
        bool digits;
        // Expected ids are 210 for CPU, 211 and 212 for the adapters and 213 for Hottest. An
        // absent adapter that is not chosen has no item at all.
        std::vector<ShowItem> items;
    } cases[] = {
        {"no adapters, cpu", DisplaySource::kCpu, {false, false}, false,
         {{L"CPU", 210, true}, {L"Hottest", 213, false}}},
        {"both, gpu2", DisplaySource::kGpu2, {true, true}, true,
         {{L"CPU", 210, false}, {L"Radeon A", 211, false}, {L"GeForce B", 212, true}, {L"Hottest", 213, false}}},
        {"B only, hottest", DisplaySource::kHottest, {false, true}, false,
         {{L"CPU", 210, false}, {L"GeForce B", 212, false}, {L"Hottest", 213, true}}},
        {"gpu1 absent", DisplaySource::kGpu1, {false, true}, false,
         {{L"CPU", 210, false}, {L"GPU 1 (not found)", 211, true}, {L"GeForce B", 212, false}, {L"Hottest", 213, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Corvane::TrayMenuState state;
        state.source = c.source;
        state.trayDigits = c.digits;
        for (int i = 0; i < 2; ++i) state.adapterPresent[i] = c.present[i];
        state.adapterName[0] = "Radeon A";
        state.adapterName[1] = "GeForce B";
        // Starts opposite the expected value, so the check proves that ShowItems wrote it.
        bool digits = !c.digits;
        EXPECT_EQ(c.items, ShowItems(state, &digits));
        EXPECT_EQ(c.digits, digits);
    }
}

// The record's names are text from another process: never a format, never markup.
TEST(TrayMenu, AdapterNamesAreShownAsPlainText) {
    // Format specifiers pass through as they are, '&' is doubled so the menu shows no mnemonic,
    // control characters become '?', 60 characters are cut to 40, and an empty name gets the
    // default text.
    const struct {
        std::string name;
        std::wstring text;
    } cases[] = {
        {"%s%n%d %ls", L"%s%n%d %ls"},
        {"R&D card", L"R&&D card"},  // shown as "R&D card", no underlined D
        {std::string("tab\there\r\nand\x01\x7f", 15), L"tab?here??and??"},
        {std::string(60, 'x'), std::wstring(40, L'x')},
        {"", L"Graphics adapter"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, Corvane::AdapterMenuText(c.name)) << c.name;
    }
    // The menu shows such a name as it is.
    Corvane::TrayMenuState state;
    // Only adapter 0 is present, so the items are CPU, that adapter and Hottest, with the name at
    // index 1.
    state.adapterPresent[0] = true;
    state.adapterName[0] = "%s%s%s%n";
    bool digits = false;
    const std::vector<ShowItem> items = ShowItems(state, &digits);
    ASSERT_EQ(3u, items.size());
    EXPECT_EQ(L"%s%s%s%n", items[1].text);
}

namespace {
// Closes the tray menu once it shows, as a press of Escape does; 0 when it did.
DWORD WINAPI CloseMenuWhenShown(void*) {
    HWND menu = nullptr;
    const bool shown = TestSupport::WaitUntil(
        [&] {
            // "#32768" is the system class of a shown popup menu.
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
    // Started before ShowMenu, because the menu's modal loop keeps this thread inside ShowMenu
    // until the menu closes.
    HANDLE closer = ::CreateThread(nullptr, 0, &CloseMenuWhenShown, nullptr, 0, nullptr);
    Corvane::TrayMenuState state;
    state.displayCount = 1;
    Corvane::TrayIcon::ShowMenu(window, state);
    // The 15 s allowed here is longer than the closer's own 10 s limit.
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(closer, 15000));
    // Starts at 1, so an exit code that cannot be read counts as the menu never showing.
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
