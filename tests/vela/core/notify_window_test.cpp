// The foundation of the library's windows: the dialog, the popup, the bubble and the loading
// window route the same messages to their notification handlers through one dispatcher, and
// answer the close request with OnUserCloseWindow.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vela/LoadingWnd.h"
#include "vela/MAirBladder.h"
#include "vela/MDialog.h"
#include "vela/MPopupWnd.h"
#include "vela/Manager.h"

using Vela::CPoint;
using Vela::CRect;

namespace {

// Client area 200 x 100, matching the WM_SIZE case below.
const CRect kPlace(1500, 700, 1700, 800);  // away from the screen's middle and corners

// A window of kind Base that notes the message behind each handler that runs.
template <class Base>
class Noting : public Base {
public:
    // Destroying here, while the Noting overrides are still in place, lets the handlers run during
    // WM_DESTROY before the object is torn down.
    ~Noting() override { this->DestroyWindow(); }

    std::vector<UINT> seen;
    std::vector<WPARAM> closeRequests;

    // Records the request's wparam, then lets the base decide whether the window closes.
    long OnUserCloseWindow(WPARAM wparam, LPARAM lparam) override {
        closeRequests.push_back(wparam);
        return Base::OnUserCloseWindow(wparam, lparam);
    }
    int OnCreate(CREATESTRUCTW* c) override {
        return Note(WM_CREATE, [&] { return Base::OnCreate(c); });
    }
    int OnSize(UINT t, int w, int h) override {
        return Note(WM_SIZE, [&] { return Base::OnSize(t, w, h); });
    }
    int OnMouseMove(UINT k, CPoint p) override {
        return Note(WM_MOUSEMOVE, [&] { return Base::OnMouseMove(k, p); });
    }
    int OnMouseLeave(WPARAM k, LPARAM l) override {
        return Note(WM_MOUSELEAVE, [&] { return Base::OnMouseLeave(k, l); });
    }
    int OnMouseHover(WPARAM k, LPARAM l) override {
        return Note(WM_MOUSEHOVER, [&] { return Base::OnMouseHover(k, l); });
    }
    int OnMouseWheel(UINT k, int d, CPoint p) override {
        return Note(WM_MOUSEWHEEL, [&] { return Base::OnMouseWheel(k, d, p); });
    }
    int OnLButtonDown(UINT k, CPoint p) override {
        return Note(WM_LBUTTONDOWN, [&] { return Base::OnLButtonDown(k, p); });
    }
    int OnLButtonUp(UINT k, CPoint p) override {
        return Note(WM_LBUTTONUP, [&] { return Base::OnLButtonUp(k, p); });
    }
    int OnLButtonDblClk(UINT k, CPoint p) override {
        return Note(WM_LBUTTONDBLCLK, [&] { return Base::OnLButtonDblClk(k, p); });
    }
    int OnRButtonDown(UINT k, CPoint p) override {
        return Note(WM_RBUTTONDOWN, [&] { return Base::OnRButtonDown(k, p); });
    }
    int OnRButtonUp(UINT k, CPoint p) override {
        return Note(WM_RBUTTONUP, [&] { return Base::OnRButtonUp(k, p); });
    }
    int OnRButtonDblClk(UINT k, CPoint p) override {
        return Note(WM_RBUTTONDBLCLK, [&] { return Base::OnRButtonDblClk(k, p); });
    }
    int OnKeyDown(UINT k, UINT r, UINT f) override {
        return Note(WM_KEYDOWN, [&] { return Base::OnKeyDown(k, r, f); });
    }
    int OnNcHitTest(CPoint p) override {
        return Note(WM_NCHITTEST, [&] { return Base::OnNcHitTest(p); });
    }
    int OnGetMinMaxInfo(MINMAXINFO* i) override {
        return Note(WM_GETMINMAXINFO, [&] { return Base::OnGetMinMaxInfo(i); });
    }
    int OnNcCalcSize(BOOL v, NCCALCSIZE_PARAMS* p) override {
        return Note(WM_NCCALCSIZE, [&] { return Base::OnNcCalcSize(v, p); });
    }
    int OnNcActivate(BOOL a) override {
        return Note(WM_NCACTIVATE, [&] { return Base::OnNcActivate(a); });
    }
    int OnSetFocus(HWND h) override {
        return Note(WM_SETFOCUS, [&] { return Base::OnSetFocus(h); });
    }
    int OnKillFocus(HWND h) override {
        return Note(WM_KILLFOCUS, [&] { return Base::OnKillFocus(h); });
    }
    int OnWindowPosChanging(WINDOWPOS* p) override {
        return Note(WM_WINDOWPOSCHANGING, [&] { return Base::OnWindowPosChanging(p); });
    }
    int OnWindowPosChanged(WINDOWPOS* p) override {
        return Note(WM_WINDOWPOSCHANGED, [&] { return Base::OnWindowPosChanged(p); });
    }
    int OnPaint() override { return Note(WM_PAINT, [&] { return Base::OnPaint(); }); }
    // OnTimer returns void, so it cannot go through Note, which returns the handler's int; it
    // records first and then calls the base in the same order.
    void OnTimer(UINT_PTR id) override {
        seen.push_back(WM_TIMER);
        Base::OnTimer(id);
    }
    int OnNcPaint() override { return Note(WM_NCPAINT, [&] { return Base::OnNcPaint(); }); }
    int OnClose() override { return Note(WM_CLOSE, [&] { return Base::OnClose(); }); }
    int OnDestroy() override { return Note(WM_DESTROY, [&] { return Base::OnDestroy(); }); }

private:
    // Noted before the base runs: what the base causes comes after.
    template <class Call>
    int Note(UINT message, Call call) {
        // Recording before the base runs puts the message's own entry first. Anything the base
        // triggers, such as the popup's size after a position change, follows it.
        seen.push_back(message);
        return call();
    }
};

// One window of each kind, hidden, with what the test reads of it.
struct Kind {
    const char* name;
    std::function<std::unique_ptr<Vela::MNotifyWindow>()> make;
};

// WS_POPUP without WS_VISIBLE keeps the window hidden. The Create result is not checked here;
// callers assert on GetSafeHwnd instead.
template <class Window>
std::unique_ptr<Vela::MNotifyWindow> Make() {
    auto window = std::make_unique<Noting<Window>>();
    window->Create(nullptr, L"notify window test", WS_POPUP, 0, kPlace);
    return window;
}

// Null when the window is not a Noting of that kind, which lets Seen and CloseRequests try each
// kind in turn.
template <class Window>
Noting<Window>* As(Vela::MNotifyWindow* window) {
    return dynamic_cast<Noting<Window>*>(window);
}

// Returns null for a window of none of the four kinds.
std::vector<UINT>* Seen(Vela::MNotifyWindow* window) {
    if (auto* w = As<Vela::MDialog>(window)) return &w->seen;
    if (auto* w = As<Vela::MPopupWnd>(window)) return &w->seen;
    if (auto* w = As<Vela::MAirBladder>(window)) return &w->seen;
    if (auto* w = As<Vela::LoadingWnd>(window)) return &w->seen;
    return nullptr;
}

std::vector<WPARAM>* CloseRequests(Vela::MNotifyWindow* window) {
    if (auto* w = As<Vela::MDialog>(window)) return &w->closeRequests;
    if (auto* w = As<Vela::MPopupWnd>(window)) return &w->closeRequests;
    if (auto* w = As<Vela::MAirBladder>(window)) return &w->closeRequests;
    if (auto* w = As<Vela::LoadingWnd>(window)) return &w->closeRequests;
    return nullptr;
}

// Each entry builds a fresh window per test, so a window closed in one test does not reach the
// next.
const Kind kKinds[] = {
    {"dialog", &Make<Vela::MDialog>},
    {"popup", &Make<Vela::MPopupWnd>},
    {"bubble", &Make<Vela::MAirBladder>},
    {"loading window", &Make<Vela::LoadingWnd>},
};

class NotifyWindowTest : public ::testing::Test {
protected:
    NotifyWindowTest() { Vela::Manager::SetInstance(::GetModuleHandleW(nullptr)); }
};

TEST_F(NotifyWindowTest, EveryKindRoutesTheSameMessagesToItsHandlers) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<Vela::MNotifyWindow> window = kind.make();
        const HWND hwnd = window->GetSafeHwnd();
        ASSERT_NE(nullptr, hwnd);
        // Only the dialog can be dragged, so only it needs drag turned off before the button
        // cases.
        if (auto* dialog = As<Vela::MDialog>(window.get())) {
            dialog->EnableWndDrag(0);  // a press on the background would start moving it
        }
        // Refers into the window's own vector, valid until window is released at the end of this
        // iteration.
        std::vector<UINT>& seen = *Seen(window.get());
        // Yields 0 on an empty vector, so a missing WM_CREATE fails the check instead of reading
        // front() of nothing.
        EXPECT_EQ(WM_CREATE, seen.empty() ? 0u : seen.front());
        // Matches the window's current place, so the position handlers receive its actual
        // geometry.
        WINDOWPOS place = {hwnd, nullptr, kPlace.left, kPlace.top, kPlace.Width(),
                           kPlace.Height(), SWP_NOZORDER | SWP_NOACTIVATE};
        MINMAXINFO limits = {};
        const struct {
            UINT message;
            WPARAM wparam;
            LPARAM lparam;
            bool notified;
        } cases[] = {
            {WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 100), true},
            {WM_SETFOCUS, 0, 0, true},
            {WM_KILLFOCUS, 0, 0, true},
            {WM_PAINT, 0, 0, true},
            {WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&place), true},
            {WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&place), true},
            {WM_NCACTIVATE, TRUE, 0, true},
            {WM_TIMER, 4242, 0, true},
            {WM_MOUSEMOVE, 0, MAKELPARAM(3, 4), true},
            {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4), true},
            {WM_LBUTTONUP, 0, MAKELPARAM(3, 4), true},
            {WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 4), true},
            {WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 4), true},
            {WM_RBUTTONUP, 0, MAKELPARAM(3, 4), true},
            {WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(3, 4), true},
            {WM_MOUSEHOVER, 0, MAKELPARAM(3, 4), true},
            {WM_MOUSELEAVE, 0, 0, true},
            // Never notified: they reach the manager and the default procedure only.
            {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(1600, 750), false},
            {WM_KEYDOWN, VK_SPACE, 0, false},
            {WM_NCHITTEST, 0, MAKELPARAM(1600, 750), false},
            {WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits), false},
            {WM_NCPAINT, 1, 0, false},
            // Last: it ends the window.
            {WM_CLOSE, 0, 0, true},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << "message 0x" << std::hex << c.message);
            // Cleared per message, so each case sees only what its own message caused.
            seen.clear();
            ::SendMessageW(hwnd, c.message, c.wparam, c.lparam);
            // A handler may cause further messages (the popup's position handler sends a size):
            // the message's own handler runs first.
            if (c.notified) {
                ASSERT_FALSE(seen.empty());
                EXPECT_EQ(c.message, seen.front());
            } else {
                EXPECT_EQ(std::vector<UINT>{}, seen);
            }
        }
        // WM_CLOSE's default processing destroyed the window, with its notification.
        EXPECT_FALSE(::IsWindow(hwnd));
    }
}

TEST_F(NotifyWindowTest, TheCloseRequestReachesOnUserCloseWindowOfEveryKind) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<Vela::MNotifyWindow> window = kind.make();
        const HWND hwnd = window->GetSafeHwnd();
        ASSERT_NE(nullptr, hwnd);
        // Every kind answers the request with 1 and records its wparam, 7.
        EXPECT_EQ(1, ::SendMessageW(hwnd, Vela::MNotifyWindow::kCloseRequest, 7, 0));
        EXPECT_EQ(std::vector<WPARAM>{7}, *CloseRequests(window.get()));
        // The loading window answers it and stays; the others close with a posted WM_CLOSE.
        const bool stays = As<Vela::LoadingWnd>(window.get()) != nullptr;
        MSG msg = {};
        // Filtering on this window and the WM_CLOSE range takes the posted close off the queue
        // before it is handled. Its wparam carries the request's 7, and unique_ptr then destroys
        // the window.
        EXPECT_EQ(!stays, ::PeekMessageW(&msg, hwnd, WM_CLOSE, WM_CLOSE, PM_REMOVE) != FALSE);
        if (!stays) {
            EXPECT_EQ(7u, msg.wParam);
        }
    }
    EXPECT_EQ(0x442u, static_cast<UINT>(Vela::MDialog::kCloseRequest));
}

}  // namespace
