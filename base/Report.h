// REPORT_IF(condition): a check that stays on in release builds for invariants that must
// never break (a worker started twice, a control freed while still registered, a lock taken
// out of order, a paint re-entered). When the condition holds it is reported to this
// module's sink, which traces it at level Error, and the expression yields true so the
// caller can step around the damage; it never aborts. Without a sink the report is dropped.
//
// Each module (the program, the library) has its own sink, set once at start.
#pragma once

#include <atomic>

namespace Base {

using ReportSink = void (*)(const char* condition, const char* file, int line);

inline std::atomic<ReportSink>& ReportSinkOfThisModule() {
    static std::atomic<ReportSink> sink{nullptr};
    return sink;
}

inline void SetReportSink(ReportSink sink) { ReportSinkOfThisModule().store(sink); }

// The file name of a __FILE__ path, without its folders: what a sink shows.
inline const char* SourceFileName(const char* file) {
    const char* name = file;
    for (const char* at = file; *at != '\0'; ++at) {
        if (*at == '/' || *at == '\\') name = at + 1;
    }
    return name;
}

inline bool Report(const char* condition, const char* file, int line) {
    if (ReportSink sink = ReportSinkOfThisModule().load()) sink(condition, file, line);
    return true;
}

}  // namespace Base

#define REPORT_IF(condition) \
    ((condition) ? ::Base::Report(#condition, __FILE__, __LINE__) : false)
