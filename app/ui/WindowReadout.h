// WindowReadout: the main window's side of TemperatureReadout. The library draws the
// window's temperature from Vela::Manager's CPU temperature, so a value handed over is
// stored there and the window is repainted.
#pragma once

#include <windows.h>

#include <atomic>

#include "device/TemperatureReadout.h"

namespace Corvane {

class WindowReadout : public TemperatureReadout {
public:
    // window: repainted after each value (not owned; null: none); may be set later.
    explicit WindowReadout(HWND window = nullptr) : m_window(window) {}

    void SetWindow(HWND window) { m_window.store(window); }

    // Any thread.
    void ShowTemperature(float shown) override;

private:
    std::atomic<HWND> m_window;  // not owned
};

}  // namespace Corvane
