/*
 * Hands a shown reading from any thread to the main window, and turns readings into tray text.
 * ShowTemperature writes the value into Vela::Manager, repaints the window and posts the value and
 * key. ReadingOfMessage unpacks these on the window thread, and ReadingLabel and TrayTipText build
 * the tip from such a reading.
 */
#include "ui/WindowReadout.h"

#include <cmath>

#include "vela/Manager.h"

namespace Corvane {

void WindowReadout::ShowTemperature(const ShownReading& reading) {
    // Most passes show what the window already shows: then neither the window nor its
    // thread hears of it.
    const int posted = PostedKey(reading);
    const float drawn = Vela::Manager::GetCPUTemp();
    // NaN never equals itself, so two missing readings count as the same only through isnan.
    const bool sameValue = drawn == reading.value || (std::isnan(drawn) && std::isnan(reading.value));
    if (sameValue && m_posted.load() == posted) return;
    Vela::Manager::SetCPUTemp(reading.value);
    const HWND window = m_window.load();
    if (window == nullptr) return;
    // Manager already holds the value even with no window; the key is recorded only when a message
    // goes out.
    m_posted.store(posted);
    RECT client;
    if (::GetClientRect(window, &client)) ::InvalidateRect(window, &client, FALSE);
    const WPARAM value = std::isnan(reading.value)
                             ? kNoReadingParam
                             : static_cast<WPARAM>(static_cast<int>(reading.value));
    const LPARAM what = posted;
    ::PostMessageW(window, kReadingShownMessage, value, what);
}

int WindowReadout::PostedKey(const ShownReading& reading) {
    // The kind goes in the low byte and 0x100 marks Fahrenheit: kind value 2 in Fahrenheit gives
    // 0x102.
    return static_cast<int>(reading.kind) | (reading.fahrenheit ? 0x100 : 0);
}

ShownReading WindowReadout::ReadingOfMessage(WPARAM wparam, LPARAM lparam) {
    ShownReading reading;
    reading.value = wparam == kNoReadingParam ? NAN : static_cast<float>(static_cast<int>(wparam));
    reading.kind = static_cast<ReadingKind>(lparam & 0xFF);
    reading.fahrenheit = (lparam & 0x100) != 0;
    return reading;
}

const wchar_t* ReadingLabel(ReadingKind kind) {
    switch (kind) {
    case ReadingKind::kAdapter: return L"GPU";
    case ReadingKind::kHottest: return L"MAX";
    default: return L"CPU";
    }
}

std::wstring TrayTipText(const ShownReading& reading, bool serverMissing) {
    if (serverMissing) return std::wstring(kProductName) + L" - sensor server missing";
    std::wstring tip = std::wstring(kProductName) + L" - " + ReadingLabel(reading.kind) + L" ";
    // The int cast truncates toward zero: 52.7 shows as "52" and -3.5 as "-3".
    tip += std::isnan(reading.value) ? std::wstring(L"--")
                                     : std::to_wstring(static_cast<int>(reading.value));
    tip += reading.fahrenheit ? L" \u00B0F" : L" \u00B0C";
    return tip;
}

}  // namespace Corvane
