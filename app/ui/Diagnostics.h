// The program's diagnostics that stay on: its own REPORT_IF checks and the library's
// trace lines (its REPORT_IF checks among them) end in the program's trace (TraceLog).
#pragma once

namespace Corvane {

// Installs both sinks; done once at start. Lines before a trace file is attached are
// dropped, as all trace lines are.
void InstallDiagnostics();

}  // namespace Corvane
