// Repeated redraws of the companion windows, and menus opened and closed again and again, leak
// no GDI object and no window; the GDI count
// they are measured by first shows that it sees objects come and go.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "support/GdiCount.h"
#include "support/Gdiplus.h"
#include "vela/MShadow.h"
#include "vela/Manager.h"
#include "vela/MenuWnd.h"
#include "vela/PaintManager.h"
#include "vela/core/TestDialog.h"

using Vela::CRect;
using VelaDialogTest::TestDialog;

namespace {

void Pump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

TEST(GdiObjectCount, SeesObjectsComeAndGo) {
    const long before = TestSupport::GdiObjectCount();
    ASSERT_GE(before, 0);
    std::vector<HBRUSH> brushes;
    for (int i = 0; i < 10; ++i) brushes.push_back(::CreateSolidBrush(RGB(i, 2 * i, 3 * i)));
    EXPECT_EQ(before + 10, TestSupport::GdiObjectCount());
    for (HBRUSH brush : brushes) ::DeleteObject(brush);
    EXPECT_EQ(before, TestSupport::GdiObjectCount());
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
    const long objects = TestSupport::GdiObjectCount();
    const long windows = TestSupport::ThreadWindowCount();
    ASSERT_GE(objects, 0);
    for (int i = 0; i < 200; ++i) cycle(10 + i % 3);
    EXPECT_EQ(objects, TestSupport::GdiObjectCount());
    EXPECT_EQ(windows, TestSupport::ThreadWindowCount());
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
    const long objects = TestSupport::GdiObjectCount();
    const long windows = TestSupport::ThreadWindowCount();
    ASSERT_GE(objects, 0);
    for (int i = 0; i < 200; ++i) cycle();
    EXPECT_EQ(objects, TestSupport::GdiObjectCount());
    EXPECT_EQ(windows, TestSupport::ThreadWindowCount());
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
    const long objects = TestSupport::GdiObjectCount();
    const long windows = TestSupport::ThreadWindowCount();
    ASSERT_GE(objects, 0);
    for (int i = 0; i < 200; ++i) cycle(i);
    EXPECT_EQ(objects, TestSupport::GdiObjectCount());
    EXPECT_EQ(windows, TestSupport::ThreadWindowCount());
}

}  // namespace
