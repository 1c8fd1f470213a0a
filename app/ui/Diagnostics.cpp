#include "ui/Diagnostics.h"

#include "base/Report.h"
#include "base/Text.h"
#include "shell/TraceLog.h"
#include "vela/Manager.h"

namespace Corvane {
namespace {

// A broken invariant of the program: "<condition> at <source file>:<line>" at Error.
void ReportToTrace(const char* condition, const char* file, int line) {
    TraceLog(kTraceError, "%s at %s:%d", condition, Base::SourceFileName(file), line);
}

// The library counts its levels as TraceLog does.
static_assert(int{Vela::MTraceInfo} == int{kTraceInfo} && int{Vela::MTraceWarn} == int{kTraceWarn} &&
                  int{Vela::MTraceError} == int{kTraceError},
              "the library's trace levels are the program's");

void TraceFromLibrary(int level, const wchar_t* text) {
    TraceLog(level, "Vela: %s", Base::Narrow(text).c_str());
}

}  // namespace

void InstallDiagnostics() {
    Base::SetReportSink(&ReportToTrace);
    Vela::M_SetTraceSink(&TraceFromLibrary);
}

}  // namespace Corvane
