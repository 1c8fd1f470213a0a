/*
 * Builds the tray icon's popup menu afresh from a TrayMenuState, and maps its "Show" item ids back
 * to a DisplaySource. CreateTrayMenu fills a "Show" sub-menu first, then the main menu, which
 * takes ownership of it. Adapter names pass through AdapterMenuText, so the system's code page,
 * control characters and '&' cannot break an item.
 */
#include "ui/TrayMenu.h"

#include <cstdio>

#include "shell/Version.h"

namespace Corvane {

std::wstring AdapterMenuText(const std::string& name) {
    std::wstring wide;
    if (!name.empty()) {
        const int length = ::MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()),
                                                 nullptr, 0);
        if (length > 0) {
            wide.resize(static_cast<size_t>(length));
            ::MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), &wide[0],
                                  length);
        }
    }
    // The cut comes before escaping, so a name full of '&' can give up to 80 characters. For
    // example, R&D followed by a tab and Card becomes "R&&D?Card".
    if (wide.size() > kAdapterMenuNameChars) wide.resize(kAdapterMenuNameChars);
    std::wstring text;
    for (wchar_t c : wide) {
        if (c < L' ' || c == 0x7F) {
            text.push_back(L'?');  // a tab would split the item, a line end break it
        } else if (c == L'&') {
            text += L"&&";
        } else {
            text.push_back(c);
        }
    }
    return text.empty() ? std::wstring(L"Graphics adapter") : text;
}

bool SourceOfMenuItem(UINT id, DisplaySource* source) {
    // Accepts exactly the four ids 210 to 213, so 212 gives DisplaySource value 2; on any other
    // id, *source is left untouched.
    if (id < ID_MENU_SOURCE_FIRST || id > ID_MENU_SOURCE_FIRST + 3) return false;
    *source = static_cast<DisplaySource>(id - ID_MENU_SOURCE_FIRST);
    return true;
}

HMENU CreateTrayMenu(const TrayMenuState& state) {
    HMENU show = ::CreatePopupMenu();
    if (show == nullptr) return nullptr;
    HMENU menu = ::CreatePopupMenu();
    // On failure, the sub-menu already made is destroyed, so no menu handle is left behind.
    if (menu == nullptr) {
        ::DestroyMenu(show);
        return nullptr;
    }
    auto checked = [&](DisplaySource source) {
        return state.source == source ? MF_CHECKED : MF_UNCHECKED;
    };
    ::AppendMenuW(show, MF_STRING | checked(DisplaySource::kCpu),
                  ID_MENU_SOURCE_FIRST + static_cast<UINT>(DisplaySource::kCpu), L"CPU");
    const DisplaySource adapters[2] = {DisplaySource::kGpu1, DisplaySource::kGpu2};
    for (int i = 0; i < 2; ++i) {
        const UINT id = ID_MENU_SOURCE_FIRST + static_cast<UINT>(adapters[i]);
        // An absent adapter gets no item unless it is the current choice. In that case it stays
        // listed and checked as "GPU 1 (not found)" or "GPU 2 (not found)".
        if (state.adapterPresent[i]) {
            ::AppendMenuW(show, MF_STRING | checked(adapters[i]), id,
                          AdapterMenuText(state.adapterName[i]).c_str());
        } else if (state.source == adapters[i]) {
            // The choice stays while its adapter is away; the CPU is shown meanwhile.
            wchar_t text[64];
            std::swprintf(text, 64, L"GPU %d (not found)", i + 1);
            ::AppendMenuW(show, MF_STRING | MF_CHECKED, id, text);
        }
    }
    ::AppendMenuW(show, MF_STRING | checked(DisplaySource::kHottest),
                  ID_MENU_SOURCE_FIRST + static_cast<UINT>(DisplaySource::kHottest), L"Hottest");

    wchar_t devices[64];
    // The count is printed as is, so one display reads "1 Device" and two read "2 Device".
    std::swprintf(devices, 64, L"%d Device", state.displayCount);
    wchar_t version[64];
    std::swprintf(version, 64, L"Version: %ls", kVersionText);
    ::AppendMenuW(menu, MF_STRING, ID_MENU_VERSION, version);
    ::AppendMenuW(menu, MF_STRING, ID_MENU_DEVICES, devices);
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    // The menu owns the sub-menu from here on.
    ::AppendMenuW(menu, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(show), L"Show");
    ::AppendMenuW(menu, MF_STRING | (state.trayDigits ? MF_CHECKED : MF_UNCHECKED),
                  ID_MENU_TRAY_DIGITS, L"Temperature in tray icon");
    ::AppendMenuW(menu, MF_STRING, ID_MENU_EXIT, L"Exit");
    return menu;
}

}  // namespace Corvane
