#include "support/Pointer.h"

#include <cstdlib>

#include "support/ChildProcess.h"
#include "support/Wait.h"

namespace TestSupport {

bool SendPointerTo(POINT screen) { return SendPointerEvent(screen, 0); }

bool SendPointerEvent(POINT screen, DWORD buttonFlags, DWORD data) {
    WaitForScreenOfOurOwn();
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT move = {};
    move.type = INPUT_MOUSE;
    // Absolute moves are in 65536ths of the screen: round up so the point is not missed.
    move.mi.dx = static_cast<LONG>((screen.x * 65536LL + width - 1) / width);
    move.mi.dy = static_cast<LONG>((screen.y * 65536LL + height - 1) / height);
    move.mi.dwFlags = buttonFlags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    move.mi.mouseData = data;
    return ::SendInput(1, &move, sizeof(INPUT)) == 1;
}

bool MovePointerTo(POINT screen, DWORD limitMs) {
    // A clip left behind by a program that ended inside a move loop would hold the pointer.
    ::ClipCursor(nullptr);
    if (!SendPointerTo(screen)) return false;
    return WaitUntil(
        [&] {
            POINT at = {};
            ::GetCursorPos(&at);
            return std::abs(at.x - screen.x) <= 1 && std::abs(at.y - screen.y) <= 1;
        },
        limitMs);
}

bool ClickClientWithPointer(HWND window, int x, int y, DWORD limitMs) {
    POINT point = {x, y};
    ::ClientToScreen(window, &point);
    if (!MovePointerTo(point, limitMs)) return false;
    INPUT press[2] = {};
    press[0].type = INPUT_MOUSE;
    press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    press[1].type = INPUT_MOUSE;
    press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    return ::SendInput(2, press, sizeof(INPUT)) == 2;
}

}  // namespace TestSupport
