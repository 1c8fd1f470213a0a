/*
 * Converts between the palette's integer hue, saturation and lightness units and GDI colours in
 * single precision. ToRgb derives the two bounds m1 and m2 from saturation and lightness, then
 * evaluates Channel at the hue shifted by a third each way for red and blue. FromRgb finds the hue
 * from the channel holding the maximum and truncates each value to its unit.
 */
#include "controls/Hsl.h"

namespace Vela {
namespace Hsl {
namespace {

// The single-precision values of 1/3 and 2/3.
const float kThird = 0.33333334f;
const float kTwoThirds = 0.6666667f;

// t is wrapped into 0..1 once, which is enough for a hue in 0..1 shifted by a third. The curve
// then rises from m1 to m2 over the first sixth, stays at m2 up to one half, falls back until two
// thirds, and is m1 after that.
float Channel(float m1, float m2, float t) {
    if (t < 0.0f) {
        t += 1.0f;
    } else if (t > 1.0f) {
        t -= 1.0f;
    }
    if (6.0f * t < 1.0f) return ((m2 - m1) * 6.0f) * t + m1;
    if (2.0f * t < 1.0f) return m2;
    if (3.0f * t < 2.0f) return ((m2 - m1) * (kTwoThirds - t)) * 6.0f + m1;
    return m1;
}

// Truncates, so 0.5 becomes 127 rather than 128.
int Byte(float value) { return static_cast<int>(255.0f * value); }

}  // namespace

COLORREF ToRgb(int hue, int saturation, int lightness) {
    const float h = static_cast<float>(hue) / 360.0f;
    const float s = static_cast<float>(saturation) / 200.0f;
    const float l = static_cast<float>(lightness) / 200.0f;
    // Zero saturation gives grey, for example lightness 100 gives 127 in each channel.
    if (s == 0.0f) {
        const int grey = static_cast<int>(l * 255.0f);
        return RGB(grey, grey, grey);
    }
    // For hue 0, saturation 200 and lightness 100, m2 is 1 and m1 is 0, giving red 255 with green
    // and blue 0.
    const float m2 = l < 0.5f ? l * (1.0f + s) : (l + s) - s * l;
    const float m1 = 2.0f * l - m2;
    return RGB(Byte(Channel(m1, m2, h + kThird)), Byte(Channel(m1, m2, h)),
               Byte(Channel(m1, m2, h - kThird)));
}

Units FromRgb(COLORREF color) {
    const float r = static_cast<float>(GetRValue(color)) / 255.0f;
    const float g = static_cast<float>(GetGValue(color)) / 255.0f;
    const float b = static_cast<float>(GetBValue(color)) / 255.0f;
    const float max = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const float min = r < g ? (r < b ? r : b) : (g < b ? g : b);
    const float l = (max + min) / 2.0f;
    float h = 0.0f, s = 0.0f;
    if (max != min) {
        const float range = max - min;
        s = l < 0.5f ? range / (max + min) : range / (2.0f - max - min);
        const auto delta = [&](float channel) {
            return ((max - channel) / 6.0f + range / 2.0f) / range;
        };
        const float dR = delta(r), dG = delta(g), dB = delta(b);
        if (r == max) {
            h = dB - dG;
        } else if (g == max) {
            h = kThird + dR - dB;
        } else {
            h = kTwoThirds + dG - dR;
        }
        if (h < 0.0f) {
            h += 1.0f;
        } else if (h > 1.0f) {
            h -= 1.0f;
        }
    }
    // Pure red gives max 1, min 0, l 0.5 and s 1, and dB equals dG, so the result is hue 0,
    // saturation 200, lightness 100.
    return {static_cast<int>(h * 360.0f), static_cast<int>(s * 200.0f),
            static_cast<int>(l * 200.0f)};
}

}  // namespace Hsl
}  // namespace Vela
