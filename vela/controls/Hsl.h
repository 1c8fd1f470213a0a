// The colour model of the palette (MPalette): hue, saturation and lightness in the control's
// integer units (hue in degrees 0 .. 360, saturation and lightness in half-percent units
// 0 .. 200) to and from GDI colours 0x00BBGGRR.
//
// The arithmetic is single precision, each product and sum rounded in the order written,
// so a colour comes out the same on every build: this unit is compiled for SSE (vela's
// CMakeLists), since x87 code keeps excess precision between steps and then turns pure
// green into hue 120 and magenta into 299 instead of 119 and 300. The divisions into 0 .. 1
// happen in here too, for the same reason.
#pragma once

#include <windows.h>

namespace Vela {
namespace Hsl {

// The colour of (hue / 360, saturation / 200, lightness / 200).
COLORREF ToRgb(int hue, int saturation, int lightness);

struct Units {
    int hue;         // trunc(h x 360)
    int saturation;  // trunc(s x 200)
    int lightness;   // trunc(l x 200)
};

// The hue, saturation and lightness of a colour (channels divided by 255), truncated to
// the units.
Units FromRgb(COLORREF color);

}  // namespace Hsl
}  // namespace Vela
