// The user's display settings under HKEY_CURRENT_USER\SOFTWARE\Halvex, stored as
// REG_SZ decimal texts ("led_switch": 1 on / 2 off; "tempe_type": 0 Celsius / 1 Fahrenheit;
// "tray_digits": 1 the tray icon shows the temperature), and words ("display_source",
// DisplaySource).
#pragma once

#include <string>

namespace Corvane {

inline constexpr wchar_t kSettingLedSwitch[] = L"led_switch";
inline constexpr wchar_t kSettingTemperatureType[] = L"tempe_type";
inline constexpr wchar_t kSettingTrayDigits[] = L"tray_digits";

// The value read as _wtoi reads it; 0 for a missing, empty, non-numeric or over-long
// value, or when the key cannot be opened. Creates the key when it does not exist.
int ReadSettingInt(const wchar_t* name);

// The value's text; empty for a missing, empty or over-long value, one of another type,
// or when the key cannot be opened. Creates the key when it does not exist.
std::wstring ReadSettingText(const wchar_t* name);

// Stores text (with its terminating null). Dropped silently when the key cannot be opened.
void WriteSetting(const wchar_t* name, const wchar_t* text);

}  // namespace Corvane
