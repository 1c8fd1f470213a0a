// InternetHandle: the owner of one WinINet handle (session or request), closed with
// InternetCloseHandle.
#pragma once

#include <windows.h>
#include <wininet.h>

#include "base/UniqueHandle.h"

namespace Corvane {

struct InternetHandleTraits {
    using Handle = HINTERNET;
    static Handle None() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::InternetCloseHandle(handle); }
};
using InternetHandle = Base::Unique<InternetHandleTraits>;

}  // namespace Corvane
