// What the controls share when they render their states side by side:
//   SlotCache       the cached-slot drawing of a control's DrawControl: the control writes
//                   only what it paints into one slot
//   DrawStripFrame  one frame of an image strip
//   DrawSlicedFrame an image in three slices along one axis (the scroll bars)
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <functional>
#include <initializer_list>

#include "vela/Geometry.h"

namespace Vela {

class MControl;

// A control's memory DC (MControl) as a row of slots, one rendering of the control each, of
// the control's size side by side: slot i at x = i x width. A control with several looks
// (normal, hover, pressed, disabled, ...) keeps each look it has shown; a slot is rendered
// when it is first shown after the control was out of date, so a re-render costs one slot
// and a later state change renders its slot once, then only copies it (a repaint request
// with update 0).
//
//     int MyButton::DrawControl(HDC& target, CRect) {
//         return SlotCache::Draw(*this, target, kStates, m_state,
//                                [this](HDC cache, int slot, CRect rect) { ... });
//     }
//
// A control that paints in layers (images, then titles) gives one painter per layer: a slot
// gets all its layers in order, a later one over an earlier one. Each slot's painting is cut
// at the slot's rectangle, so a painting reaching into its neighbour spoils no other slot.
class SlotCache {
public:
    // Paints slot (0 .. slots - 1) into cache within rect, its place in the cache DC, over
    // what lies behind the control (unless the control paints its own background) and the
    // earlier layers. The cache DC is clipped to rect meanwhile. It may create GDI+ objects
    // on cache; they must be gone when it returns.
    using PaintSlot = std::function<void(HDC cache, int slot, CRect rect)>;
    enum Background {
        kCopyBackground,  // a slot starts as a copy of the target under the control when it
                          // is rendered (in a paint, the parent has drawn there already)
        kOwnBackground,   // the painter fills each slot itself; nothing is copied
    };

    // The control's DrawControl: renders slot shown when it holds no rendering since the
    // control was last out of date, then copies it to the control's place in target. Nothing
    // for an empty control or a slot out of 0 .. slots - 1. Returns 1.
    static int Draw(MControl& control, HDC& target, int slots, int shown,
                    const PaintSlot& paint, Background background = kCopyBackground);
    static int Draw(MControl& control, HDC& target, int slots, int shown,
                    std::initializer_list<PaintSlot> layers,
                    Background background = kCopyBackground);

    // Renders slot as Draw does when it holds no rendering, without showing it: for a
    // control that composes one slot from another. The cache DC; null for an empty control
    // or a slot out of 0 .. slots - 1.
    static HDC Prepare(MControl& control, HDC& target, int slots, int slot,
                       std::initializer_list<PaintSlot> layers,
                       Background background = kCopyBackground);
    // Forgets slot's rendering (the others stay): it is rendered again when it is shown next.
    static void Forget(MControl& control, int slot);

private:
    static void RenderSlot(MControl& control, HDC& target, int slot,
                           std::initializer_list<PaintSlot> layers, Background background);
};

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
