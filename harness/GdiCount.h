// What a process holds, for tests and benches that check a cycle leaks nothing:
// GdiObjectCount, the GDI objects (GDI+ images hold none), and ThreadWindowCount, the calling
// thread's windows.
#pragma once

namespace Harness {

// The system's count where it gives one; under Wine, where GetGuiResources gives 0
// (ERROR_CALL_NOT_IMPLEMENTED), the live entries of the process's GDI handle table. -1 when
// neither can be read.
long GdiObjectCount();

// The top-level windows of the calling thread (EnumThreadWindows).
long ThreadWindowCount();

}  // namespace Harness
