#include "core/Module.h"

#include "base/Report.h"
#include "base/Text.h"
#include "vela/Manager.h"

namespace Vela {
namespace {
HMODULE g_libraryModule = nullptr;  // set once at process attach

// The library's REPORT_IF checks end as Error lines of the application's trace sink:
// "<condition> at <source file>:<line>".
void ReportToTraceSink(const char* condition, const char* file, int line) {
    M_TraceLevel(MTraceError, L"%ls at %ls:%d", Base::Widen(condition).c_str(),
                 Base::Widen(Base::SourceFileName(file)).c_str(), line);
}
}  // namespace

HMODULE LibraryModule() { return g_libraryModule; }

}  // namespace Vela

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH) {
        Vela::g_libraryModule = instance;
        Base::SetReportSink(&Vela::ReportToTraceSink);
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
