// Repeated redraws of the companion windows, and menus opened and closed again and again, leak
// no GDI object and no window; the GDI count
// they are measured by first shows that it sees objects come and go.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "harness/GdiCount.h"
#include "support/Gdiplus.h"
#include "vela/LoadingWnd.h"
#include "vela/MShadow.h"
#include "vela/Manager.h"
#include "vela/MenuWnd.h"
#include "vela/PaintManager.h"
#include "vela/core/TestDialog.h"
#include "vela/windows/CompanionKit.h"

using CompanionTest::Pump;
using Vela::CPoint;
using Vela::CRect;
using VelaDialogTest::TestDialog;

namespace {

// The bubble and the loading window draw with GDI+.
const auto* const g_gdiplus =
    ::testing::AddGlobalTestEnvironment(new TestSupport::GdiplusEnvironment);

TEST(GdiObjectCount, SeesObjectsComeAndGo) {
    const long before = Harness::GdiObjectCount();
    ASSERT_GE(before, 0);
    std::vector<HBRUSH> brushes;
    for (int i = 0; i < 10; ++i) brushes.push_back(::CreateSolidBrush(RGB(i, 2 * i, 3 * i)));
    EXPECT_EQ(before + 10, Harness::GdiObjectCount());
    for (HBRUSH brush : brushes) ::DeleteObject(brush);
    EXPECT_EQ(before, Harness::GdiObjectCount());
}

TEST(CompanionCycles, AShadowRedrawnAgainAndAgainKeepsItsObjectsAndWindows) {
    Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
    TestDialog dialog;
    dialog.initUI = [](TestDialog& d, CRect) {
        ::SetWindowRgn(d.GetSafeHwnd(), ::CreateRoundRectRgn(0, 0, 241, 161, 12, 12), FALSE);
        d.CreateShadow(1, 0);
        d.SetSize(10);
    };
    ASSERT_NE(nullptr, dialog.CreatePopup(CRect(1400, 600, 1640, 760)));
    HWND parent = dialog.GetSafeHwnd();
    ::ShowWindow(parent, SW_SHOWNOACTIVATE);
    ::RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    auto cycle = [&](int size) {
        ASSERT_EQ(1, dialog.SetSize(size));  // a redraw of the shown shadow
        Pump();
    };
    for (int i = 0; i < 10; ++i) cycle(10 + i % 3);
    ASSERT_NE(nullptr, dialog.Manager().GetShadow().GetShadowWnd());
    const long objects = Harness::GdiObjectCount();
    const long windows = Harness::ThreadWindowCount();
    ASSERT_GE(objects, 0);
    for (int i = 0; i < 200; ++i) cycle(10 + i % 3);
    EXPECT_EQ(objects, Harness::GdiObjectCount());
    EXPECT_EQ(windows, Harness::ThreadWindowCount());
}

TEST(CompanionCycles, AShadowShownAndHiddenWithItsParentKeepsItsObjectsAndWindows) {
    Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
    TestDialog dialog;
    dialog.initUI = [](TestDialog& d, CRect) {
        ::SetWindowRgn(d.GetSafeHwnd(), ::CreateRoundRectRgn(0, 0, 241, 161, 12, 12), FALSE);
        d.CreateShadow(1, 0);
        d.SetSize(10);
    };
    ASSERT_NE(nullptr, dialog.CreatePopup(CRect(1400, 600, 1640, 760)));
    HWND parent = dialog.GetSafeHwnd();
    HWND shadow = dialog.Manager().GetShadow().GetShadowWnd();
    ASSERT_NE(nullptr, shadow);
    auto cycle = [&] {
        ::ShowWindow(parent, SW_SHOWNOACTIVATE);
        ::RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Pump();
        ASSERT_TRUE(::IsWindowVisible(shadow));
        ::ShowWindow(parent, SW_HIDE);
        Pump();
        ASSERT_FALSE(::IsWindowVisible(shadow));
    };
    for (int i = 0; i < 10; ++i) cycle();
    const long objects = Harness::GdiObjectCount();
    const long windows = Harness::ThreadWindowCount();
    ASSERT_GE(objects, 0);
    for (int i = 0; i < 200; ++i) cycle();
    EXPECT_EQ(objects, Harness::GdiObjectCount());
    EXPECT_EQ(windows, Harness::ThreadWindowCount());
}

// Each cycle creates a menu (three items and a separator), shows it without activating it,
// closes it as a click would (its posted close) and deletes it. Not activated: under Wine an
// activated window counts as a window manager's, and hiding it waits 2 s for an answer that
// never comes on a display without a window manager.
TEST(CompanionCycles, AMenuOpenedAndClosedAgainAndAgainKeepsItsObjectsAndWindows) {
    Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
    TestSupport::GdiplusSession gdiplus;  // the items measure and draw their titles
    auto cycle = [](int i) {
        Vela::MenuWnd menu(nullptr);
        ASSERT_EQ(1, menu.Create(nullptr, Vela::CPoint(1300 + i % 5, 300), WM_APP + 1));
        menu.AddMenu(L"Open", 11, -1, 0, 0);
        menu.AddMenu(L"Units", 12, -1, 0, 0);
        menu.AddSeparator(13, nullptr);
        menu.AddMenu(L"About", 14, -1, 0, 0);
        HWND hwnd = menu.GetSafeHwnd();
        ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
        ::UpdateWindow(hwnd);
        menu.CloseWindow();
        Pump();
        ASSERT_FALSE(::IsWindow(hwnd));
    };
    for (int i = 0; i < 10; ++i) cycle(i);
    const long objects = Harness::GdiObjectCount();
    const long windows = Harness::ThreadWindowCount();
    ASSERT_GE(objects, 0);
    for (int i = 0; i < 200; ++i) cycle(i);
    EXPECT_EQ(objects, Harness::GdiObjectCount());
    EXPECT_EQ(windows, Harness::ThreadWindowCount());
}

TEST(CompanionCycles, ABubbleShownAndHiddenAgainAndAgainKeepsItsObjectsAndWindows) {
    Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
    ASSERT_TRUE(CompanionTest::InstallCompanionArt());
    TestDialog dialog;
    ASSERT_NE(nullptr, dialog.CreatePopup(CRect(1400, 600, 1640, 760)));
    ::ShowWindow(dialog.GetSafeHwnd(), SW_SHOWNOACTIVATE);
    Pump();
    Vela::PaintManager& manager = dialog.Manager();
    // Two messages in turn: each cycle lays out, moves and paints the bubble anew. (The
    // bubble is activated when it appears; this program's windows are unmanaged, or Wine
    // would wait 2 s at each hide for a window manager: scripts/wine-env.sh.)
    auto cycle = [&](int i) {
        ASSERT_EQ(1, manager.SetAirBladderMsg(i % 2 ? L"one line" : L"two\nlines",
                                              CPoint(700, 300), 1, 3));
        manager.ShowAirBladder(SW_SHOWNOACTIVATE, 0);
        Pump();
        manager.ShowAirBladder(0, 0);
        Pump();
    };
    for (int i = 0; i < 10; ++i) cycle(i);
    const long objects = Harness::GdiObjectCount();
    const long windows = Harness::ThreadWindowCount();
    ASSERT_GE(objects, 0);
    for (int i = 0; i < 200; ++i) cycle(i);
    EXPECT_EQ(objects, Harness::GdiObjectCount());
    EXPECT_EQ(windows, Harness::ThreadWindowCount());
}

TEST(CompanionCycles, ALoadingWindowShownAndHiddenAgainAndAgainKeepsItsObjectsAndWindows) {
    Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
    ASSERT_TRUE(CompanionTest::InstallCompanionArt());
    Vela::LoadingWnd loading;
    HWND hwnd = loading.CreateDlg(nullptr, CRect(1400, 600, 1700, 800));
    ASSERT_NE(nullptr, hwnd);
    ASSERT_TRUE(::KillTimer(hwnd, Vela::LoadingWnd::kAnimationTimer));
    // Each cycle draws two frames of the animation between showing and hiding.
    auto cycle = [&] {
        ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
        for (int tick = 0; tick < 4; ++tick) {
            ::SendMessageW(hwnd, WM_TIMER, Vela::LoadingWnd::kAnimationTimer, 0);
        }
        Pump();
        ::ShowWindow(hwnd, SW_HIDE);
        Pump();
    };
    for (int i = 0; i < 10; ++i) cycle();
    const long objects = Harness::GdiObjectCount();
    const long windows = Harness::ThreadWindowCount();
    ASSERT_GE(objects, 0);
    for (int i = 0; i < 200; ++i) cycle();
    EXPECT_EQ(objects, Harness::GdiObjectCount());
    EXPECT_EQ(windows, Harness::ThreadWindowCount());
}

}  // namespace
