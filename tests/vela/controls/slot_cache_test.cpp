// The cached-slot drawing (SlotCache): which slot is rendered when and when the shown one is
// only copied out, the background under a slot, the order of layers, a painting that reaches
// past its slot, an empty control.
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

// A canvas pixel (0xRRGGBB) as a COLORREF.
COLORREF Rgb(DWORD pixel) { return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF); }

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

using Calls = std::vector<std::pair<int, int>>;

TEST(SlotCache, RendersTheShownSlotWhenFirstShownAndCopiesItWhileValid) {
    Recorder top;
    Slotted control(&top, CRect(10, 10, 30, 20));
    Canvas canvas(40, 30, kBackground);
    const DWORD kOther = 0xFF000000;  // what lies behind later

    // The first paint renders the shown slot only, layer by layer, over what lies behind.
    control.Draw(canvas.dc(), CRect(0, 0, 40, 30));
    EXPECT_EQ((Calls{{0, 0}, {1, 0}}), control.calls);
    EXPECT_EQ(1, control.GetUpdate());
    EXPECT_EQ(0xFF0000u, canvas.Rgb(11, 11));
    EXPECT_EQ(0xFFFFFFu, canvas.Rgb(15, 11));
    EXPECT_EQ(kBackground, canvas.Rgb(20, 15));

    // Another state while the cache is valid: its slot is rendered when first shown, over
    // what lies behind the control then, and shown.
    control.calls.clear();
    control.shown = 2;
    canvas.Fill(kOther);
    control.Draw(canvas.dc(), CRect(0, 0, 40, 30));
    EXPECT_EQ((Calls{{0, 2}, {1, 2}}), control.calls);
    EXPECT_EQ(0x0000FFu, canvas.Rgb(11, 11));
    EXPECT_EQ(0xFFFFFFu, canvas.Rgb(15, 11));
    EXPECT_EQ(0u, canvas.Rgb(20, 15));

    // A slot rendered before is only copied, also when what lies behind has changed: it
    // keeps the background it was made over.
    for (const int shown : {0, 2}) {
        SCOPED_TRACE(shown);
        control.calls.clear();
        control.shown = shown;
        canvas.Fill(0xFF405060);
        control.Draw(canvas.dc(), CRect(0, 0, 40, 30));
        EXPECT_TRUE(control.calls.empty());
        EXPECT_EQ(kSlotColors[shown], Rgb(canvas.Rgb(11, 11)));
        EXPECT_EQ(shown == 0 ? kBackground : 0u, canvas.Rgb(20, 15));
    }

    // Marked out of date: every slot is forgotten; the shown one is rendered again over the
    // new background, and another one again when it is shown next.
    control.SetUpdate(0, 0);
    control.calls.clear();
    canvas.Fill(kOther);
    control.Draw(canvas.dc(), CRect(0, 0, 40, 30));
    EXPECT_EQ((Calls{{0, 2}, {1, 2}}), control.calls);
    EXPECT_EQ(0x0000FFu, canvas.Rgb(11, 11));
    EXPECT_EQ(0u, canvas.Rgb(20, 15));
    control.calls.clear();
    control.shown = 0;
    canvas.Fill(0xFF405060);
    control.Draw(canvas.dc(), CRect(0, 0, 40, 30));
    EXPECT_EQ((Calls{{0, 0}, {1, 0}}), control.calls);
    EXPECT_EQ(0xFF0000u, canvas.Rgb(11, 11));
    EXPECT_EQ(0x405060u, canvas.Rgb(20, 15));
}

TEST(SlotCache, APaintingReachingPastItsSlotSpoilsNoOther) {
    // Each slot's layer fills its own slot and the one right of it in its colour.
    class Spilling : public Vela::MControl {
    public:
        Spilling(Vela::MObject* parent, CRect rect) : MControl(parent, 1, rect, 1, 1, 1) {}
        int DrawControl(HDC& target, CRect) override {
            return SlotCache::Draw(*this, target, 3, shown, [](HDC cache, int slot, CRect rect) {
                const CRect spill(rect.left, 0, rect.right + rect.Width(), rect.Height());
                HBRUSH brush = ::CreateSolidBrush(kSlotColors[slot]);
                ::FillRect(cache, &spill, brush);
                ::DeleteObject(brush);
            });
        }
        int shown = 0;
    };
    Recorder top;
    Spilling control(&top, CRect(10, 10, 30, 20));
    Canvas canvas(40, 30, kBackground);
    // Slot 1 first, then slot 0 (reaching into slot 1), slot 2, then slot 1 again: every
    // slot shows its own colour over all of the control.
    for (const int shown : {1, 0, 2, 1, 0}) {
        SCOPED_TRACE(shown);
        control.shown = shown;
        canvas.Fill(kBackground);
        control.Draw(canvas.dc(), CRect(0, 0, 40, 30));
        for (const int x : {10, 20, 29}) EXPECT_EQ(kSlotColors[shown], Rgb(canvas.Rgb(x, 15)));
    }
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
