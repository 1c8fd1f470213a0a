// What the two sliders share: the arithmetic between a value in minimum ... maximum and an
// offset along a track of length L. Every division is guarded: a range without width
// (maximum not above minimum) or a track without length puts the thumb at the start and
// reads the minimum from any point.
#pragma once

#include <algorithm>
#include <cstdint>

namespace Vela {
namespace SliderScale {

inline int Limit(int v, int low, int high) { return std::max(low, std::min(v, high)); }

// length x (value - minimum) / (maximum - minimum), limited to 0 ... length; 0 for an empty
// range or length.
inline int Offset(int length, int value, int minimum, int maximum) {
    if (maximum <= minimum || length <= 0) return 0;
    const int64_t offset = int64_t{length} * (int64_t{value} - minimum) /
                           (int64_t{maximum} - minimum);
    return static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(offset, length)));
}

// The value at distance x from the track's start: minimum + x (maximum - minimum + 1) /
// length, limited to the range; the minimum for an empty range or length.
inline int ValueAt(int x, int length, int minimum, int maximum) {
    if (maximum <= minimum || length <= 0) return minimum;
    const int64_t v = int64_t{minimum} +
                      int64_t{x} * (int64_t{maximum} - minimum + 1) / length;
    return static_cast<int>(std::max<int64_t>(minimum, std::min<int64_t>(v, maximum)));
}

// What SetProgress stores for v: v limited to the maximum, a value from 0 below the minimum
// raised to it. False (nothing stored) for a negative v.
inline bool Accept(int& v, int minimum, int maximum) {
    v = std::min(v, maximum);
    if (v < 0) return false;
    if (v < minimum) v = minimum;
    return true;
}

}  // namespace SliderScale
}  // namespace Vela
