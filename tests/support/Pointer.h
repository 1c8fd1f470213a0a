// Pointer: the real pointer moved the way the mouse moves it, by SendInput through Wine's own
// input (the test needs no X tool and waits until Wine has the pointer where it was sent).
#pragma once

#include <windows.h>

namespace TestSupport {

// Sends one absolute move of the pointer to a screen point. False when it was not sent.
bool SendPointerTo(POINT screen);

// The same move with button or wheel flags (MOUSEEVENTF_LEFTDOWN, ..., with its wheel data)
// in the one event, so the press lands where the pointer went.
bool SendPointerEvent(POINT screen, DWORD buttonFlags, DWORD data = 0);

// Moves the real pointer to a screen point and waits up to limitMs until it is there
// (the absolute scale may round by a pixel). False when it did not get there.
bool MovePointerTo(POINT screen, DWORD limitMs);

// Moves the real pointer to a client point of window as above, then presses and releases
// the left button there. False when the pointer did not get there or the press was not sent.
bool ClickClientWithPointer(HWND window, int x, int y, DWORD limitMs);

}  // namespace TestSupport
