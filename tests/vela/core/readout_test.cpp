// The temperature readout drawn once per shown value and kept by the window's frame: after
// each change (a paint again, part of its box repainted, another value, something else under
// it, the value back) the window shows in the readout's box exactly what a frame painted
// afresh shows, in a plain and in a layered window.
#include <gtest/gtest.h>

#include <windows.h>

#include "vela/Manager.h"
#include "vela/core/PaintKit.h"

using PaintTest::HostWindow;
using Vela::CRect;
using VelaTest::Box;
using VelaTest::Frame;

namespace {

const int kWidth = 340, kHeight = 250;
const CRect kTextBox(kWidth / 2 - 60, 70, kWidth / 2 + 60, 130);
const RECT kCorner = {0, kHeight - 1, 1, kHeight};

void ReadFrame(HostWindow& window, Frame& into) {
    ASSERT_EQ(::SendMessageW(window.GetSafeHwnd(), WM_PRINTCLIENT,
                             reinterpret_cast<WPARAM>(into.dc()), PRF_CLIENT),
              1);
}

}  // namespace

TEST(PaintManagerReadout, TheKeptReadoutShowsWhatAFreshPaintShows) {
    Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
    enum Change { Whole, Again, HalfOfTheBox, Value52, UnderIt, ValueBack };
    const Change changes[] = {Whole, Again, HalfOfTheBox, Value52, UnderIt, HalfOfTheBox,
                              ValueBack};
    for (const int layered : {0, 1}) {
        SCOPED_TRACE(layered ? "layered" : "plain");
        HostWindow window(CRect(100, 100, 100 + kWidth, 100 + kHeight));
        auto& manager = window.manager;
        manager.SetLayeredWindow(layered);
        manager.SetBackColor(RGB(10, 20, 30), RGB(200, 100, 50));
        manager.EnableDrawInfo(1);
        // Under the left part of the number: its colour changes once.
        Box* under = window.Add(new Box(&window, 7, CRect(100, 60, 170, 140), RGB(0, 90, 160)));
        Vela::Manager::SetCPUTemp(47.9f);
        for (Change change : changes) {
            SCOPED_TRACE(static_cast<int>(change));
            switch (change) {
            case Whole:
            case Again: ::InvalidateRect(window.GetSafeHwnd(), nullptr, FALSE); break;
            case HalfOfTheBox: {
                const RECT half = {kTextBox.left + 30, kTextBox.top, kTextBox.left + 90,
                                   kTextBox.bottom};
                ::InvalidateRect(window.GetSafeHwnd(), &half, FALSE);
                break;
            }
            case Value52:
                // A paint anywhere: the overlay adds its box when the number changed.
                Vela::Manager::SetCPUTemp(52.0f);
                ::InvalidateRect(window.GetSafeHwnd(), &kCorner, FALSE);
                break;
            case UnderIt:
                under->color = RGB(160, 40, 0);
                under->UpdateControl(1, 0);
                break;
            case ValueBack:
                Vela::Manager::SetCPUTemp(47.9f);
                ::InvalidateRect(window.GetSafeHwnd(), &kCorner, FALSE);
                break;
            }
            ASSERT_EQ(1, manager.PaintWindow());
            Frame shown(kWidth, kHeight);
            ReadFrame(window, shown);
            Frame fresh(manager, kWidth, kHeight);
            int differing = 0;
            for (int y = kTextBox.top; y < kTextBox.bottom; ++y) {
                for (int x = kTextBox.left; x < kTextBox.right; ++x) {
                    if (shown.Pixel(x, y) != fresh.Pixel(x, y)) ++differing;
                }
            }
            EXPECT_EQ(0, differing);
        }
        // The number is there: the box is not the background alone.
        Frame shown(kWidth, kHeight);
        ReadFrame(window, shown);
        int ink = 0;
        for (int x = kTextBox.left; x < kTextBox.right; ++x) {
            if ((shown.Pixel(x, 100) & 0xFFFFFF) != (shown.Pixel(kTextBox.left, 100) & 0xFFFFFF)) {
                ++ink;
            }
        }
        EXPECT_GT(ink, 10);
    }
}
