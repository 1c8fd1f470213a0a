#include "ui/WindowReadout.h"

#include "vela/Manager.h"

namespace Corvane {

void WindowReadout::ShowTemperature(float shown) {
    Vela::Manager::SetCPUTemp(shown);
    const HWND window = m_window.load();
    if (window == nullptr) return;
    RECT client;
    if (::GetClientRect(window, &client)) ::InvalidateRect(window, &client, FALSE);
}

}  // namespace Corvane
