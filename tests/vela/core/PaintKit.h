// What the paint manager tests build on:
//   HostWindow  a native popup window with its paint manager, standing where a dialog
//               stands (harness/HostWindow.h, shared with the benches)
//   PumpFor     runs the thread's messages for a while (harness/Pump.h)
// and Frame (Frame.h), one paint of the manager's frame read back.
#pragma once

#include <windows.h>

#include "harness/HostWindow.h"
#include "harness/Pump.h"
#include "vela/MRender.h"
#include "vela/controls/ControlKit.h"
#include "vela/core/Frame.h"

namespace PaintTest {

using Harness::HostWindow;
using Harness::PumpFor;

}  // namespace PaintTest
