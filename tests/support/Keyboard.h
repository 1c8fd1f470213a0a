// Keyboard: typing the way the keyboard types (SendInput): the keys reach the window that
// has the keyboard focus in the foreground, wherever the pointer is. (xdotool's keys reach a
// Wine window on a bare X screen only while the pointer is over it.)
#pragma once

#include <windows.h>

#include <string>

namespace TestSupport {

// Presses and releases one virtual key. False when the input was not sent.
bool SendKey(WORD virtualKey);

// Types text character by character as Unicode input (WM_CHAR with each character, whatever
// the keyboard layout). False when the input was not sent.
bool TypeText(const std::wstring& text);

}  // namespace TestSupport
