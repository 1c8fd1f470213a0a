// MDialog in real windows: ending a modal run with a result, the notification handlers that
// messages reach, the window style, initialisation, resizing and final destruction.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/Canvas.h"
#include "vela/MButton.h"
#include "vela/MDialog.h"
#include "vela/Manager.h"
#include "vela/core/TestDialog.h"

using Vela::CPoint;
using Vela::CRect;
using Vela::MDialog;
using VelaDialogTest::TestDialog;

namespace {

// Away from the corners and the middle of the screen, where other programs' windows and the
// pointer tend to be.
const CRect kPlace(1500, 700, 1700, 800);  // client area 200 x 100

// Each test constructs this fixture, so every window below is created with this executable's
// module handle as the library's instance.
class MDialogTest : public ::testing::Test {
protected:
    MDialogTest() { Vela::Manager::SetInstance(::GetModuleHandleW(nullptr)); }
};

// Matches a whole recorded call, including its arguments, so "Size 0 250x120" fails if the size
// differs.
bool Contains(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Returns the first call that starts with the prefix, or calls.size() when none does. A missing
// call therefore sorts after every present one in the order checks below.
size_t IndexOf(const std::vector<std::string>& calls, const std::string& prefix) {
    for (size_t i = 0; i < calls.size(); ++i) {
        // compare clamps its length to the call's own length, so a call shorter than the prefix
        // gives a nonzero result rather than a match.
        if (calls[i].compare(0, prefix.size(), prefix) == 0) return i;
    }
    return calls.size();
}

}  // namespace

// Codes per end method: DoOK 1, DoCancel and DoClose 2, DoYes 6, DoNo 7, the Win32 IDOK, IDCANCEL,
// IDYES and IDNO values.
TEST_F(MDialogTest, AButtonClickEndsTheModalRunWithTheResultItsHandlerChose) {
    const struct {
        const char* name;
        // Pointer to member, called on the running dialog as (d.*c.end)() from inside the
        // notification handler.
        void (MDialog::*end)();
        UINT code;
    } cases[] = {
        {"DoOK", &MDialog::DoOK, 1},   {"DoCancel", &MDialog::DoCancel, 2},
        {"DoClose", &MDialog::DoClose, 2}, {"DoYes", &MDialog::DoYes, 6},
        {"DoNo", &MDialog::DoNo, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDialog dialog;
        dialog.initUI = [](TestDialog& d, CRect) {
            d.CreateControl(L"MButton", 5, CRect(20, 20, 80, 50), L"OK", 1, 1);
        };
        // Captures the current case by reference; the lambda is used only while this iteration's
        // dialog exists.
        dialog.onMessage = [&c](TestDialog& d, unsigned long id, unsigned long code) {
            // Only the click code ends the run. The earlier press notification passes through,
            // which is why notes ends up holding press and then click.
            if (id == 5 && code == Vela::MButton::kClickCode) (d.*c.end)();
        };
        const HWND hwnd = dialog.CreatePopup(kPlace);
        ASSERT_NE(nullptr, hwnd);
        ::SetTimer(hwnd, TestDialog::kWatchdogTimer, 10000, nullptr);

        // A click on the button as the window receives it: move, press, release.
        const LPARAM at = MAKELPARAM(50, 35);
        ::PostMessageW(hwnd, WM_MOUSEMOVE, 0, at);
        ::PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
        // The three mouse messages were posted before the run starts, so they wait in the queue
        // and the modal loop dispatches them; the chosen end method's code becomes the return
        // value.
        EXPECT_EQ(c.code, dialog.ShowModal(SW_SHOWNOACTIVATE));

        EXPECT_FALSE(::IsWindow(hwnd));
        // The end method sends its code through the close request message, which records it once
        // before the window closes.
        EXPECT_EQ(std::vector<UINT>{c.code}, dialog.closeRequests);  // 0x442 carried it
        ASSERT_EQ(2u, dialog.notes.size());
        EXPECT_EQ(Vela::MButton::kPressCode, dialog.notes[0].code);
        EXPECT_EQ(Vela::MButton::kClickCode, dialog.notes[1].code);
        // WM_CLOSE was notified and then destroyed the window.
        const std::vector<std::string> calls = dialog.Take();
        // Close before Destroy before PostNcDestroy. A missing call gets index calls.size(), so a
        // lost Destroy fails here.
        EXPECT_LT(IndexOf(calls, "Close"), IndexOf(calls, "Destroy"));
        EXPECT_LT(IndexOf(calls, "Destroy"), IndexOf(calls, "PostNcDestroy"));
        // The two order checks pass even if PostNcDestroy is missing; this line proves it was
        // recorded.
        EXPECT_NE(calls.size(), IndexOf(calls, "PostNcDestroy"));
    }
}

// A close request posted by anyone, with no button involved, still ends the modal run, and its
// wparam, 42, is what ShowModal returns.
TEST_F(MDialogTest, ACloseRequestPostedFromOutsideEndsTheRunWithItsCode) {
    TestDialog dialog;
    const HWND hwnd = dialog.CreatePopup(kPlace);
    ASSERT_NE(nullptr, hwnd);
    ::SetTimer(hwnd, TestDialog::kWatchdogTimer, 10000, nullptr);
    ::PostMessageW(hwnd, MDialog::kCloseRequest, 42, 0);
    EXPECT_EQ(0x442u, static_cast<UINT>(MDialog::kCloseRequest));
    EXPECT_EQ(42u, dialog.ShowModal(SW_SHOWNOACTIVATE));
}

TEST_F(MDialogTest, WindowMessagesReachTheirNotificationHandlers) {
    TestDialog dialog;
    const HWND hwnd = dialog.CreatePopup(kPlace);
    ASSERT_NE(nullptr, hwnd);
    // Drag is turned off before the LButtonDown case so the press is only reported and does not
    // begin moving the window.
    dialog.EnableWndDrag(0);  // a press on the background would start moving the window
    // The low word is 0xFFFB; the expected "-5,7" shows the handler reads x as a signed 16-bit
    // value, not 65531.
    const LPARAM negative = MAKELPARAM(-5, 7);
    const struct {
        UINT message;
        WPARAM wparam;
        LPARAM lparam;
        // Each call reads as handler name, key flags, then point. MK_SHIFT is 4, MK_LBUTTON 1 and
        // MK_RBUTTON 2, as the strings show. Hover is given the raw lparam: MAKELPARAM(6, 1) is 1
        // * 65536 + 6 = 65542.
        const char* call;  // null: no notification
    } cases[] = {
        {WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(3, 4), "MouseMove 4 3,4"},
        {WM_LBUTTONDOWN, MK_LBUTTON, negative, "LButtonDown 1 -5,7"},
        {WM_LBUTTONUP, 0, MAKELPARAM(8, 9), "LButtonUp 0 8,9"},
        {WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(8, 9), "LButtonDblClk 1 8,9"},
        {WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(1, 2), "RButtonDown 2 1,2"},
        {WM_RBUTTONUP, 0, MAKELPARAM(1, 2), "RButtonUp 0 1,2"},
        {WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(1, 2), "RButtonDblClk 2 1,2"},
        {WM_MOUSEHOVER, 0, MAKELPARAM(6, 1), "MouseHover 0 65542"},
        {WM_MOUSELEAVE, 0, 0, "MouseLeave 0 0"},
        {WM_TIMER, 4242, 0, "Timer 4242 0"},
        {WM_NCACTIVATE, TRUE, 0, "NcActivate 1 0"},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(1600, 750), nullptr},
        {WM_KEYDOWN, VK_SPACE, 0, nullptr},
        {WM_NCHITTEST, 0, MAKELPARAM(1600, 750), nullptr},
        {WM_NCPAINT, 1, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "message 0x" << std::hex << c.message);
        // Discards whatever earlier steps recorded, so only this message's calls are compared.
        dialog.Take();
        ::SendMessageW(hwnd, c.message, c.wparam, c.lparam);
        const std::vector<std::string> calls = dialog.Take();
        if (c.call == nullptr) {
            // gtest evaluates the streamed message only when the check fails, that is when calls
            // is not empty, so front() is read only then.
            EXPECT_TRUE(calls.empty()) << calls.front();
        } else {
            EXPECT_EQ(std::vector<std::string>{c.call}, calls);
        }
    }
    // Moving and sizing the window notify its position and size changes.
    dialog.Take();
    ::SetWindowPos(hwnd, nullptr, 1450, 650, 250, 120, SWP_NOZORDER | SWP_NOACTIVATE);
    const std::vector<std::string> calls = dialog.Take();
    EXPECT_TRUE(Contains(calls, "WindowPosChanging"));
    EXPECT_TRUE(Contains(calls, "WindowPosChanged"));
    // SetWindowPos sets the outer size, and the frameless window makes the client size the same
    // 250 x 120.
    EXPECT_TRUE(Contains(calls, "Size 0 250x120"));
    EXPECT_TRUE(Contains(calls, "UISize 0,0,250,120"));
}

// WM_ERASEBKGND answers 1, so the system treats the background as erased, yet the canvas keeps its
// fill and no handler call is recorded.
TEST_F(MDialogTest, TheBackgroundIsNeverErased) {
    TestDialog dialog;
    const HWND hwnd = dialog.CreatePopup(kPlace);
    ASSERT_NE(nullptr, hwnd);
    // Fill is 0xFF123456; Rgb drops the alpha byte, so an untouched pixel reads 0x123456.
    TestSupport::Canvas canvas(20, 20, 0xFF123456);
    dialog.Take();
    EXPECT_EQ(1, ::SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc()), 0));
    EXPECT_EQ(0x123456u, canvas.Rgb(0, 0));
    EXPECT_EQ(0x123456u, canvas.Rgb(19, 19));
    EXPECT_TRUE(dialog.Take().empty());
}

TEST_F(MDialogTest, CreationMakesTheWindowBorderlessAndClipping) {
    TestDialog dialog;
    // WS_OVERLAPPEDWINDOW is passed on purpose so creation has a caption and thick frame to strip.
    const HWND hwnd = dialog.CreatePopup(kPlace, WS_OVERLAPPEDWINDOW);
    ASSERT_NE(nullptr, hwnd);
    const DWORD style = dialog.GetStyle();
    EXPECT_EQ(0u, style & WS_CAPTION);
    EXPECT_EQ(0u, style & WS_THICKFRAME);
    EXPECT_EQ(DWORD(WS_CLIPSIBLINGS | WS_CLIPCHILDREN | 0x8),
              style & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN | 0x8));
    // WS_SYSMENU is part of WS_OVERLAPPEDWINDOW and survives, so only the frame bits are removed.
    EXPECT_NE(0u, style & WS_SYSMENU);  // the rest of the style stays
    CRect client, window;
    dialog.GetClientRect(&client);
    dialog.GetWindowRect(&window);
    EXPECT_EQ(window.Size(), client.Size());  // nothing of the frame is left
    EXPECT_EQ(client.Size(), dialog.clientAtInit.Size());
    EXPECT_EQ(0u, dialog.GetExStyle() & WS_EX_LAYERED);  // no alpha, no colour key: unchanged
}

TEST_F(MDialogTest, InitialisationHandsTheClientAreaToInitUIAndResizingToUISize) {
    TestDialog dialog;
    ASSERT_NE(nullptr, dialog.CreatePopup(kPlace));
    const std::vector<std::string> calls = dialog.Take();
    ASSERT_FALSE(calls.empty());
    // Create is recorded first and InitUI last, exactly once, with the 200 x 100 client area
    // starting at 0,0.
    EXPECT_EQ("Create", calls.front());
    EXPECT_EQ("InitUI 0,0,200,100", calls.back());  // OnInitDialog runs last in Create
    EXPECT_EQ(1, std::count(calls.begin(), calls.end(), "InitUI 0,0,200,100"));

    const HWND hwnd = dialog.GetSafeHwnd();
    dialog.ShowWindow(SW_SHOWNOACTIVATE);
    const struct {
        int width, height;
        const char* uiSize;  // null: not called
    } cases[] = {{300, 150, "UISize 0,0,300,150"}, {1, 150, nullptr}, {300, 1, nullptr},
                 {2, 2, "UISize 0,0,2,2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        ::ValidateRect(hwnd, nullptr);
        dialog.Take();
        ::SetWindowPos(hwnd, nullptr, 0, 0, c.width, c.height,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        const std::vector<std::string> sized = dialog.Take();
        // UISize must appear exactly when the case expects it; its arguments are checked
        // separately.
        EXPECT_EQ(c.uiSize != nullptr, IndexOf(sized, "UISize") != sized.size());
        if (c.uiSize != nullptr) {
            EXPECT_TRUE(Contains(sized, c.uiSize));
        }
        RECT update;
        EXPECT_TRUE(::GetUpdateRect(hwnd, &update, FALSE));  // invalidated in every case
    }
}

TEST_F(MDialogTest, FinalDestructionReleasesTheControlsThenCallsPostNcDestroy) {
    TestDialog dialog;
    dialog.initUI = [](TestDialog& d, CRect) {
        d.CreateControl(L"MButton", 5, CRect(0, 0, 20, 20), L"a", 1, 1);
        d.CreateControl(L"MText", 6, CRect(0, 20, 20, 40), L"b", 1, 0);
    };
    ASSERT_NE(nullptr, dialog.CreatePopup(kPlace));
    EXPECT_EQ(2u, dialog.GetControls().size());
    EXPECT_TRUE(dialog.DestroyWindow());
    // Counts taken inside the handlers: the two controls still exist during WM_DESTROY and are
    // gone by PostNcDestroy.
    EXPECT_EQ(2u, dialog.controlsAtDestroy);  // still there while WM_DESTROY runs
    EXPECT_EQ(0u, dialog.controlsAtEnd);      // gone before PostNcDestroy
    EXPECT_EQ(nullptr, dialog.GetSafeHwnd());
    // After destruction there is no window handle, so DoOK records no close request.
    dialog.DoOK();  // without a window: nothing to post to
    EXPECT_TRUE(dialog.closeRequests.empty());
}

TEST_F(MDialogTest, BubblePointsLieBelowTheControlInScreenCoordinates) {
    TestDialog dialog;
    Vela::MControl* control = nullptr;
    dialog.initUI = [&](TestDialog& d, CRect) {
        control = d.CreateControl(L"CArea", 9, CRect(10, 20, 50, 40), nullptr, 1, 1);
    };
    ASSERT_NE(nullptr, dialog.CreatePopup(kPlace));
    ASSERT_NE(nullptr, control);
    const struct {
        int type;
        LONG x;  // client x; y is always the bottom edge, 40
    } cases[] = {{0, 10}, {1, 30}, {2, 50}, {7, 10}};
    for (const auto& c : cases) {
        POINT expected = {c.x, 40};
        ::ClientToScreen(dialog.GetSafeHwnd(), &expected);
        EXPECT_EQ(CPoint(expected.x, expected.y), dialog.GetAirBladderPoint(control, c.type))
            << "type " << c.type;
    }
    // A null control yields the origin instead of a point.
    EXPECT_EQ(CPoint(0, 0), dialog.GetAirBladderPoint(nullptr, 1));
    EXPECT_EQ(0, dialog.SetAirBladderMsg(L"tip", CPoint(0, 300), 1));
    EXPECT_EQ(0, dialog.SetAirBladderMsg(L"tip", CPoint(300, 0), 1));
    // The point below the control is accepted, while the two test points above it are rejected
    // with 0.
    EXPECT_EQ(1, dialog.SetAirBladderMsg(L"tip", dialog.GetAirBladderPoint(control, 1), 1));
}

TEST_F(MDialogTest, TranslucencyComesFromTheWindowAlphaOrTheColourKey) {
    const struct {
        const char* name;
        int alpha;
        COLORREF key;
        bool layered;
        DWORD flags;  // of the layered attributes
        BYTE expectedAlpha;
        COLORREF expectedKey;
    } cases[] = {
        {"alpha", 128, 0xFFFFFF, true, LWA_ALPHA, 128, 0},
        {"alpha wins over the key", 100, RGB(1, 2, 3), true, LWA_ALPHA, 100, 0},
        {"colour key", 255, RGB(255, 0, 255), true, LWA_COLORKEY, 255, RGB(255, 0, 255)},
        {"neither", 255, 0xFFFFFF, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDialog dialog;
        ASSERT_NE(nullptr, dialog.CreatePopup(kPlace));
        dialog.SetWindowAlpha(c.alpha);
        dialog.SetColorKey(c.key);
        dialog.SetupBackTranslucent();
        EXPECT_EQ(c.layered, (dialog.GetExStyle() & WS_EX_LAYERED) != 0);
        // An unlayered window has no layered attributes to read.
        if (!c.layered) continue;
        COLORREF key = 0;
        BYTE alpha = 0;
        DWORD flags = 0;
        ASSERT_TRUE(::GetLayeredWindowAttributes(dialog.GetSafeHwnd(), &key, &alpha, &flags));
        EXPECT_EQ(c.flags, flags);
        // Only the fields named by the returned flags are compared; the other field carries no
        // meaning.
        if (flags & LWA_ALPHA) {
            EXPECT_EQ(c.expectedAlpha, alpha);
        }
        if (flags & LWA_COLORKEY) {
            EXPECT_EQ(c.expectedKey, key);
        }
    }
}

// IsClass is case-sensitive and answers for plain and derived dialogs alike.
TEST_F(MDialogTest, EveryDialogIsOfClassMDialog) {
    MDialog plain;
    TestDialog derived;
    EXPECT_EQ(1, plain.IsClass(L"MDialog"));
    EXPECT_EQ(1, derived.IsClass(L"MDialog"));
    EXPECT_EQ(0, derived.IsClass(L"mdialog"));
    EXPECT_STREQ(L"MWindow", derived.GetWindowClassName());  // all dialogs share one class
}
