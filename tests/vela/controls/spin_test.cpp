// MSpinButton in a window with its paint manager: the value by real WM_KEYDOWN messages to
// the focused field (one table), the keys it consumes, its arrows found by id (a removed arrow,
// a second InitControl), and a paint that asks for no other. Also the factories' names of the
// spin, the image buttons and the help button.
#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "vela/CHelpButton.h"
#include "vela/CImageButton.h"
#include "vela/CImageButton2.h"
#include "vela/MPanel.h"
#include "vela/MSpinButton.h"
#include "vela/Manager.h"
#include "vela/controls/ControlKit.h"
#include "vela/controls/SkinKit.h"
#include "vela/core/PaintKit.h"

using PaintTest::HostWindow;
using PaintTest::PumpFor;
using Vela::CRect;
using Vela::MControl;
using Vela::MSpinButton;
using VelaDialogTest::SkinFiles;
namespace Notify = Vela::Notify;

namespace {

// The window's screen rectangle; the paint check builds its frame at this width and height, 200 x
// 80.
const CRect kPlace(300, 300, 500, 380);
// The spin's rectangle in the window, 100 x 26: its vertical middle is 10 + 26 / 2 = 23, and its
// arrows end 4 pixels inside its right edge at 110.
const CRect kSpin(10, 10, 110, 36);
// Each strip written below is four frames wide, 4 x 12 = 48 pixels.
const int kArrowWidth = 12, kArrowHeight = 10;  // one frame of the arrow strips

// A window standing where a dialog stands that records what its controls report. Hidden:
// the keys are sent to it, and without a window manager Wine takes 2 s to take a shown
// window off the screen.
class SpinWindow : public HostWindow {
public:
    // Without WS_VISIBLE the window stays hidden; only the paint test adds it, so that its
    // invalidated area is actually painted.
    explicit SpinWindow(CRect rect, DWORD style = WS_POPUP) : HostWindow(rect, style) {}
    // Records each report's control id and code in arrival order and ignores the rest of the
    // message.
    long OnBaseMessage(unsigned long id, unsigned long code, unsigned long, long) override {
        notes.push_back({id, code});
        return 0;
    }
    // Counts the recorded reports that carry the given code, for example 3 for three kValueChange
    // reports.
    int Codes(unsigned long code) const {
        int n = 0;
        for (const auto& note : notes) n += note.second == code ? 1 : 0;
        return n;
    }
    // Pairs of (control id, notification code); a fresh window per case keeps counts from carrying
    // over.
    std::vector<std::pair<unsigned long, unsigned long>> notes;
};

class SpinTest : public ::testing::Test {
protected:
    // Runs once for the whole suite: the module handle is set before any control is made, and both
    // arrow strips are written before any test creates a spin.
    static void SetUpTestSuite() {
        Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
        s_skins = std::make_unique<SkinFiles>();
        // The shade grows with the frame: x / 12 + 1 times 0x303030 gives 0x303030, 0x606060,
        // 0x909090 and 0xC0C0C0 for frames 0 to 3, all opaque.
        const auto arrow = [](int x, int) -> Gdiplus::ARGB {
            return 0xFF000000 | (0x303030u * static_cast<unsigned>(x / kArrowWidth + 1));
        };
        ASSERT_TRUE(s_skins->Write(L"img_spin_up.png", 4 * kArrowWidth, kArrowHeight, arrow));
        ASSERT_TRUE(s_skins->Write(L"img_spin_down.png", 4 * kArrowWidth, kArrowHeight, arrow));
    }
    // Frees the skin files object after the last test of the suite.
    static void TearDownTestSuite() { s_skins.reset(); }

    // Makes the spin through the manager's factory by name, with id 20 and no title; the cast
    // yields null if anything else comes back, and every caller asserts on that.
    MSpinButton* CreateSpin(SpinWindow& window) {
        return dynamic_cast<MSpinButton*>(
            window.manager.CreateControl(&window, L"MSpinButton", 20, kSpin, nullptr, 1, 1));
    }

    // Static so the images are written once and shared by every test.
    static std::unique_ptr<SkinFiles> s_skins;
};
std::unique_ptr<SkinFiles> SpinTest::s_skins;

// Counts the direct children returned by GetControls that carry the id, so a duplicated arrow
// shows as 2.
int Count(MControl& parent, unsigned id) {
    int n = 0;
    for (MControl* child : parent.GetControls()) n += child->GetControlID() == id ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(SpinTest, KeysToTheFocusedFieldChangeTheValueAndReportEachAttempt) {
    struct Case {
        const char* what;
        int start, minimum, maximum, limit;
        std::vector<UINT> keys;
        std::vector<int> values;  // after each key
        int reports;              // Notify::kValueChange
    };
    // The int extremes, for the cases that overflow or wrap at the ends of int.
    const int lo = INT_MIN, hi = INT_MAX;
    // Worked example: from 0, typing 1 then 2 gives 1 and 12, and 3 makes 123, past the maximum
    // 100, so the value wraps to 1; each of the three keys is reported.
    const std::vector<Case> cases = {
        {"Up at the maximum wraps to the minimum", 100, 1, 100, 3, {VK_UP}, {1}, 1},
        {"Down at the minimum wraps to the maximum", 1, 1, 100, 3, {VK_DOWN}, {100}, 1},
        {"typing 1 2 3: 123 is past 100 and wraps", 0, 1, 100, 3, {'1', '2', '3'}, {1, 12, 1}, 3},
        {"1005 is longer than 3: typing starts over", 100, 1, 100, 3, {'5'}, {5}, 1},
        {"00 reads 0, below the minimum", 0, 1, 100, 3, {'0'}, {100}, 1},
        {"Backspace: 57, 5, 0, and at 0 nothing", 57, 1, 100, 3,
         {VK_BACK, VK_BACK, VK_BACK}, {5, 0, 0}, 2},
        {"the numeric pad's plus, minus and digits", 10, 1, 100, 3,
         {VK_ADD, VK_SUBTRACT, VK_SUBTRACT, VK_NUMPAD4, VK_NUMPAD2}, {11, 10, 9, 94, 1}, 5},
        {"Left and Right change nothing", 7, 1, 100, 3, {VK_LEFT, VK_RIGHT}, {7, 7}, 0},
        {"the tenth 9 does not fit an int: typing starts over", 0, lo, hi, 12,
         std::vector<UINT>(10, '9'),
         {9, 99, 999, 9999, 99999, 999999, 9999999, 99999999, 999999999, 9}, 10},
        {"Up at INT_MAX wraps to INT_MIN, Down back", hi, lo, hi, 12, {VK_UP, VK_DOWN},
         {lo, hi}, 2},
        {"a digit after a negative value, then past the limit", -5, lo, hi, 3, {'3', '1'},
         {-53, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpinWindow window(kPlace);
        MSpinButton* spin = CreateSpin(window);
        ASSERT_NE(spin, nullptr);
        spin->SetRange(c.minimum, c.maximum);
        spin->SetLimitLength(c.limit);
        spin->SetCurValue(c.start);
        // Focus is given through the manager, as the focus check just below confirms; keys reach
        // only the focused field.
        window.manager.SetFocusControl(spin);
        ASSERT_EQ(1, spin->IsFocused());
        std::vector<int> values;
        for (const UINT key : c.keys) {
            ::SendMessageW(window.GetSafeHwnd(), WM_KEYDOWN, key, 1);
            // SendMessageW returns after the window procedure has handled the key, so the value
            // read here is the one after this key.
            values.push_back(spin->GetCurValue());
        }
        EXPECT_EQ(c.values, values);
        // Keys that change nothing, such as Left, Right or a Backspace at 0, add no report.
        EXPECT_EQ(c.reports, window.Codes(Notify::kValueChange));
        // Every report must come from the spin's id 20.
        for (const auto& note : window.notes) EXPECT_EQ(20u, note.first);
    }
}

TEST_F(SpinTest, OnlyTheFocusedFieldTakesKeysAndItSwallowsLeftAndRight) {
    SpinWindow window(kPlace);
    MSpinButton* spin = CreateSpin(window);
    ASSERT_NE(spin, nullptr);
    spin->SetCurValue(50);
    // The braces give every element the type UINT, since a braced list only deduces an
    // initializer_list when its elements share one type.
    for (const UINT key : {UINT{VK_UP}, UINT{'7'}, UINT{VK_BACK}}) {
        ::SendMessageW(window.GetSafeHwnd(), WM_KEYDOWN, key, 1);
        // Unfocused, the direct call also returns 0, meaning the key is not consumed, and the
        // value stays 50.
        EXPECT_EQ(0, spin->OnControlKeyDown(key, 1, 0));
    }
    EXPECT_EQ(50, spin->GetCurValue());
    EXPECT_TRUE(window.notes.empty());

    window.manager.SetFocusControl(spin);
    struct Answer {
        UINT key;
        int result;
    };
    // Focused, Left and Right are consumed (1) without changing the value, while F5, A and Space
    // are passed on (0).
    for (const Answer& a : {Answer{VK_LEFT, 1}, Answer{VK_RIGHT, 1}, Answer{VK_F5, 0},
                            Answer{'A', 0}, Answer{VK_SPACE, 0}}) {
        EXPECT_EQ(a.result, spin->OnControlKeyDown(a.key, 1, 0)) << a.key;
    }
    EXPECT_EQ(50, spin->GetCurValue());

    spin->SetEnabled(0);  // a disabled field refuses the focus
    // Focus is cleared first so the refusal is tested from an unfocused field.
    window.manager.SetFocusControl(nullptr);
    EXPECT_EQ(0, spin->SetControlFocus(1));
    EXPECT_EQ(MSpinButton::StateDisabled, spin->GetState());
}

TEST_F(SpinTest, TheArrowsAreFoundByIdSoARemovedOneIsSimplyMissing) {
    SpinWindow window(kPlace);
    MSpinButton* spin = CreateSpin(window);
    ASSERT_NE(spin, nullptr);
    // The arrows are looked up by the class's fixed ids, not by position among the children.
    MControl* up = spin->GetControl(MSpinButton::kUpArrowId);
    MControl* down = spin->GetControl(MSpinButton::kDownArrowId);
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    ASSERT_NE(dynamic_cast<Vela::CImageButton*>(up), nullptr);
    // Stacked at the right edge, each one frame of its strip.
    const int mid = kSpin.top + kSpin.Height() / 2;
    // With the numbers above: up is (94, 13, 106, 23) and down is (94, 23, 106, 33).
    EXPECT_EQ(CRect(kSpin.right - kArrowWidth - 4, mid - kArrowHeight, kSpin.right - 4, mid),
              up->GetRect());
    EXPECT_EQ(CRect(kSpin.right - kArrowWidth - 4, mid, kSpin.right - 4, mid + kArrowHeight),
              down->GetRect());

    // A second InitControl adds no second pair.
    const size_t children = spin->GetControls().size();
    // The count of children before this call is compared after it, so a second pair would show.
    spin->InitControl(&window.manager);
    EXPECT_EQ(children, spin->GetControls().size());
    EXPECT_EQ(1, Count(*spin, MSpinButton::kUpArrowId));
    EXPECT_EQ(1, Count(*spin, MSpinButton::kDownArrowId));

    // Without the up arrow, moving, disabling and painting reach only the down arrow.
    spin->RemoveControl(spin->GetControl(MSpinButton::kUpArrowId));
    ASSERT_EQ(nullptr, spin->GetControl(MSpinButton::kUpArrowId));
    const CRect moved(20, 40, 150, 70);
    // The down arrow follows the move: the middle is 40 + 30 / 2 = 55, so it sits at (134, 55,
    // 146, 65).
    spin->SetRect(moved);
    const int movedMid = moved.top + moved.Height() / 2;
    EXPECT_EQ(CRect(moved.right - kArrowWidth - 4, movedMid, moved.right - 4,
                    movedMid + kArrowHeight),
              down->GetRect());
    // Disabling the spin must also disable its remaining arrow.
    spin->SetControlEnabled(0);
    EXPECT_EQ(0, down->IsEnabled());
    EXPECT_EQ(MSpinButton::StateDisabled, spin->GetState());
    // Paints the manager's content into a frame; the sampled point (142, 57) lies in the down
    // arrow, and 0xC0C0C0 is the fourth frame of the strip.
    VelaTest::Frame frame(window.manager, kPlace.Width(), kPlace.Height());
    // The down arrow shows its disabled frame.
    EXPECT_EQ(0xC0C0C0u, frame.Pixel(moved.right - 8, movedMid + 2) & 0xFFFFFF);

    // InitControl makes the missing arrow again, and only that one.
    spin->InitControl(&window.manager);
    // Only the removed up arrow is recreated; the down arrow still counts once.
    EXPECT_EQ(1, Count(*spin, MSpinButton::kUpArrowId));
    EXPECT_EQ(1, Count(*spin, MSpinButton::kDownArrowId));
}

TEST_F(SpinTest, APaintAsksForNoOtherPaint) {
    SpinWindow window(kPlace, WS_POPUP | WS_VISIBLE);
    MSpinButton* spin = CreateSpin(window);
    ASSERT_NE(spin, nullptr);
    // The value is set before any paint, and the title is expected to show it after the first
    // paint.
    spin->SetCurValue(42);
    window.manager.SetFocusControl(spin);
    // Two rounds check that a repaint, not just the first paint, leaves nothing invalid.
    for (int round = 0; round < 2; ++round) {
        ::InvalidateRect(window.GetSafeHwnd(), nullptr, FALSE);
        ::UpdateWindow(window.GetSafeHwnd());
        // The title follows the value while painting, without a repaint request.
        EXPECT_EQ(L"42", spin->GetTitle());
        // GetUpdateRect returns FALSE when the window's update region is empty, so painting asked
        // for no further paint.
        EXPECT_FALSE(::GetUpdateRect(window.GetSafeHwnd(), nullptr, FALSE)) << round;
    }
    ::SendMessageW(window.GetSafeHwnd(), WM_KEYDOWN, VK_UP, 1);
    ::UpdateWindow(window.GetSafeHwnd());
    // The Up key moves 42 to 43, and painting updates the title without leaving an invalid area.
    EXPECT_EQ(L"43", spin->GetTitle());
    EXPECT_FALSE(::GetUpdateRect(window.GetSafeHwnd(), nullptr, FALSE));
}

TEST_F(SpinTest, TheManagersAndThePanelsFactoriesMakeTheButtonsByExactName) {
    struct Case {
        const wchar_t* name;
        const wchar_t* title;
        int a, b;
        int visible, enabled;
        const wchar_t* kept;  // the title the control keeps
        bool (*kind)(MControl*);
    };
    const Case cases[] = {
        {L"CImageButton", L"t", 1, 0, 1, 0, L"t",
         [](MControl* c) { return dynamic_cast<Vela::CImageButton*>(c) != nullptr; }},
        {L"CHelpButton", L"h", 0, 1, 0, 1, L"h",
         [](MControl* c) { return dynamic_cast<Vela::CHelpButton*>(c) != nullptr; }},
        // The spin takes no title and starts enabled, as every panel does.
        {L"MSpinButton", L"s", 1, 0, 1, 1, L"",
         [](MControl* c) { return dynamic_cast<MSpinButton*>(c) != nullptr; }},
        // Always enabled.
        {L"CImageButton2", L"x", 1, 0, 1, 1, L"x",
         [](MControl* c) { return dynamic_cast<Vela::CImageButton2*>(c) != nullptr; }},
    };
    SpinWindow window(kPlace);
    // The panel takes id 90; made controls start at 100 so none clashes with it.
    auto* panel = window.Add(new Vela::MPanel(&window, 90, CRect(0, 0, 200, 80), 1));
    unsigned id = 100;
    for (const Case& c : cases) {
        for (const bool onPanel : {false, true}) {
            SCOPED_TRACE(testing::Message() << (onPanel ? "panel " : "manager ") << id);
            MControl* made =
                onPanel ? panel->CreateControl(c.name, id, CRect(0, 0, 40, 30), c.title, c.a, c.b)
                        : window.manager.CreateControl(&window, c.name, id, CRect(0, 0, 40, 30),
                                                       c.title, c.a, c.b);
            // Each creation, by manager or by panel, gets its own id.
            ++id;
            ASSERT_NE(made, nullptr);
            EXPECT_TRUE(c.kind(made));
            EXPECT_EQ(c.visible, made->IsVisible());
            EXPECT_EQ(c.enabled, made->IsEnabled());
            // Controls made on the panel report the window's manager too.
            EXPECT_EQ(&window.manager, made->GetManager());
            EXPECT_EQ(std::wstring(c.kept), dynamic_cast<Vela::MControlFont*>(made)->GetTitle());
        }
        // Names off by a trailing space or a lowercased first letter, such as cImageButton, must
        // be refused, so matching is exact and case-sensitive.
        for (const std::wstring& wrong :
             {std::wstring(c.name) + L" ", std::wstring(L"c") + (c.name + 1)}) {
            EXPECT_EQ(nullptr, window.manager.CreateControl(&window, wrong.c_str(), id, CRect(),
                                                            L"", 1, 1));
        }
    }
}

// A parent that deletes the field in its handler of the field's report, as a dialog that
// closes on it would.
class DeletingParent : public VelaTest::Recorder {
public:
    long OnBaseMessage(unsigned long id, unsigned long code, unsigned long wParam,
                       long lParam) override {
        // The report is recorded before the field is deleted, so the test can still check what was
        // sent.
        Recorder::OnBaseMessage(id, code, wParam, lParam);
        // Deleting a null pointer does nothing, so a second report would not delete again.
        delete field;
        field = nullptr;
        return 0;
    }
    MControl* field = nullptr;  // owned until the report
};

TEST_F(SpinTest, AParentMayDeleteTheFieldInItsHandlerOfTheReport) {
    // Guarded: any use of the deleted field faults at once.
    using GuardedSpin = VelaTest::Guarded<MSpinButton>;
    struct Drive {
        const char* what;
        void (*report)(MSpinButton&);
    };
    const Drive drives[] = {
        {"a key routed to the focused field",
         [](MSpinButton& spin) {
             // Focus is given directly on the field before its key handler is called.
             spin.SetControlFocus(1);
             spin.OnKeyDown(VK_UP, 1, 0);
         }},
        {"an arrow's click", [](MSpinButton& spin) {
             // Acts as the down arrow's click reaching the spin by its id.
             spin.OnMessage(MSpinButton::kDownArrowId, Notify::kClick, 0, 0);
         }},
    };
    for (const Drive& d : drives) {
        SCOPED_TRACE(d.what);
        DeletingParent parent;
        // Made with new and handed to the parent, which deletes it in its handler; the test never
        // deletes it.
        auto* spin = new GuardedSpin(&parent, 21, kSpin, 1, 1);
        parent.field = spin;
        d.report(*spin);
        // A null field shows the handler ran and deleted the spin.
        EXPECT_EQ(nullptr, parent.field);
        // Exactly one report: after the handler returns, the deleted spin reports nothing more.
        ASSERT_EQ(1u, parent.notes.size());
        EXPECT_EQ(Notify::kValueChange, parent.notes[0].code);
    }
}
