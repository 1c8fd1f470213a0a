// AgedTimer: a countdown button (CTimerButton) whose start and last repaint a test can move
// into the past, so that it reaches any point of the countdown at once instead of waiting.
#pragma once

#include <windows.h>

#include "vela/CTimerButton.h"

namespace VelaTest {

class AgedTimer : public Vela::CTimerButton {
public:
    using CTimerButton::CTimerButton;
    void Age(DWORD ms) {
        m_startTick = m_startTick.load() - ms;
        m_lastRepaintTick = m_lastRepaintTick.load() - ms;
    }
};

}  // namespace VelaTest
