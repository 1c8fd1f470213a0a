// GdiObjectCount: the GDI objects this process holds, for tests that check a cycle leaks
// none. GDI+ images hold no GDI object.
#pragma once

namespace TestSupport {

// The system's count where it gives one; under Wine, where GetGuiResources gives 0
// (ERROR_CALL_NOT_IMPLEMENTED), the live entries of the process's GDI handle table. -1 when
// neither can be read.
long GdiObjectCount();

}  // namespace TestSupport
