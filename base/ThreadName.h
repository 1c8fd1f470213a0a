// ThreadName: gives the calling thread a name that debuggers, process viewers and the
// program bench show. SetThreadDescription came with Windows 10 (1607); on an older
// system the thread stays unnamed.
#pragma once

#include <windows.h>

namespace Base {

inline void NameThisThread(const wchar_t* name) {
    using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    static const auto set = reinterpret_cast<SetDescription>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
    if (set != nullptr) set(::GetCurrentThread(), name);
}

}  // namespace Base
