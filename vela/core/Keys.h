// Whether a key is down, asked two ways that differ:
//   KeyDownNow        the key's state at this moment, from the hardware (GetAsyncKeyState):
//                     any bit set, so a key pressed since the last asking counts as well
//   KeyDownInMessage  the key's state as of the message being handled (GetKeyState's high
//                     bit): what a key or Tab message goes with, whatever happened since
#pragma once

#include <windows.h>

namespace Vela {

inline bool KeyDownNow(int key) { return ::GetAsyncKeyState(key) != 0; }

inline bool KeyDownInMessage(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

}  // namespace Vela
