// TrayMenu: the tray icon's menu. "Version: <version>", "<n> Device", a separator, the
// "Show" sub-menu (what the displays and the window show: "CPU", one item per graphics
// adapter of the sensor record, "Hottest"; the current choice checked) and the toggle
// "Temperature in tray icon", then "Exit". Built afresh each time it opens, from the
// record as it is then.
#pragma once

#include <windows.h>

#include <string>

#include "device/DisplaySource.h"

namespace Corvane {

// The menu's items.
inline constexpr UINT ID_MENU_EXIT = 100;
inline constexpr UINT ID_MENU_DEVICES = 202;
inline constexpr UINT ID_MENU_VERSION = 203;
// "Show": ID_MENU_SOURCE_FIRST + the DisplaySource (CPU, adapter A, adapter B, hottest).
inline constexpr UINT ID_MENU_SOURCE_FIRST = 210;
inline constexpr UINT ID_MENU_TRAY_DIGITS = 220;

// The longest adapter name the menu shows, in characters.
inline constexpr size_t kAdapterMenuNameChars = 40;

struct TrayMenuState {
    int displayCount = 0;
    DisplaySource source = DisplaySource::kCpu;
    bool adapterPresent[2] = {false, false};
    std::string adapterName[2];  // as the record holds it (narrow text), when present
    bool trayDigits = false;
};

// An adapter's name as a menu item's text: read in the system's code page, cut to
// kAdapterMenuNameChars, control characters shown as '?', '&' shown as itself rather
// than marking the next letter. An empty name gives "Graphics adapter".
std::wstring AdapterMenuText(const std::string& name);

// The menu; owned by the caller. Null when no menu could be made.
HMENU CreateTrayMenu(const TrayMenuState& state);

// The choice a WM_COMMAND id names: true and the source for the "Show" items.
bool SourceOfMenuItem(UINT id, DisplaySource* source);

}  // namespace Corvane
