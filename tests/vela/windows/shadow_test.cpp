// MShadow: its pixels from a parent's region, and the shadow window following a real dialog
// through moves, sizes, visibility, activation and destruction.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/UniqueHandle.h"
#include "harness/Pump.h"
#include "support/Pointer.h"
#include "support/ScreenPixels.h"
#include "vela/MShadow.h"
#include "vela/Manager.h"
#include "vela/PaintManager.h"
#include "vela/controls/SkinKit.h"
#include "vela/core/TestDialog.h"

using Vela::CRect;
using Harness::Pump;
using VelaDialogTest::TestDialog;

namespace {

// Away from the corners and the middle of the screen.
const CRect kPlace(1400, 600, 1640, 760);

// Callback for EnumThreadWindows: reads each window's class name into a 32-character buffer and
// appends the handle to the vector passed through the LPARAM when the name equals "ShadowWnd".
// Returning TRUE keeps the enumeration going, so every matching window is collected.
BOOL CALLBACK CollectShadow(HWND hwnd, LPARAM list) {
    wchar_t name[32] = {};
    ::GetClassNameW(hwnd, name, 32);
    if (lstrcmpW(name, L"ShadowWnd") == 0) reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

// Lists this thread's top-level windows of the shadow class. Tests count them to show that a
// dialog owns exactly one shadow window and that none remain after it is destroyed.
std::vector<HWND> ShadowWindows() {
    std::vector<HWND> found;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CollectShadow, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Presses of the left button that reached the window beneath the shadow's fringe.
int g_beneathPresses = 0;

// Counts WM_LBUTTONDOWN messages in g_beneathPresses and passes every message on to default
// processing.
LRESULT CALLBACK BeneathProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_LBUTTONDOWN) ++g_beneathPresses;
    return ::DefWindowProcW(hwnd, message, wparam, lparam);
}

CRect WindowRect(HWND hwnd) {
    RECT r = {};
    ::GetWindowRect(hwnd, &r);
    return r;
}

// What the screen shows in rect once two captures 50 ms apart agree (the last one after 3 s).
TestSupport::Pixels SettledCapture(const RECT& rect) {
    // At most 60 rounds of a 50 ms wait are made, which gives the 3 s limit. Each round pumps
    // messages so that pending paints and shadow updates reach the screen before the next capture.
    TestSupport::Pixels last = TestSupport::CaptureScreen(rect);
    for (int wait = 0; wait < 60; ++wait) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        Pump();
        TestSupport::Pixels now = TestSupport::CaptureScreen(rect);
        // Two equal captures in a row count as settled. If none match, the last capture is
        // returned.
        if (now == last) return now;
        last = std::move(now);
    }
    return last;
}

// Computes a shadow into a buffer with guard words on both sides.
class PixelShadow : public Vela::MShadow {
public:
    // Fills 64 words on each side of the shadow area. If a word still differs from this pattern
    // afterwards, something wrote outside the bitmap.
    static constexpr uint32_t kGuard = 0xA5A5A5A5u;
    // Sizes the bitmap as the parent grown by size on every side, then adds 128 words for the two
    // guard blocks. For example, 200 x 100 with size 10 gives 220 x 120 = 26400 words, plus 128.
    // MakeShadow writes from word 64 onward.
    std::vector<uint32_t> Make(HWND parent, int width, int height, int& shadowWidth,
                               int& shadowHeight, int size) {
        RECT rect = {0, 0, width, height};
        shadowWidth = width + 2 * size;
        shadowHeight = height + 2 * size;
        std::vector<uint32_t> buffer(static_cast<size_t>(shadowWidth) * shadowHeight + 128, 0);
        std::fill(buffer.begin(), buffer.begin() + 64, kGuard);
        std::fill(buffer.end() - 64, buffer.end(), kGuard);
        MakeShadow(buffer.data() + 64, parent, &rect);
        return buffer;
    }
    // Writes straight into the caller's buffer with no guards of its own, so the caller decides
    // what lies around the bits.
    void MakeInto(uint32_t* bits, HWND parent, RECT* rect) { MakeShadow(bits, parent, rect); }
};

class ShadowTest : public ::testing::Test {
protected:
    // Each test starts with the Manager's instance set to this executable's module.
    ShadowTest() { Vela::Manager::SetInstance(::GetModuleHandleW(nullptr)); }

    // A hidden popup of width x height with a rectangular window region.
    HWND RegionWindow(int width, int height) {
        // The popup is never shown, so the region is set without a redraw.
        HWND hwnd = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, width, height, nullptr,
                                      nullptr, nullptr, nullptr);
        ::SetWindowRgn(hwnd, ::CreateRectRgn(0, 0, width, height), FALSE);
        return hwnd;
    }

    // A shown dialog with a rounded region casting a shadow of size 10, offsets 5, 5.
    void Open(TestDialog& dialog, int size = 10) {
        // Runs inside CreatePopup, before the dialog is shown. The round region is one pixel
        // larger than the window because CreateRoundRectRgn leaves out its right and bottom edges.
        // Size 10 with offset 5, 5 places the shadow at parent.left - 10 + 5 = -5 and parent.right
        // + 10 + 5 = +15, the rect the tests expect.
        dialog.initUI = [size](TestDialog& d, CRect) {
            const CRect r = WindowRect(d.GetSafeHwnd());
            ::SetWindowRgn(d.GetSafeHwnd(), ::CreateRoundRectRgn(0, 0, r.Width() + 1, r.Height() + 1, 12, 12),
                           FALSE);
            d.CreateShadow(1, 0);
            d.SetPosition(5, 5);
            d.SetSize(size);
        };
        // A failing ASSERT here only leaves Open. The callers' own ASSERT on the shadow handle
        // then stops the test.
        ASSERT_NE(nullptr, dialog.CreatePopup(kPlace));
        ::ShowWindow(dialog.GetSafeHwnd(), SW_SHOWNOACTIVATE);
        ::UpdateWindow(dialog.GetSafeHwnd());
        // Handles the show and paint messages, so the shadow is positioned before the caller
        // inspects it.
        Pump();
    }
};

// Without SetPosition, the 220 x 120 result is pinned at fixed points. A value of 0x4B in the top
// two bytes appears 2 to 3 pixels from a side, 0x96 a little further in, and zero both at the
// centre and at the outermost corner. G and B stay zero because the colour is pure red.
TEST_F(ShadowTest, TheComputedShadowHasASoftEdgeACoreAndAHoleWhereTheParentCoversIt) {
    HWND parent = RegionWindow(200, 100);
    PixelShadow shadow;
    ASSERT_EQ(1, shadow.SetSize(10));
    ASSERT_EQ(1, shadow.SetColor(RGB(255, 0, 0)));  // red: the pixels' R byte, not B
    int w = 0, h = 0;
    const std::vector<uint32_t> buffer = shadow.Make(parent, 200, 100, w, h, 10);
    ASSERT_EQ(220, w);
    ASSERT_EQ(120, h);
    // Rows are stored bottom-up. Image row y is buffer row h - 1 - y, found after the 64 leading
    // guard words.
    auto at = [&](int x, int y) { return buffer[64 + static_cast<size_t>(h - 1 - y) * w + x]; };
    const struct {
        int x, y;
        uint32_t pixel;
    } cases[] = {
        {110, 2, 0x4B4B0000u},  {217, 50, 0x4B4B0000u}, {110, 117, 0x4B4B0000u},
        {212, 50, 0x96960000u}, {207, 50, 0x96960000u}, {110, 50, 0u}, {219, 119, 0u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(c.pixel, at(c.x, c.y));
    }
    ::DestroyWindow(parent);
}

// Size 1 with a horizontal offset of -35 gives a 62 x 42 bitmap. The offset is larger than the
// size, yet the guard words must survive and the core must still hold 150 in the top byte.
TEST_F(ShadowTest, AnOffsetPastTheSizeKeepsItsWritesInsideEachRowAndTheBitmap) {
    HWND parent = RegionWindow(60, 40);
    PixelShadow shadow;
    ASSERT_EQ(1, shadow.SetSize(1));
    ASSERT_EQ(1, shadow.SetPosition(-35, 5));
    int w = 0, h = 0;
    const std::vector<uint32_t> buffer = shadow.Make(parent, 60, 40, w, h, 1);
    // Both guard blocks are checked word by word, so a single stray write fails the test.
    for (int i = 0; i < 64; ++i) {
        ASSERT_EQ(PixelShadow::kGuard, buffer[i]);
        ASSERT_EQ(PixelShadow::kGuard, buffer[buffer.size() - 1 - i]);
    }
    // This block, x 5..35 and y 15..24, has to be solid core.
    for (int y = 15; y < 25; ++y) {
        for (int x = 5; x <= 35; ++x) {
            SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
            ASSERT_EQ(150u, buffer[64 + static_cast<size_t>(h - 1 - y) * w + x] >> 24);
        }
    }
    // A negative size larger than half the parent leaves no pixels and writes nothing.
    PixelShadow tiny;
    // A 60 x 40 parent with size -35 gives a width of 60 - 70 = -10 and a height of 40 - 70 = -30,
    // so nothing can be drawn. The 64 guard words passed as bits must stay unchanged.
    ASSERT_EQ(1, tiny.SetSize(-35));
    std::vector<uint32_t> guard(64, PixelShadow::kGuard);
    RECT rect = {0, 0, 60, 40};
    tiny.MakeInto(guard.data(), parent, &rect);
    EXPECT_EQ(std::vector<uint32_t>(64, PixelShadow::kGuard), guard);
    ::DestroyWindow(parent);
}

TEST_F(ShadowTest, TheShadowWindowFollowsItsParentThroughEveryChange) {
    TestDialog dialog;
    Open(dialog);
    HWND parent = dialog.GetSafeHwnd();
    HWND shadow = dialog.Manager().GetShadow().GetShadowWnd();
    ASSERT_NE(nullptr, shadow);
    // The computed shadow rect for size 10 and offset 5, 5, recalculated from the parent's current
    // rect.
    auto expected = [&] {
        const CRect p = WindowRect(parent);
        return CRect(p.left - 5, p.top - 5, p.right + 15, p.bottom + 15);
    };
    EXPECT_EQ(expected(), WindowRect(shadow));  // SetSize(10) drew it at once
    EXPECT_TRUE(::IsWindowVisible(shadow));

    // Each step gives the expected visibility afterwards. Only a visible shadow has its rect
    // checked. A disabled shadow must stay hidden while the parent moves, and "enable" must find
    // it at the moved parent's place.
    const struct {
        const char* name;
        std::function<void()> act;
        bool visible;
        bool paintFirst;  // a grown parent's shadow is redrawn at its next paint
    } steps[] = {
        {"move", [&] { ::SetWindowPos(parent, nullptr, 1380, 580, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); }, true, false},
        {"shrink", [&] { ::SetWindowPos(parent, nullptr, 0, 0, 200, 120, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); }, true, false},
        {"grow", [&] { ::SetWindowPos(parent, nullptr, 0, 0, 260, 170, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); }, true, true},
        {"hide", [&] { ::ShowWindow(parent, SW_HIDE); }, false, false},
        {"show", [&] { ::ShowWindow(parent, SW_SHOWNOACTIVATE); }, true, true},
        {"minimise", [&] { ::ShowWindow(parent, SW_SHOWMINNOACTIVE); }, false, false},
        {"restore", [&] { ::ShowWindow(parent, SW_SHOWNOACTIVATE); }, true, true},
        {"maximise", [&] { ::ShowWindow(parent, SW_MAXIMIZE); }, false, false},
        {"restore", [&] { ::ShowWindow(parent, SW_RESTORE); }, true, true},
        {"disable", [&] { dialog.Manager().DisableShadow(1); }, false, false},
        {"move while disabled", [&] { ::SetWindowPos(parent, nullptr, 1400, 600, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); }, false, false},
        {"enable", [&] { dialog.Manager().DisableShadow(0); }, true, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // Grow, show and restore update the shadow only when the parent paints, so the paint is
        // forced synchronously here.
        if (step.paintFirst) {
            ::RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
        Pump();
        // BOOL is turned into bool before the comparison.
        EXPECT_EQ(step.visible, ::IsWindowVisible(shadow) != FALSE);
        if (step.visible) {
            EXPECT_EQ(expected(), WindowRect(shadow));
        }
    }
    // After all the steps, still one shadow window: no step created a second one.
    EXPECT_EQ(1u, ShadowWindows().size());
}

TEST_F(ShadowTest, DraggedByTheRealPointerTheParentTakesItsShadowAlong) {
    TestDialog dialog;
    Open(dialog);
    HWND parent = dialog.GetSafeHwnd();
    HWND shadow = dialog.Manager().GetShadow().GetShadowWnd();
    ASSERT_NE(nullptr, shadow);
    const CRect start = WindowRect(parent);
    // A press on the dialog's background starts the window's move loop, which then reads
    // the moves and the release already queued.
    const POINT from = {start.left + 120, start.top + 80};
    // The target is 70 pixels left of and 50 pixels above the press point.
    const POINT to = {from.x - 70, from.y - 50};
    ASSERT_TRUE(TestSupport::MovePointerTo(from, 2000));
    // Two thousand is passed through to TestSupport as it stands.
    ASSERT_TRUE(TestSupport::SendPointerEvent(from, MOUSEEVENTF_LEFTDOWN));
    for (int step = 1; step <= 5; ++step) {
        // Integer steps of a fifth of the way: step 1 lands at from.x - 14, from.y - 10, and step
        // 5 lands on to.
        const POINT at = {from.x + (to.x - from.x) * step / 5, from.y + (to.y - from.y) * step / 5};
        ASSERT_TRUE(TestSupport::SendPointerTo(at));
    }
    ASSERT_TRUE(TestSupport::SendPointerEvent(to, MOUSEEVENTF_LEFTUP));
    // Waits up to 100 rounds of 20 ms, stopping as soon as the parent's left edge has moved.
    for (int wait = 0; wait < 100 && WindowRect(parent).left == start.left; ++wait) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        Pump();
    }
    Pump();
    const CRect moved = WindowRect(parent);
    // The parent must move by exactly the drag and keep its size.
    EXPECT_EQ(CRect(start.left - 70, start.top - 50, start.right - 70, start.bottom - 50), moved);
    EXPECT_EQ(CRect(moved.left - 5, moved.top - 5, moved.right + 15, moved.bottom + 15),
              WindowRect(shadow));
    EXPECT_TRUE(::IsWindowVisible(shadow));
}

TEST_F(ShadowTest, AGrownParentsShadowKeepsItsSizeUntilThePaint) {
    TestDialog dialog;
    Open(dialog);
    HWND parent = dialog.GetSafeHwnd();
    HWND shadow = dialog.Manager().GetShadow().GetShadowWnd();
    ASSERT_NE(nullptr, shadow);
    const CRect before = WindowRect(shadow);
    ::SetWindowPos(parent, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Straight after growing, the shadow keeps its old width.
    EXPECT_EQ(before.Width(), WindowRect(shadow).Width());
    ::RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // After the synchronous paint, the shadow is 300 + 2 * 10 = 320 wide and 200 + 20 = 220 high.
    EXPECT_EQ(320, WindowRect(shadow).Width());
    EXPECT_EQ(220, WindowRect(shadow).Height());
}

TEST_F(ShadowTest, ANegativeSizeShrinksTheShadowInsideTheParent) {
    TestDialog dialog;
    Open(dialog, -35);
    const CRect p = WindowRect(dialog.GetSafeHwnd());
    HWND shadow = dialog.Manager().GetShadow().GetShadowWnd();
    ASSERT_NE(nullptr, shadow);
    // Size -35 with offset 5 gives left = +35 + 5 = +40 and right = -35 + 5 = -30, so the shadow
    // lies inside the parent.
    EXPECT_EQ(CRect(p.left + 40, p.top + 40, p.right - 30, p.bottom - 30), WindowRect(shadow));
}

TEST_F(ShadowTest, TheShadowStaysDirectlyAboveItsParentAndMouseInputPassesThrough) {
    // A window beneath the dialog's fringe (not a static control: those let hit tests pass).
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &BeneathProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ShadowTestBeneath";
    ::RegisterClassW(&wc);
    // Placed 60 pixels up and left of the dialog and 400 x 300 in size, so it lies under the
    // dialog's whole shadow fringe.
    HWND beneath = ::CreateWindowExW(0, L"ShadowTestBeneath", L"", WS_POPUP | WS_VISIBLE, kPlace.left - 60,
                                     kPlace.top - 60, 400, 300, nullptr, nullptr, nullptr,
                                     nullptr);
    TestDialog dialog;
    Open(dialog);
    HWND parent = dialog.GetSafeHwnd();
    HWND shadow = dialog.Manager().GetShadow().GetShadowWnd();
    ASSERT_NE(nullptr, shadow);
    ::SetWindowPos(beneath, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::SetForegroundWindow(parent);
    ::SendMessageW(parent, WM_NCACTIVATE, TRUE, 0);
    Pump();
    // GW_HWNDPREV gives the window just above the parent in z-order.
    EXPECT_EQ(shadow, ::GetWindow(parent, GW_HWNDPREV));
    const CRect s = WindowRect(shadow);
    // Three pixels inside the shadow's bottom-right corner: outside the parent's rounded region
    // but inside the shadow rect.
    const POINT fringe = {s.right - 3, s.bottom - 3};
    // Hit testing skips the shadow window and finds the window beneath it.
    EXPECT_EQ(beneath, ::WindowFromPoint(fringe));
    // A real click there lands on the window beneath.
    g_beneathPresses = 0;
    POINT fringeInBeneath = fringe;
    ::ScreenToClient(beneath, &fringeInBeneath);
    ASSERT_TRUE(
        TestSupport::ClickClientWithPointer(beneath, fringeInBeneath.x, fringeInBeneath.y, 2000));
    // Waits up to 100 rounds of 20 ms for the press to arrive.
    for (int wait = 0; wait < 100 && g_beneathPresses == 0; ++wait) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        Pump();
    }
    // Exactly one press reached it, and none was lost to the shadow.
    EXPECT_EQ(1, g_beneathPresses);
    ::DestroyWindow(beneath);
}

TEST_F(ShadowTest, AnImageShadowFramesTheParentByItsCornersAndCopiesOver) {
    // A 30 x 30 frame: a 10-pixel blue border around a clear centre.
    VelaDialogTest::SkinFiles skin;
    ASSERT_TRUE(skin.Write(L"shadow_test_frame.png", 30, 30, [](int x, int y) -> Gdiplus::ARGB {
        // Opaque inside the outer 10 pixels and fully clear in the middle 10 x 10.
        const bool border = x < 10 || y < 10 || x >= 20 || y >= 20;
        return border ? 0xFF2040C0 : 0;
    }));
    TestDialog dialog;
    Open(dialog);
    HWND parent = dialog.GetSafeHwnd();
    HWND shadow = dialog.Manager().GetShadow().GetShadowWnd();
    ASSERT_NE(nullptr, shadow);
    ASSERT_EQ(1, dialog.Manager().GetShadow().SetShadowCorner(CRect(10, 10, 10, 10)));
    ASSERT_EQ(1, dialog.Manager().GetShadow().SetImage(L"shadow_test_frame.png"));
    const CRect p = WindowRect(parent);
    // With the image, the shadow is the parent grown by 10 on every side, without the 5, 5 shift
    // of the computed mode.
    EXPECT_EQ(CRect(p.left - 10, p.top - 10, p.right + 10, p.bottom + 10), WindowRect(shadow));

    TestDialog second;
    second.initUI = [](TestDialog& d, CRect) {
        const CRect r = WindowRect(d.GetSafeHwnd());
        ::SetWindowRgn(d.GetSafeHwnd(), ::CreateRectRgn(0, 0, r.Width(), r.Height()), FALSE);
    };
    // The second dialog gets a rectangular region and never calls CreateShadow.
    ASSERT_NE(nullptr, second.CreatePopup(CRect(1300, 500, 1400, 560)));
    ::ShowWindow(second.GetSafeHwnd(), SW_SHOWNOACTIVATE);
    Vela::MShadow& copy = second.Manager().GetShadow();
    // CopyShadow carries the settings over, including the shown state. Create must still be called
    // to make the copy's window.
    EXPECT_EQ(1, dialog.Manager().GetShadow().CopyShadow(&copy));
    EXPECT_EQ(1, copy.IsShowShadow());
    copy.Create(&second.Manager());
    HWND copied = copy.GetShadowWnd();
    ASSERT_NE(nullptr, copied);
    const CRect q = WindowRect(second.GetSafeHwnd());
    // The copied image and corners frame the second dialog by 10 on every side.
    EXPECT_EQ(CRect(q.left - 10, q.top - 10, q.right + 10, q.bottom + 10), WindowRect(copied));
}

// Owned by its parent, the shadow window lies above it: in no mode may it draw over the
// parent's own pixels. What the screen shows inside the parent's window region is the same
// with the shadow shown and hidden.
TEST_F(ShadowTest, InEveryModeTheParentsOwnPixelsShowAsWithoutTheShadow) {
    // Opaque to the middle: stretched over the whole shadow, none of it may reach the parent.
    VelaDialogTest::SkinFiles skin;
    // Every pixel is opaque red, so wherever the stretched image lands, it is visible.
    ASSERT_TRUE(skin.Write(L"shadow_test_solid.png", 60, 60,
                           [](int, int) -> Gdiplus::ARGB { return 0xFFE02020; }));
    TestDialog dialog;
    Open(dialog);
    HWND parent = dialog.GetSafeHwnd();
    Vela::MShadow& shadow = dialog.Manager().GetShadow();
    ASSERT_NE(nullptr, shadow.GetShadowWnd());
    // A light parent under a red shadow: any shadow pixel over it shows.
    dialog.Manager().SetBackColor(RGB(235, 235, 235), RGB(200, 200, 200));
    ::RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The cases run in order on the same shadow. Each one builds on the settings left by the one
    // before, so "uneven corners" still uses the solid image.
    const struct {
        const char* name;
        std::function<void()> set;
    } cases[] = {
        {"computed", [&] {
             shadow.SetColor(RGB(255, 0, 0));
             shadow.SetDarkness(255);
             shadow.SetSharpness(8);
         }},
        {"computed, offset past the size", [&] { shadow.SetPosition(20, -25); }},
        {"image", [&] {
             shadow.SetShadowCorner(CRect(12, 12, 12, 12));
             shadow.SetImage(L"shadow_test_solid.png");
         }},
        {"image, uneven corners", [&] { shadow.SetShadowCorner(CRect(3, 20, 33, 28)); }},
    };
    const CRect place = WindowRect(parent);
    Base::GdiObject<HRGN> region(::CreateRectRgn(0, 0, 0, 0));
    // The region is copied in window coordinates, then shifted onto the screen.
    ASSERT_NE(ERROR, ::GetWindowRgn(parent, region.get()));
    ::OffsetRgn(region.get(), place.left, place.top);  // screen coordinates
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        // The previous case re-enabled the shadow, so it must be visible again here.
        ASSERT_TRUE(::IsWindowVisible(shadow.GetShadowWnd()));
        // Activation puts the shadow directly above its parent, where it covers most.
        ::SendMessageW(parent, WM_NCACTIVATE, TRUE, 0);
        ASSERT_EQ(shadow.GetShadowWnd(), ::GetWindow(parent, GW_HWNDPREV));
        // The parent and its shadow around it.
        CRect around = WindowRect(shadow.GetShadowWnd());
        ::UnionRect(&around, &around, &place);
        const TestSupport::Pixels shown = SettledCapture(around);
        // Hides the shadow for the second capture, then turns it back on for the next case.
        dialog.Manager().DisableShadow(1);
        const TestSupport::Pixels alone = SettledCapture(around);
        dialog.Manager().DisableShadow(0);
        ASSERT_FALSE(shown.Empty());
        ASSERT_EQ(shown.width, alone.width);
        int inside = 0, outside = 0;  // pixels the shadow changed
        POINT first = {0, 0};
        for (int y = 0; y < shown.height; ++y) {
            for (int x = 0; x < shown.width; ++x) {
                // Differences of 24 or less are not counted as changes.
                if (TestSupport::ColourDistance(shown.At(x, y), alone.At(x, y)) <= 24) continue;
                // Pixel x, y is at around.left + x, around.top + y on the screen.
                if (!::PtInRegion(region.get(), around.left + x, around.top + y)) {
                    ++outside;
                } else if (inside++ == 0) {
                    first = {x, y};
                }
            }
        }
        // Without some change outside the region, inside == 0 would pass even if the shadow were
        // never drawn.
        EXPECT_LT(0, outside) << "the shadow did not show";
        EXPECT_EQ(0, inside) << "first at " << first.x << "," << first.y << " of " << around.left
                             << "," << around.top << ": " << std::hex << shown.At(first.x, first.y)
                             << " instead of " << alone.At(first.x, first.y);
    }
}

TEST_F(ShadowTest, AnImageResourceThatCannotBeLoadedLeavesTheComputedShadow) {
    TestDialog dialog;
    Open(dialog);
    HWND shadow = dialog.Manager().GetShadow().GetShadowWnd();
    ASSERT_NE(nullptr, shadow);
    // Corners much smaller than the size: the computed shadow needs its own, larger bitmap.
    ASSERT_EQ(1, dialog.Manager().GetShadow().SetShadowCorner(CRect(1, 1, 1, 1)));
    // SetImage reports 0 for this id.
    EXPECT_EQ(0, dialog.Manager().GetShadow().SetImage(static_cast<UINT>(59999)));
    const CRect p = WindowRect(dialog.GetSafeHwnd());
    // The shadow stays in its computed -5 / +15 frame.
    EXPECT_EQ(CRect(p.left - 5, p.top - 5, p.right + 15, p.bottom + 15), WindowRect(shadow));
}

TEST_F(ShadowTest, ASecondCreateKeepsOneWindowAndOneTakeOver) {
    TestDialog dialog;
    Open(dialog);
    HWND parent = dialog.GetSafeHwnd();
    // The procedure the parent has after Open, with the shadow already attached.
    const LONG_PTR proc = ::GetWindowLongPtrW(parent, GWLP_WNDPROC);
    dialog.CreateShadow(1, 0);
    dialog.CreateShadow(1, 1);
    // Repeated CreateShadow calls leave the parent's procedure as it was and add no window.
    EXPECT_EQ(proc, ::GetWindowLongPtrW(parent, GWLP_WNDPROC));
    EXPECT_EQ(1u, ShadowWindows().size());
    ::SetWindowPos(parent, nullptr, 1390, 590, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();  // a procedure installed over itself would never return
    // The shadow still follows the move with its offset of 5.
    EXPECT_EQ(WindowRect(parent).left - 5, WindowRect(dialog.Manager().GetShadow().GetShadowWnd()).left);
}

TEST_F(ShadowTest, DestroyingTheParentTakesTheShadowWindowAlongAlsoWhenDisabled) {
    // Runs once with the shadow enabled and once disabled.
    for (int disabled : {0, 1}) {
        SCOPED_TRACE(disabled);
        {
            TestDialog dialog;
            Open(dialog);
            dialog.Manager().DisableShadow(disabled);
            ASSERT_EQ(1u, ShadowWindows().size());
            dialog.DestroyWindow();
            // Destroying the parent removes the shadow window and clears the handle, even while
            // the shadow is disabled.
            EXPECT_TRUE(ShadowWindows().empty());
            EXPECT_EQ(nullptr, dialog.Manager().GetShadow().GetShadowWnd());
        }
        // Destroying the dialog object leaves no shadow window behind.
        EXPECT_TRUE(ShadowWindows().empty());
    }
}

TEST_F(ShadowTest, AManagerDeletedBeforeItsWindowGivesTheWindowItsProcedureBack) {
    HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, kPlace.left,
                                    kPlace.top, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ::SetWindowRgn(window, ::CreateRectRgn(0, 0, 200, 100), FALSE);
    const LONG_PTR original = ::GetWindowLongPtrW(window, GWLP_WNDPROC);
    auto manager = std::make_unique<Vela::PaintManager>();
    manager->Init(window, nullptr);
    // A PaintManager attached to a plain STATIC window swaps in its own procedure once the shadow
    // is created.
    manager->CreateShadow(1, 0);
    ASSERT_EQ(1, manager->SetSize(10));
    EXPECT_NE(original, ::GetWindowLongPtrW(window, GWLP_WNDPROC));
    EXPECT_EQ(1u, ShadowWindows().size());
    manager.reset();
    // Deleting the manager restores the STATIC procedure and destroys the shadow window.
    EXPECT_EQ(original, ::GetWindowLongPtrW(window, GWLP_WNDPROC));
    EXPECT_TRUE(ShadowWindows().empty());
    ::SetWindowPos(window, nullptr, 10, 10, 150, 80, SWP_NOZORDER | SWP_NOACTIVATE);
    ::DestroyWindow(window);
    // The move and the destroy happen after the manager is gone, so their messages go only to the
    // restored procedure.
    Pump();
}

TEST_F(ShadowTest, WithoutAHostWindowCreateDoesNothingAndSettersStillCheckTheirRanges) {
    Vela::PaintManager manager;
    // The manager was never given a window, so CreateShadow makes none.
    manager.CreateShadow(1, 0);
    EXPECT_EQ(nullptr, manager.GetShadow().GetShadowWnd());
    EXPECT_TRUE(ShadowWindows().empty());
    // The setters still check their ranges. Size is accepted at 35 and rejected at 36 and -36.
    // Sharpness 36 and darkness 256 are rejected. Position -35, 35 is accepted, and 0, 36 is
    // rejected.
    const struct {
        const char* name;
        std::function<int()> set;
        int result;
    } cases[] = {
        {"size 35", [&] { return manager.SetSize(35); }, 1},
        {"size 36", [&] { return manager.SetSize(36); }, 0},
        {"size -36", [&] { return manager.SetSize(-36); }, 0},
        {"sharpness 36", [&] { return manager.SetSharpness(36); }, 0},
        {"darkness 256", [&] { return manager.SetDarkness(256); }, 0},
        {"position -35, 35", [&] { return manager.SetPosition(-35, 35); }, 1},
        {"position 0, 36", [&] { return manager.SetPosition(0, 36); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, c.set());
    }
}

}  // namespace
