// What the two-valued buttons share when they render their states side by side.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include "vela/Geometry.h"

namespace Vela {

// Frame index of a strip of frames frameWidth x frameHeight side by side, drawn into dst
// (stretched when dst has another size). Nothing without an image, for an empty frame, or
// when the strip has fewer frames than index + 1.
void DrawStripFrame(Gdiplus::Graphics& graphics, Gdiplus::Image* image, int frameWidth,
                    int frameHeight, int index, CRect dst);

// The source rectangle of image drawn into dst in three slices along one axis (vertical:
// top to bottom): a cap of cap pixels from each end at its length, the middle stretched
// between them; across the axis every slice is stretched to dst.
void DrawSlicedFrame(Gdiplus::Graphics& graphics, Gdiplus::Image* image, CRect src, CRect dst,
                     bool vertical, int cap);

}  // namespace Vela
