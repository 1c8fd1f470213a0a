// The skinned popups in real windows, driven with the display's real pointer: the menu's
// size, its hover look on screen, item clicks and checkable items reaching the owner, closing
// on a click elsewhere or another window's activation, an owner that deletes the menu in its
// handler, moving a popup, and the factory's "MenuItem".
#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/Gdiplus.h"
#include "support/Pointer.h"
#include "support/ScreenPixels.h"
#include "vela/MPopupWnd.h"
#include "vela/Manager.h"
#include "vela/MenuItem.h"
#include "vela/MenuWnd.h"
#include "vela/controls/SkinKit.h"
#include "vela/core/TestDialog.h"
#include "vela/windows/CompanionKit.h"

using CompanionTest::Pump;
using CompanionTest::PumpFor;
using CompanionTest::PumpUntil;
using Vela::CPoint;
using Vela::CRect;
using Vela::MenuItem;
using Vela::MenuWnd;
using VelaDialogTest::TestDialog;

namespace {

const UINT kMenuMessage = WM_APP + 17;
const CPoint kMenuAt(1300, 300);  // away from the owner and the screen's middle
const CRect kOwnerPlace(200, 200, 500, 400);
const int kTop = 6, kItem = 35;  // the menu's default top margin and item height

CRect WindowRect(HWND hwnd) {
    RECT r = {};
    ::GetWindowRect(hwnd, &r);
    return r;
}

// The middle of item `row` (0-based, ordinary items only above it), client coordinates.
POINT ItemPoint(int row, int x = 150) { return POINT{x, kTop + row * kItem + kItem / 2}; }

// An owner window that records the menu's messages.
class Owner : public TestDialog {
public:
    struct Post {
        WPARAM wparam;
        LPARAM lparam;
    };
    long OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
        if (message == kMenuMessage) {
            posts.push_back(Post{wparam, lparam});
            if (onMenu) onMenu(wparam, lparam);
            return 0;
        }
        return TestDialog::OnWindowMessage(message, wparam, lparam);
    }
    std::vector<Post> posts;
    std::function<void(WPARAM, LPARAM)> onMenu;
};

// --- Size ------------------------------------------------------------------------------------

// The width the menu must take for a title: its path bounds in 18-pixel Arial, measured here
// with GDI+ directly, plus the text indent (5) and 4.
int TitleWidth(const std::wstring& title) {
    Gdiplus::FontFamily family(L"Arial");
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentNear);
    format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap |
                          Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    Gdiplus::GraphicsPath path;
    path.AddString(title.c_str(), static_cast<INT>(title.size()), &family,
                   Gdiplus::FontStyleRegular, 18.0f, Gdiplus::RectF(0, 0, 0, 0), &format);
    Gdiplus::RectF bounds;
    path.GetBounds(&bounds);
    return static_cast<int>(std::ceil(bounds.Width));
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
        ASSERT_NE(nullptr, owner.CreatePopup(kOwnerPlace, WS_POPUP | WS_VISIBLE));
        // The pointer starts away from both windows.
        ASSERT_TRUE(TestSupport::MovePointerTo(POINT{40, 1000}, 2000));
        Pump();
    }
    void TearDown() override {
        menu.reset();
        Pump();
    }

    // A menu at kMenuAt owned by the owner window, not shown.
    MenuWnd& NewMenu() {
        menu = std::make_unique<MenuWnd>(nullptr);
        EXPECT_EQ(1, menu->Create(owner.GetSafeHwnd(), kMenuAt, kMenuMessage));
        return *menu;
    }
    MenuItem* Item(unsigned id) { return static_cast<MenuItem*>(menu->GetControl(id)); }
    HWND Shown() {
        HWND hwnd = menu->GetSafeHwnd();
        ::ShowWindow(hwnd, SW_SHOW);
        ::SetForegroundWindow(hwnd);
        ::UpdateWindow(hwnd);
        Pump();
        return hwnd;
    }

    TestSupport::GdiplusSession gdiplus;
    Owner owner;
    std::unique_ptr<MenuWnd> menu;
};

TEST_F(MenuTest, ItemsSeparatorsAndALongTitleSizeTheMenu) {
    const std::wstring longTitle =
        L"Show the temperature of every core on the display, one after another";
    ASSERT_GT(TitleWidth(longTitle), 291);
    struct Case {
        const char* what;
        std::vector<std::wstring> titles;
        int separators;
        int width, height;
    } cases[] = {
        {"three items", {L"Open", L"Units", L"About"}, 0, 300, 6 + 3 * 35 + 6},
        {"and a separator", {L"Open", L"Units", L"About"}, 1, 300, 6 + 3 * 35 + 6 + 4},
        {"a long title", {L"Open", longTitle, L"About"}, 0, TitleWidth(longTitle) + 9, 117},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuWnd& m = NewMenu();
        unsigned id = 10;
        for (const std::wstring& title : c.titles) m.AddMenu(title.c_str(), id++, -1, 0, 0);
        for (int i = 0; i < c.separators; ++i) m.AddSeparator(90, nullptr);
        const CRect r = WindowRect(m.GetSafeHwnd());
        EXPECT_EQ(c.width, r.Width());
        EXPECT_EQ(c.height, r.Height());
        EXPECT_EQ(kMenuAt.x, r.left);
        EXPECT_EQ(kMenuAt.y, r.top);
    }
}

TEST_F(MenuTest, TheFactoryCreatesMenuItems) {
    Vela::MControl* created =
        owner.CreateControl(L"MenuItem", 40, CRect(0, 0, 100, 30), L"From the table", 1, 0);
    ASSERT_NE(nullptr, created);
    EXPECT_EQ(1, created->IsClass(L"MenuItem"));
    EXPECT_EQ(1, created->IsEnabled());  // always created enabled
    EXPECT_EQ(L"From the table", static_cast<MenuItem*>(created)->GetTitle());
}

TEST_F(MenuTest, PendingItemChangesReachTheirItemNowOrWhenItIsAdded) {
    MenuWnd& m = NewMenu();
    m.SetItemTitle(L"12", L"Renamed before it existed");
    m.AddMenu(L"Open", 11, -1, 0, 0);
    m.AddMenu(L"Units", 12, -1, 0, 0);
    m.AddMenu(L"About", 13, -1, 0, 0);
    EXPECT_EQ(L"Renamed before it existed", Item(12)->GetTitle());
    m.SetItemEnable(L"13", 0);
    EXPECT_EQ(0, Item(13)->IsEnabled());
    EXPECT_EQ(MenuItem::StateDisabled, Item(13)->GetState());
    Item(11)->SetCheckable(1);
    m.SetItemCheck(L"11", 1);
    EXPECT_EQ(1, Item(11)->GetCheck());
    m.SetItemVisible(L"12", 0);  // laid out again without it
    EXPECT_EQ(6 + 2 * 35 + 6, WindowRect(m.GetSafeHwnd()).Height());
    EXPECT_EQ(CRect(2, 6 + 35, 298, 6 + 70), Item(13)->GetRect());
}

// --- With the real pointer -------------------------------------------------------------------

TEST_F(MenuTest, HoverFillsTheItemWithTheHighlight) {
    MenuWnd& m = NewMenu();
    m.AddMenu(L"Open", 11, -1, 0, 0);
    m.AddMenu(L"Units", 12, -1, 0, 0);
    HWND hwnd = Shown();
    POINT at = ItemPoint(1);
    POINT probe = ItemPoint(1, 280);  // right of the title
    ::ClientToScreen(hwnd, &at);
    ::ClientToScreen(hwnd, &probe);
    const RECT pixel = {probe.x, probe.y, probe.x + 1, probe.y + 1};
    auto shown = [&] {
        const TestSupport::Pixels p = TestSupport::CaptureScreen(pixel);
        return p.Empty() ? 0u : p.At(0, 0) & 0xFFFFFFu;
    };
    ASSERT_TRUE(PumpUntil([&] { return shown() != 0xBD30FFu; }, 2000));  // not hovered yet
    ASSERT_TRUE(TestSupport::SendPointerTo(at));
    EXPECT_TRUE(PumpUntil([&] { return shown() == 0xBD30FFu; }, 3000)) << std::hex << shown();
    EXPECT_EQ(1, Item(12)->IsHover());
    EXPECT_EQ(0, Item(11)->IsHover());
}

TEST_F(MenuTest, AClickOnAnItemPostsItOnceAndClosesTheMenu) {
    MenuWnd& m = NewMenu();
    m.AddMenu(L"Open", 11, -1, 0, 0);
    m.AddMenu(L"Units", 12, -1, 0, 0);
    m.AddMenu(L"About", 13, -1, 0, 0);
    HWND hwnd = Shown();
    const POINT at = ItemPoint(1);
    ASSERT_TRUE(TestSupport::ClickClientWithPointer(hwnd, at.x, at.y, 2000));
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }, 3000));
    PumpFor(300);
    ASSERT_EQ(1u, owner.posts.size());
    EXPECT_EQ(0u, owner.posts[0].wparam);
    EXPECT_EQ(12, owner.posts[0].lparam);
    EXPECT_EQ(nullptr, m.GetSafeHwnd());
}

TEST_F(MenuTest, ACheckableItemPostsItsPressAndStays) {
    MenuWnd& m = NewMenu();
    m.AddMenu(L"Celsius", 21, -1, 0, 0);     // in the default group: a radio item
    m.AddMenu(L"Show fan", 22, -1, 0, 0);    // no group: a toggle
    Item(21)->SetCheckable(1);
    Item(22)->SetCheckable(1);
    Item(22)->SetGroupName(L"");
    HWND hwnd = Shown();
    struct Step {
        unsigned id;
        int row;
        WPARAM before;  // the checked value the press reports
        int after;
    } steps[] = {
        {21, 0, 0, 1}, {21, 0, 1, 1},  // grouped: a second click leaves it checked
        {22, 1, 0, 1}, {22, 1, 1, 0},  // toggle
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.id);
        owner.posts.clear();
        const POINT at = ItemPoint(s.row);
        ASSERT_TRUE(TestSupport::ClickClientWithPointer(hwnd, at.x, at.y, 2000));
        ASSERT_TRUE(PumpUntil([&] { return Item(s.id)->GetCheck() == s.after && !owner.posts.empty(); },
                              3000));
        PumpFor(200);
        ASSERT_TRUE(::IsWindow(hwnd));  // the menu stays
        ASSERT_EQ(1u, owner.posts.size());
        EXPECT_EQ(s.before, owner.posts[0].wparam);
        EXPECT_EQ(static_cast<LPARAM>(s.id), owner.posts[0].lparam);
        EXPECT_EQ(s.after ? MenuItem::StateCheckedHover : MenuItem::StateHover,
                  Item(s.id)->GetState());
    }
}

TEST_F(MenuTest, AClickElsewhereOrAnotherWindowClosesSilently) {
    struct Case {
        const char* what;
        std::function<void(HWND)> leave;
    } cases[] = {
        {"a click on the owner",
         [&](HWND) {
             ASSERT_TRUE(TestSupport::ClickClientWithPointer(owner.GetSafeHwnd(), 100, 100, 2000));
         }},
        {"another window activated",
         [&](HWND) {
             ::SetForegroundWindow(owner.GetSafeHwnd());
             ::SetActiveWindow(owner.GetSafeHwnd());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool isMenu : {true, false}) {
            SCOPED_TRACE(isMenu ? "menu" : "popup");
            owner.posts.clear();
            Vela::MPopupWnd popup;
            HWND hwnd = nullptr;
            if (isMenu) {
                MenuWnd& m = NewMenu();
                m.AddMenu(L"Open", 11, -1, 0, 0);
                hwnd = Shown();
            } else {
                hwnd = popup.Create(owner.GetSafeHwnd(), L"popup", 0x0000080B, 0,
                                    CRect(kMenuAt.x, kMenuAt.y, kMenuAt.x + 200, kMenuAt.y + 100));
                ASSERT_NE(nullptr, hwnd);
                ::ShowWindow(hwnd, SW_SHOW);
                ::SetForegroundWindow(hwnd);
                Pump();
            }
            ASSERT_EQ(hwnd, ::GetActiveWindow());
            c.leave(hwnd);
            EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }, 3000));
            PumpFor(200);
            EXPECT_TRUE(owner.posts.empty());
        }
    }
}

TEST_F(MenuTest, AnOwnerThatDeletesTheMenuInItsHandlerSurvives) {
    MenuWnd& m = NewMenu();
    m.AddMenu(L"Open", 11, -1, 0, 0);
    m.AddMenu(L"Units", 12, -1, 0, 0);
    HWND hwnd = Shown();
    bool deleted = false;
    owner.onMenu = [&](WPARAM, LPARAM) {
        ASSERT_TRUE(::IsWindow(hwnd));  // the menu's own close has not run yet
        menu.reset();
        deleted = true;
    };
    const POINT at = ItemPoint(0);
    ASSERT_TRUE(TestSupport::ClickClientWithPointer(hwnd, at.x, at.y, 2000));
    ASSERT_TRUE(PumpUntil([&] { return deleted; }, 3000));
    EXPECT_FALSE(::IsWindow(hwnd));
    PumpFor(300);  // the menu's posted close goes nowhere
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(1u, owner.posts.size());
}

// Rounded art: a 48 x 48 nine-part panel whose corners (outside a bevel of 6 pixels) are
// transparent, as skinned menus and popups draw theirs.
bool WriteRoundedPanel(VelaDialogTest::SkinFiles& skin, const wchar_t* name) {
    return skin.Write(name, 48, 48, [](int x, int y) -> Gdiplus::ARGB {
        const int fromCorner = std::min(x, 47 - x) + std::min(y, 47 - y);
        return fromCorner < 6 ? 0 : 0xFF203040;
    });
}

class RoundedPopup : public Vela::MPopupWnd {
public:
    void InitUI(CRect) override {
        LoadBKImage(L"menu_test_rounded.png");
        SetBackMode(Vela::BackModeFrame, 8);
    }
};

// The corners of a menu, a sub-menu (a menu like any other) and a popup drawn from rounded
// art show what lies beneath them, not black.
TEST_F(MenuTest, TheCornersOfRoundedArtShowWhatLiesBeneath) {
    VelaDialogTest::SkinFiles skin;
    ASSERT_TRUE(WriteRoundedPanel(skin, L"menu_test_rounded.png"));
    // The owner lies beneath, in a colour of its own.
    const COLORREF beneath = RGB(255, 0, 255);
    owner.Manager().SetBackColor(beneath, beneath);
    ::RedrawWindow(owner.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const CPoint at(kOwnerPlace.left + 30, kOwnerPlace.top + 20);
    for (bool isMenu : {true, false}) {
        SCOPED_TRACE(isMenu ? "menu" : "popup");
        RoundedPopup popup;
        HWND hwnd = nullptr;
        if (isMenu) {
            menu = std::make_unique<MenuWnd>(nullptr);
            ASSERT_EQ(1, menu->Create(owner.GetSafeHwnd(), at, kMenuMessage,
                                      L"menu_test_rounded.png", 8, 200, Vela::BackModeFrame));
            menu->AddMenu(L"Open", 11, -1, 0, 0);
            menu->AddMenu(L"Units", 12, -1, 0, 0);
            hwnd = Shown();
        } else {
            hwnd = popup.Create(owner.GetSafeHwnd(), L"popup", WS_POPUP, 0,
                                CRect(at.x, at.y, at.x + 200, at.y + 120));
            ASSERT_NE(nullptr, hwnd);
            ::ShowWindow(hwnd, SW_SHOW);
            ::SetForegroundWindow(hwnd);
            ::UpdateWindow(hwnd);
            Pump();
        }
        const CRect r = WindowRect(hwnd);
        auto colourAt = [](int x, int y) {
            const RECT pixel = {x, y, x + 1, y + 1};
            const TestSupport::Pixels p = TestSupport::CaptureScreen(pixel);
            return p.Empty() ? 0u : p.At(0, 0) & 0xFFFFFFu;
        };
        // Once the panel shows (its middle in the art's colour) ...
        EXPECT_TRUE(PumpUntil([&] {
            return colourAt(r.left + r.Width() / 2, r.top + 3) == 0x203040u;
        }, 3000)) << std::hex << colourAt(r.left + r.Width() / 2, r.top + 3);
        // ... each corner shows the owner beneath.
        for (const POINT& p : {POINT{r.left, r.top}, POINT{r.right - 1, r.top},
                               POINT{r.left, r.bottom - 1}, POINT{r.right - 1, r.bottom - 1}}) {
            EXPECT_EQ(0xFF00FFu, colourAt(p.x, p.y)) << "corner " << p.x << "," << p.y;
        }
        if (isMenu) menu.reset();
        Pump();
    }
}

// A popup that counts how deep OnWindowPosChanged runs inside itself.
class CountingPopup : public Vela::MPopupWnd {
public:
    int OnWindowPosChanged(WINDOWPOS* pos) override {
        ++depth;
        if (depth > deepest) deepest = depth;
        const int result = MPopupWnd::OnWindowPosChanged(pos);
        --depth;
        return result;
    }
    int depth = 0, deepest = 0;
};

TEST_F(MenuTest, MovingAPopupDoesNotRecurse) {
    CountingPopup popup;
    HWND hwnd = popup.Create(owner.GetSafeHwnd(), L"popup", 0x0000080B, 0,
                             CRect(kMenuAt.x, kMenuAt.y, kMenuAt.x + 200, kMenuAt.y + 100));
    ASSERT_NE(nullptr, hwnd);
    ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    Pump();
    popup.deepest = 0;
    ASSERT_TRUE(::SetWindowPos(hwnd, nullptr, kMenuAt.x + 40, kMenuAt.y + 30, 220, 120,
                               SWP_NOZORDER | SWP_NOACTIVATE));
    EXPECT_EQ(CRect(kMenuAt.x + 40, kMenuAt.y + 30, kMenuAt.x + 260, kMenuAt.y + 150),
              WindowRect(hwnd));
    // The frame measurement sends the message once more inside the first; no deeper.
    EXPECT_EQ(2, popup.deepest);
    Pump();
}

}  // namespace
