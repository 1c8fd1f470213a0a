// LoadingWnd in a real window: the animation's frames on the screen as the test drives the
// ticks, its place, the close button under the real pointer, the message a click on it
// posts to the parent, and no window left behind when it is deleted while animating.
#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>

#include <memory>
#include <vector>

#include "support/Gdiplus.h"
#include "support/Pointer.h"
#include "support/ScreenPixels.h"
#include "support/Wait.h"
#include "vela/LoadingWnd.h"
#include "vela/Manager.h"
#include "vela/windows/CompanionKit.h"

using CompanionTest::FrameShown;
using CompanionTest::Pump;
using CompanionTest::PumpFor;
using Vela::CRect;
using Vela::LoadingWnd;

namespace {

const auto* const g_gdiplus =
    ::testing::AddGlobalTestEnvironment(new TestSupport::GdiplusEnvironment);

// 300 x 200, away from the corners and the middle of the screen.
const CRect kPlace(1400, 600, 1700, 800);
// Where a 300 x 200 window draws the 232 x 58 animation, in client coordinates.
const CRect kAnimation(34, 71, 266, 129);

// The parent: counts the close messages it gets.
int g_closeMessages = 0;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == LoadingWnd::kCloseClicked) ++g_closeMessages;
    return ::DefWindowProcW(hwnd, message, wparam, lparam);
}

class LoadingTest : public ::testing::Test {
protected:
    LoadingTest() { Vela::Manager::SetInstance(::GetModuleHandleW(nullptr)); }

    void SetUp() override {
        ASSERT_TRUE(CompanionTest::InstallCompanionArt());
        WNDCLASSW wc = {};
        wc.lpfnWndProc = &ParentProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"LoadingTestParent";
        ::RegisterClassW(&wc);
        parent = ::CreateWindowExW(0, L"LoadingTestParent", L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                   nullptr, wc.hInstance, nullptr);
        ASSERT_NE(nullptr, parent);
        g_closeMessages = 0;
        const std::wstring skins = Vela::Manager::GetSkinFolder();
        gif = CompanionTest::LoadFrames(skins + L"loading\\loading.gif");
        ASSERT_EQ(12u, gif.size());
        const auto strip = CompanionTest::LoadFrames(skins + L"img_sys_close.png");
        ASSERT_EQ(1u, strip.size());
        const int frameWidth = strip[0].width / 4;
        for (int f = 0; f < 4; ++f) {
            close.push_back(CompanionTest::Columns(strip[0], f * frameWidth, frameWidth));
        }
        closeRect = CRect(300 - 39, 10, 300 - 39 + frameWidth, 10 + strip[0].height);

        window = std::make_unique<LoadingWnd>();
        hwnd = window->CreateDlg(parent, kPlace);
        ASSERT_NE(nullptr, hwnd);
        ASSERT_TRUE(::KillTimer(hwnd, LoadingWnd::kAnimationTimer));  // the test drives it
        Pump();
    }

    void TearDown() override {
        window.reset();
        if (parent != nullptr) ::DestroyWindow(parent);
    }

    void Tick(int count) {
        for (int i = 0; i < count; ++i) ::SendMessageW(hwnd, WM_TIMER, LoadingWnd::kAnimationTimer, 0);
    }

    // The screen over a client rectangle of the window.
    TestSupport::Pixels Screen(CRect client) {
        client.Offset(kPlace.left, kPlace.top);
        return TestSupport::CaptureScreen(client);
    }

    // The frame the screen shows over a client rectangle once it is the expected one, or
    // what it shows after a second: the layered window's picture reaches the X screen a
    // little after its update returns, later on a busy machine.
    int ShownWithin(CRect where, const std::vector<TestSupport::Pixels>& frames, int expected) {
        int shown = -1;
        TestSupport::WaitUntil(
            [&] {
                Pump();
                shown = FrameShown(Screen(where), frames);
                return shown == expected;
            },
            1000);
        return shown;
    }
    int CloseShownWithin(int expected) {
        int shown = -1;
        TestSupport::WaitUntil([&] { return (shown = CloseFrameShown()) == expected; }, 1000);
        return shown;
    }

    // The close button's frame on the screen after a tick (-1: none of them).
    int CloseFrameShown() {
        Pump();
        Tick(1);
        return FrameShown(Screen(closeRect), close);
    }

    POINT ScreenPoint(int x, int y) { return POINT{kPlace.left + x, kPlace.top + y}; }
    POINT CloseCentre() {
        return ScreenPoint((closeRect.left + closeRect.right) / 2,
                           (closeRect.top + closeRect.bottom) / 2);
    }

    HWND parent = nullptr;
    std::unique_ptr<LoadingWnd> window;
    HWND hwnd = nullptr;
    std::vector<TestSupport::Pixels> gif;
    std::vector<TestSupport::Pixels> close;
    CRect closeRect;
};

TEST_F(LoadingTest, TwoTicksAFrameTheTwelveFramesWrapAndFillTheirPlace) {
    EXPECT_EQ(0, ShownWithin(kAnimation, gif, 0));
    for (int k = 1; k <= 13; ++k) {
        SCOPED_TRACE(k);
        Tick(1);
        Tick(1);
        EXPECT_EQ(k % 12, ShownWithin(kAnimation, gif, k % 12));
    }
    // One tick more is half a frame: the picture stays.
    Tick(1);
    EXPECT_EQ(1, ShownWithin(kAnimation, gif, 1));
    // Shifted by a pixel either way, the frame no longer matches: it fills exactly its place.
    for (const CRect& shifted : {CRect(33, 71, 265, 129), CRect(35, 71, 267, 129),
                                 CRect(34, 70, 266, 128), CRect(34, 72, 266, 130)}) {
        EXPECT_EQ(-1, FrameShown(Screen(shifted), gif));
    }
}

TEST_F(LoadingTest, TheRealPointerLightsAndPressesTheCloseButtonAndAReleaseOnItPostsOnce) {
    ASSERT_TRUE(TestSupport::MovePointerTo(ScreenPoint(150, 40), 2000));
    EXPECT_EQ(0, CloseShownWithin(0));
    ASSERT_TRUE(TestSupport::MovePointerTo(CloseCentre(), 2000));
    EXPECT_EQ(1, CloseShownWithin(1));
    ASSERT_TRUE(TestSupport::SendPointerEvent(CloseCentre(), MOUSEEVENTF_LEFTDOWN));
    PumpFor(100);
    EXPECT_EQ(2, CloseShownWithin(2));
    ASSERT_TRUE(TestSupport::SendPointerEvent(CloseCentre(), MOUSEEVENTF_LEFTUP));
    EXPECT_TRUE(TestSupport::WaitUntil(
        [] {
            Pump();
            return g_closeMessages > 0;
        },
        2000));
    PumpFor(200);
    EXPECT_EQ(1, g_closeMessages);
    EXPECT_EQ(1, CloseShownWithin(1));

    // A press and release elsewhere in the window posts nothing and leaves the button plain.
    ASSERT_TRUE(TestSupport::MovePointerTo(ScreenPoint(150, 40), 2000));
    ASSERT_TRUE(TestSupport::SendPointerEvent(ScreenPoint(150, 40), MOUSEEVENTF_LEFTDOWN));
    PumpFor(50);
    ASSERT_TRUE(TestSupport::SendPointerEvent(ScreenPoint(150, 40), MOUSEEVENTF_LEFTUP));
    PumpFor(200);
    EXPECT_EQ(1, g_closeMessages);
    EXPECT_EQ(0, CloseShownWithin(0));
}

TEST_F(LoadingTest, EveryTimeThePointerLeavesTheButtonGoesOutAgain) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(TestSupport::MovePointerTo(CloseCentre(), 2000));
        PumpFor(50);
        EXPECT_EQ(1, CloseShownWithin(1));
        // Straight out of the window, with no move inside it on the way.
        ASSERT_TRUE(TestSupport::MovePointerTo(ScreenPoint(150, 400), 2000));
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return CloseFrameShown() == 0; }, 2000));
    }
}

TEST(LoadingLife, DeletedWhileAnimatingItLeavesNoWindow) {
    Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
    ASSERT_TRUE(CompanionTest::InstallCompanionArt());
    auto window = std::make_unique<LoadingWnd>();
    HWND hwnd = window->CreateDlg(nullptr, kPlace);
    ASSERT_NE(nullptr, hwnd);
    PumpFor(60);  // a few real ticks
    window.reset();
    EXPECT_FALSE(::IsWindow(hwnd));
    PumpFor(100);  // a tick still queued must find no object
}

}  // namespace
