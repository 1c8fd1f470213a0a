// TemperatureReadout: where the refresh pass hands the temperature it shows. The main
// window implements it (WindowReadout); the worker calls it on its own thread.
#pragma once

#include "device/DisplaySource.h"

namespace Corvane {

// One refresh's shown value and what it is.
struct ShownReading {
    // The value the displays were sent, in the chosen unit; a value that is not a number
    // when there is no live reading (the readout then shows "--").
    float value = 0.0f;
    ReadingKind kind = ReadingKind::kCpu;  // the label: "CPU", "GPU" or "MAX"
    bool fahrenheit = false;
};

class TemperatureReadout {
public:
    // Called at most once per refresh pass.
    virtual void ShowTemperature(const ShownReading& reading) = 0;

protected:
    ~TemperatureReadout() = default;
};

}  // namespace Corvane
