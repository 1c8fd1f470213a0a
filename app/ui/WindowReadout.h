// WindowReadout: the main window's side of TemperatureReadout. The library draws the
// window's temperature from Vela::Manager's CPU temperature, so a value handed over is
// stored there and the window is repainted; the rest (the source label, the tray tip
// and the tray digits) belongs to the window thread, so the reading is posted to the
// window as kReadingShownMessage. A reading that matches what the window shows (the same
// value in Manager, the same source and unit posted last) is not handed on at all.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

#include "device/TemperatureReadout.h"
#include "shell/Product.h"

namespace Corvane {

// wParam: the shown value as an int, or kNoReadingParam; lParam: the ReadingKind, and
// 0x100 for Fahrenheit.
inline constexpr UINT kReadingShownMessage = WM_USER + 670;  // 1694
inline constexpr WPARAM kNoReadingParam = 0x80000000u;

class WindowReadout : public TemperatureReadout {
public:
    // window: repainted after each value (not owned; null: none); may be set later.
    explicit WindowReadout(HWND window = nullptr) : m_window(window) {}

    void SetWindow(HWND window) {
        m_window.store(window);
        m_posted.store(-1);
    }

    // Any thread.
    void ShowTemperature(const ShownReading& reading) override;

    // The reading a kReadingShownMessage carries.
    static ShownReading ReadingOfMessage(WPARAM wparam, LPARAM lparam);

private:
    // A reading's source and unit as its message's lParam carries them.
    static int PostedKey(const ShownReading& reading);

    std::atomic<HWND> m_window;  // not owned
    std::atomic<int> m_posted{-1};  // the lParam of the last message posted; -1: none yet
};

// "CPU", "GPU" or "MAX": what the number is.
const wchar_t* ReadingLabel(ReadingKind kind);

// "Halvex - CPU 52 °C", "Halvex - GPU 120 °F", "Halvex - CPU -- °C" without a reading;
// "Halvex - sensor server missing" while the server cannot be started.
std::wstring TrayTipText(const ShownReading& reading, bool serverMissing = false);

// Under the number while the sensor server cannot be started, in place of the label.
inline constexpr wchar_t kNoSensorText[] = L"no sensor";

}  // namespace Corvane
