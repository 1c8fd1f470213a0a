// What a process holds, for tests and benches that check a cycle leaks nothing: GdiObjectCount, the GDI
// objects (GDI+ images hold none), also of another process, and ThreadWindowCount, the
// calling thread's windows.
#pragma once

#include <windows.h>

namespace Harness {

// The system's count where it gives one; under Wine, where GetGuiResources gives 0
// (ERROR_CALL_NOT_IMPLEMENTED), the live entries of the process's GDI handle table. -1 when
// neither can be read.
long GdiObjectCount();

// The same for another process (a program a test started): the system's count, or under
// Wine the live entries of that process's table, read from its memory. -1 when neither
// can be read.
long GdiObjectCountOf(DWORD processId);

// The system's count of the USER objects (windows, menus, icons, ...) of a process; -1
// where the system keeps none (Wine).
long UserObjectCountOf(DWORD processId);

// The top-level windows of the calling thread (EnumThreadWindows).
long ThreadWindowCount();

}  // namespace Harness
