// The library's report sink: the library's own REPORT_IF checks report to it.
#include "base/Report.h"
#include "vela/Manager.h"

namespace Vela {

void SetReportSink(void (*sink)(const char* condition, const char* file, int line)) {
    Base::SetReportSink(sink);
}

}  // namespace Vela
