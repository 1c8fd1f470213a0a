// TemperatureReadout: where the refresh pass hands the temperature it shows. The main
// window implements it (WindowReadout); the worker calls it on its own thread.
#pragma once

namespace Corvane {

class TemperatureReadout {
public:
    // The value the displays were sent, in the chosen unit; a value that is not a number
    // when there is no live reading (the readout then shows "--").
    virtual void ShowTemperature(float shown) = 0;

protected:
    ~TemperatureReadout() = default;
};

}  // namespace Corvane
