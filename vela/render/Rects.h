// Rectangle tests the painting code shares.
#pragma once

#include <windows.h>

namespace Vela {

// Whether two rectangles share at least one pixel (an empty one shares none).
inline bool Intersects(const RECT& a, const RECT& b) {
    RECT common;
    return ::IntersectRect(&common, &a, &b) != FALSE;
}

}  // namespace Vela
