// MAirBladder through the paint manager of a real dialog: where each mode puts the bubble,
// its 5-second hide timer, hiding on a timer tick and on focus loss, the owner key of
// ShowAirBladder, and no window left behind when the manager or the bubble goes.
#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>

#include <cmath>
#include <memory>
#include <string>

#include "support/Gdiplus.h"
#include "support/Pointer.h"
#include "support/Wait.h"
#include "vela/MAirBladder.h"
#include "vela/Manager.h"
#include "vela/PaintManager.h"
#include "vela/core/TestDialog.h"
#include "vela/windows/CompanionKit.h"

using CompanionTest::Pump;
using Vela::CPoint;
using Vela::CRect;
using VelaDialogTest::TestDialog;

namespace {

// Registered with gtest, whose global environments set up before the first test and tear down
// after the last, so GDI+ is running for Measure and for the bubble's own drawing in every test
// here.
const auto* const g_gdiplus =
    ::testing::AddGlobalTestEnvironment(new TestSupport::GdiplusEnvironment);

// A 300 x 200 popup in screen coordinates, so client point (150, 100) used in the focus test is
// its middle.
const CRect kDialogPlace(1300, 500, 1600, 700);

// Passed to FindBubble through the LPARAM: owner is the input to match, bubble is filled in on a
// match and otherwise keeps the null it starts with.
struct Found {
    HWND owner;
    HWND bubble;
};

// Both the title and the owner must match, so a bubble made for another host is skipped; returning
// FALSE stops the enumeration at the first match.
BOOL CALLBACK FindBubble(HWND hwnd, LPARAM found) {
    auto* f = reinterpret_cast<Found*>(found);
    wchar_t name[64] = {};
    ::GetWindowTextW(hwnd, name, 64);
    if (lstrcmpW(name, L"AirBladder Window") == 0 && ::GetWindow(hwnd, GW_OWNER) == f->owner) {
        f->bubble = hwnd;
        return FALSE;
    }
    return TRUE;
}

// The bubble window the manager made for the host window, null when there is none.
HWND BubbleOf(HWND host) {
    Found found = {host, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindBubble, reinterpret_cast<LPARAM>(&found));
    return found.bubble;
}

// The text's size as the library measures it, worked out here from the library's embedded
// font at 14 pixels: the width of the laid-out glyph outlines, rounded up; one line's
// height from the font's line spacing (+1 when whole, else +4).
struct TextSize {
    int width = 0;
    int lineHeight = 0;
};

// If resource 106 is missing, or the font collection does not yield exactly one family, this
// returns a zero size, which the placement test's ASSERT_GT checks turn into a failure rather than
// wrong rectangles.
TextSize Measure(const std::wstring& text) {
    TextSize size;
    HMODULE vela = ::GetModuleHandleW(L"Vela.dll");
    HRSRC found = ::FindResourceW(vela, MAKEINTRESOURCEW(106), L"TTF");
    if (found == nullptr) return size;
    const void* data = ::LockResource(::LoadResource(vela, found));
    Gdiplus::PrivateFontCollection collection;
    collection.AddMemoryFont(data, static_cast<INT>(::SizeofResource(vela, found)));
    Gdiplus::FontFamily family;
    int families = 0;
    collection.GetFamilies(1, &family, &families);
    if (families != 1) return size;
    Gdiplus::StringFormat format;
    format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap |
                          Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    Gdiplus::GraphicsPath path;
    path.AddString(text.c_str(), static_cast<INT>(text.size()), &family,
                   Gdiplus::FontStyleRegular, 14.0f, Gdiplus::RectF(0, 0, 0, 0), &format);
    Gdiplus::RectF bounds;
    path.GetBounds(&bounds);
    const Gdiplus::Font font(&family, 14.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    const Gdiplus::REAL height = font.GetHeight(0.0f);
    // The width comes from the bounds of the glyph outlines laid out as a path, not from advance
    // widths, so it covers only the inked extent of the longest line.
    size.width = static_cast<int>(std::ceil(bounds.Width));
    // For example, a height of 16.0 gives 17, while 16.4 gives 16 + 4 = 20.
    size.lineHeight = height == std::floor(height) ? static_cast<int>(height) + 1
                                                   : static_cast<int>(height) + 4;
    return size;
}

CRect WindowRect(HWND hwnd) {
    RECT r = {};
    ::GetWindowRect(hwnd, &r);
    return r;
}

class BubbleTest : public ::testing::Test {
protected:
    // The instance is set in the constructor so that it is in place before SetUp installs the art
    // and creates the dialog.
    BubbleTest() { Vela::Manager::SetInstance(::GetModuleHandleW(nullptr)); }

    void SetUp() override {
        ASSERT_TRUE(CompanionTest::InstallCompanionArt());
        ASSERT_NE(nullptr, dialog.CreatePopup(kDialogPlace));
        ::ShowWindow(dialog.GetSafeHwnd(), SW_SHOW);
        ::UpdateWindow(dialog.GetSafeHwnd());
        // The pump lets the show and paint messages run, so each test starts with the dialog
        // drawn.
        Pump();
    }

    // A message through the manager; the bubble window it made.
    HWND Say(const std::wstring& text, CPoint point, int type, int mode) {
        // The pump lets the bubble's create, move and show messages run before the thread's
        // windows are searched for it.
        EXPECT_EQ(1, dialog.Manager().SetAirBladderMsg(text, point, type, mode));
        Pump();
        return BubbleOf(dialog.GetSafeHwnd());
    }

    TestDialog dialog;
};

TEST_F(BubbleTest, EachModePlacesTheBubbleAroundItsAnchorByTheMeasuredText) {
    const std::wstring text = L"Fan speed\nreads 1200 rpm";
    const TextSize size = Measure(text);
    ASSERT_GT(size.width, 0);
    ASSERT_GT(size.lineHeight, 0);
    const int tw = size.width;
    // The text has one line break, so two lines tall.
    const int th = 2 * size.lineHeight;
    const int x = 700, y = 300;
    const struct {
        int mode;
        CRect expected;
    } cases[] = {
        {1, CRect(x, y - th / 2 - 10, x + tw + 40, y - th / 2 - 10 + th + 20)},
        {2, CRect(x - tw - 40, y - 27, x, y - 27 + th + 20)},
        {3, CRect(x - 25, y, x + tw + 15, y + th + 30)},
        {4, CRect(x - (tw + 30) / 2, y - th - 20, x - (tw + 30) / 2 + tw + 30, y)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        HWND bubble = Say(text, CPoint(x, y), 4, c.mode);
        ASSERT_NE(nullptr, bubble);
        const CRect placed = WindowRect(bubble);
        EXPECT_EQ(c.expected.left, placed.left);
        EXPECT_EQ(c.expected.top, placed.top);
        EXPECT_EQ(c.expected.right, placed.right);
        EXPECT_EQ(c.expected.bottom, placed.bottom);
    }
}

TEST_F(BubbleTest, ANewMessageStartsTheHideTimerTheSameOneAgainOrTypeFourDoesNot) {
    HWND bubble = Say(L"first", CPoint(700, 300), 1, 3);
    ASSERT_NE(nullptr, bubble);
    // KillTimer returns TRUE only when timer 10 exists, so each call both checks for the timer and
    // stops it; the repeated message then must not restart it, type 4 must not either, and a new
    // type-1 text must.
    EXPECT_TRUE(::KillTimer(bubble, 10));
    Say(L"first", CPoint(700, 300), 1, 3);
    EXPECT_FALSE(::KillTimer(bubble, 10));
    Say(L"second", CPoint(700, 300), 4, 3);
    EXPECT_FALSE(::KillTimer(bubble, 10));
    Say(L"third", CPoint(700, 300), 1, 3);
    EXPECT_TRUE(::KillTimer(bubble, 10));
}

TEST_F(BubbleTest, TheHideTimerHidesTheBubbleAndStops) {
    HWND bubble = Say(L"hides in five seconds", CPoint(700, 300), 1, 3);
    ASSERT_NE(nullptr, bubble);
    dialog.Manager().ShowAirBladder(1, 0);
    ASSERT_TRUE(::IsWindowVisible(bubble));
    ::SendMessageW(bubble, WM_TIMER, 10, 0);
    EXPECT_FALSE(::IsWindowVisible(bubble));
    // FALSE here shows the tick's handler killed the timer itself.
    EXPECT_FALSE(::KillTimer(bubble, 10));
}

TEST_F(BubbleTest, ARealClickOnTheDialogHidesABubbleBelowItButNotOneOfModeFive) {
    const std::wstring fourLines = L"one\ntwo\nthree\nfour";  // mode 5 leaves it some height
    for (int mode : {3, 5}) {
        SCOPED_TRACE(mode);
        HWND bubble = Say(mode == 3 ? L"below the anchor" : fourLines, CPoint(700, 300), 4, mode);
        ASSERT_NE(nullptr, bubble);
        dialog.Manager().ShowAirBladder(1, 0);
        Pump();
        ASSERT_TRUE(::IsWindowVisible(bubble));
        // The shown bubble holds the focus, so the click on the dialog moves the focus away from
        // it, which is the loss being tested.
        ASSERT_EQ(bubble, ::GetFocus());
        ASSERT_TRUE(TestSupport::ClickClientWithPointer(dialog.GetSafeHwnd(), 150, 100, 2000));
        ASSERT_TRUE(TestSupport::WaitUntil(
            [&] {
                Pump();
                return ::GetFocus() != bubble;
            },
            3000));
        // After focus leaves, a short pump lets any hide the focus loss triggers reach the window
        // before visibility is read.
        CompanionTest::PumpFor(100);
        // Mode 3 must end hidden; mode 5 must still be visible.
        EXPECT_EQ(mode == 5, ::IsWindowVisible(bubble) != FALSE);
    }
}

TEST_F(BubbleTest, ShowAirBladderHidesOnlyForTheKeyThatShowedIt) {
    // With no bubble yet, the call reports 0.
    EXPECT_EQ(0, dialog.Manager().ShowAirBladder(1, 7));  // no bubble yet
    HWND bubble = Say(L"kept by key 7", CPoint(700, 300), 4, 3);
    ASSERT_NE(nullptr, bubble);
    dialog.Manager().ShowAirBladder(1, 7);
    ASSERT_TRUE(::IsWindowVisible(bubble));
    // Key 5 did not show it, so the hide is refused with 0 and the bubble stays; only key 7 hides
    // it.
    EXPECT_EQ(0, dialog.Manager().ShowAirBladder(0, 5));
    EXPECT_TRUE(::IsWindowVisible(bubble));
    dialog.Manager().ShowAirBladder(0, 7);
    EXPECT_FALSE(::IsWindowVisible(bubble));
}

TEST(BubbleWithoutHost, AManagerWithoutAWindowMakesNoBubble) {
    // Init is never called, so this manager has no window to own a bubble, and both calls report
    // 0.
    Vela::PaintManager manager;
    EXPECT_EQ(0, manager.SetAirBladderMsg(L"nowhere", CPoint(700, 300), 1, 3));
    EXPECT_EQ(0, manager.ShowAirBladder(1, 0));
}

// The bubble's hide timer is running when its owner goes; the host window stays. No bubble
// window may stay behind, and the timer must not reach freed memory.
TEST(BubbleLife, DeletedWithItsTimerRunningItLeavesNoWindow) {
    Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
    ASSERT_TRUE(CompanionTest::InstallCompanionArt());
    // The host is made on the test thread so that BubbleOf, which enumerates only this thread's
    // windows, can find its bubble.
    HWND host = ::CreateWindowExW(0, L"STATIC", L"host", WS_POPUP | WS_VISIBLE, 1300, 500, 200,
                                  100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, host);
    const struct {
        const char* what;
        bool throughManager;
    } cases[] = {{"the manager", true}, {"the bubble itself", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HWND bubble = nullptr;
        if (c.throughManager) {
            auto manager = std::make_unique<Vela::PaintManager>();
            manager->Init(host, nullptr);
            ASSERT_EQ(1, manager->SetAirBladderMsg(L"going", CPoint(700, 300), 1, 3));
            bubble = BubbleOf(host);
            ASSERT_NE(nullptr, bubble);  // type 1: its hide timer runs
            // The manager goes while the bubble's type-1 hide timer is still running.
            manager.reset();
        } else {
            auto own = std::make_unique<Vela::MAirBladder>();
            // Owned by the host and titled as FindBubble expects, so BubbleOf would find it if it
            // outlived its object.
            ASSERT_NE(nullptr, own->Create(host, L"AirBladder Window", 0x96000080, 0, CRect()));
            own->SetAirBladderMsg(L"going", CPoint(700, 300), 1, 3);
            bubble = own->GetSafeHwnd();
            own.reset();
        }
        EXPECT_FALSE(::IsWindow(bubble));
        EXPECT_EQ(nullptr, BubbleOf(host));
        ::SendMessageW(bubble, WM_TIMER, 10, 0);  // a gone window: nothing happens
        // Pumping dispatches any timer message still queued for the destroyed bubble.
        CompanionTest::PumpFor(50);
    }
    // Deleting the manager or the bubble must not take the host window with it.
    EXPECT_TRUE(::IsWindow(host));
    ::DestroyWindow(host);
}

}  // namespace
