// The cached-slot drawing (SlotCache): when the slots are rendered and when the shown one is
// only copied out, the background under every slot, the order of layers, an empty control.
#include <gtest/gtest.h>

#include <windows.h>

#include <utility>
#include <vector>

#include "controls/SlotPainting.h"
#include "support/Canvas.h"
#include "vela/MControl.h"
#include "vela/controls/ControlKit.h"

using Vela::CRect;
using Vela::SlotCache;
using TestSupport::Canvas;
using VelaTest::Recorder;

namespace {

const DWORD kBackground = 0x00203040;  // what lies behind the control
const COLORREF kSlotColors[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};

// Three slots: the first layer marks a 4 x 4 square at each slot's top-left in the slot's
// colour, the second a white square right of it; both record their calls.
class Slotted : public Vela::MControl {
public:
    Slotted(Vela::MObject* parent, CRect rect) : MControl(parent, 1, rect, 1, 1, 1) {}

    int DrawControl(HDC& target, CRect) override {
        return SlotCache::Draw(
            *this, target, 3, shown,
            {[this](HDC cache, int slot, CRect rect) {
                 Fill(cache, CRect(rect.left, 0, rect.left + 4, 4), kSlotColors[slot]);
                 calls.emplace_back(0, slot);
             },
             [this](HDC cache, int slot, CRect rect) {
                 Fill(cache, CRect(rect.left + 4, 0, rect.left + 8, 4), RGB(255, 255, 255));
                 calls.emplace_back(1, slot);
             }});
    }

    int shown = 0;
    std::vector<std::pair<int, int>> calls;  // (layer, slot)

private:
    static void Fill(HDC dc, CRect rect, COLORREF color) {
        HBRUSH brush = ::CreateSolidBrush(color);
        ::FillRect(dc, &rect, brush);
        ::DeleteObject(brush);
    }
};

}  // namespace

TEST(SlotCache, RendersTheSlotsOnlyWhileOutOfDateAndCopiesTheShownOne) {
    Recorder top;
    Slotted control(&top, CRect(10, 10, 30, 20));
    Canvas canvas(40, 30, kBackground);

    // The first paint renders every slot, layer by layer, and shows slot 0.
    control.Draw(canvas.dc(), CRect(0, 0, 40, 30));
    const std::vector<std::pair<int, int>> layered = {{0, 0}, {0, 1}, {0, 2},
                                                      {1, 0}, {1, 1}, {1, 2}};
    EXPECT_EQ(layered, control.calls);
    EXPECT_EQ(1, control.GetUpdate());
    EXPECT_EQ(0xFF0000u, canvas.Rgb(11, 11));
    EXPECT_EQ(0xFFFFFFu, canvas.Rgb(15, 11));
    EXPECT_EQ(kBackground, canvas.Rgb(20, 15));  // each slot starts from what lies behind

    // Another state while the cache is valid: no rendering, another slot copied, also when
    // what lies behind has changed.
    control.calls.clear();
    control.shown = 2;
    canvas.Fill(0xFF000000);
    control.Draw(canvas.dc(), CRect(0, 0, 40, 30));
    EXPECT_TRUE(control.calls.empty());
    EXPECT_EQ(0x0000FFu, canvas.Rgb(11, 11));
    EXPECT_EQ(kBackground, canvas.Rgb(20, 15));  // the background the slots were made over

    // Marked out of date: rendered again over the new background.
    control.SetUpdate(0, 0);
    canvas.Fill(0xFF000000);
    control.Draw(canvas.dc(), CRect(0, 0, 40, 30));
    EXPECT_EQ(layered, control.calls);
    EXPECT_EQ(0x0000FFu, canvas.Rgb(11, 11));
    EXPECT_EQ(0u, canvas.Rgb(20, 15));
}

TEST(SlotCache, AnEmptyControlPaintsNothing) {
    Recorder top;
    Canvas canvas(40, 30, kBackground);
    for (const CRect rect : {CRect(10, 10, 10, 20), CRect(10, 10, 30, 10)}) {
        Slotted control(&top, rect);
        EXPECT_EQ(1, control.DrawControl(canvas.dc(), CRect(0, 0, 40, 30)));
        EXPECT_TRUE(control.calls.empty());
        EXPECT_EQ(0, control.GetUpdate());
    }
}
