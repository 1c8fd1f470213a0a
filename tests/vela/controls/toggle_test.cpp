// Check boxes, radio buttons and switches: the states they show (pixels read back from a
// canvas), what the mouse and the space bar do, radio groups among a control's children and
// at the top of a dialog, the radio glyph at a scale, and the factory names.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vela/CCheckButton.h"
#include "vela/CRadioButton.h"
#include "vela/CSwitchButton.h"
#include "vela/MPanel.h"
#include "vela/Manager.h"
#include "vela/controls/ControlKit.h"
#include "vela/controls/SkinKit.h"
#include "support/Canvas.h"

using Vela::CCheckButton;
using Vela::CPoint;
using Vela::CRadioButton;
using Vela::CRect;
using Vela::CSwitchButton;
using Vela::Manager;
namespace Notify = Vela::Notify;
using VelaDialogTest::Brightest;
using VelaDialogTest::Ink;
using VelaDialogTest::SkinFiles;
using TestSupport::Canvas;
using VelaTest::Recorder;
using VelaTest::TestHost;

namespace {

// Eight 16 x 16 frames, each one colour, all different in fill.
const wchar_t kStrip8[] = L"vela_toggle_strip8.png";
// The frame index is x / 16 when the strip is written. The tests read state 4 * checked + n, where
// n is 0 for normal, 1 for hover, 2 for pressed and 3 for disabled, so frames 0 to 3 belong to
// unchecked and 4 to 7 to checked.
const DWORD kStripColors[8] = {0x102030, 0x40A040, 0xA04040, 0x505050,
                               0x2060E0, 0x60E0E0, 0xE0E020, 0x909020};
// The switch: four 10 x 8 frames for on, four 12 x 6 frames for off.
const wchar_t kOn[] = L"vela_toggle_on.png";
// The switch frames differ in size (10 wide for on, 12 for off) so the tests can tell which strip
// was drawn and whether it was stretched.
const wchar_t kOff[] = L"vela_toggle_off.png";
const DWORD kOnColors[4] = {0x00C000, 0x40FF40, 0x008000, 0x407040};
const DWORD kOffColors[4] = {0xC00000, 0xFF4040, 0x800000, 0x704040};

// Full alpha keeps the written pixels opaque, so they read back as exactly these colours.
Gdiplus::ARGB Opaque(DWORD rgb) { return 0xFF000000 | rgb; }

class ToggleTest : public ::testing::Test {
protected:
    // The strip widths are the frame count times the frame width: 8 x 16 = 128, 4 x 10 = 40 and 4
    // x 12 = 48.
    static void SetUpTestSuite() {
        Manager::SetFontName(L"Liberation Sans");  // a family that Wine's GDI+ knows
        // Held in a static so the files exist for every test in the suite; it is released in
        // TearDownTestSuite.
        s_skins = std::make_unique<SkinFiles>();
        ASSERT_TRUE(s_skins->Write(kStrip8, 128, 16,
                                   [](int x, int) { return Opaque(kStripColors[x / 16]); }));
        ASSERT_TRUE(s_skins->Write(kOn, 40, 8, [](int x, int) { return Opaque(kOnColors[x / 10]); }));
        ASSERT_TRUE(
            s_skins->Write(kOff, 48, 6, [](int x, int) { return Opaque(kOffColors[x / 12]); }));
    }
    static void TearDownTestSuite() {
        s_skins.reset();
        Manager::SetFontName(L"Arial");
    }
    // Resets the scale after every test, since the radio glyph test sets 1.5.
    void TearDown() override { Manager::SetScaleValue(1.0f); }

    // Paints the control over black; its cache is rebuilt only when it was marked, as a
    // dialog marks a control whose repaint request comes with update set.
    void Paint(Vela::MControl& control) {
        // m_delivered persists across calls, so each recorded request is handled only once, even
        // though Paint runs many times per test.
        for (; m_delivered < m_top.updates.size(); ++m_delivered) {
            const Recorder::Update& u = m_top.updates[m_delivered];
            // Only requests with a non-zero flag from this control mark it for a rebuild. Requests
            // with flag 0 leave the cache as it is.
            if (u.flag && u.from == &control) control.SetUpdate(0, 0);
        }
        // A black fill means any pixel the control does not draw reads 0.
        m_canvas.Fill(0xFF000000);
        control.Draw(m_canvas.dc(), CRect(0, 0, m_canvas.width(), m_canvas.height()));
    }

    template <class Button>
    std::unique_ptr<Button> Make(Vela::MObject* parent, unsigned id, CRect rect,
                                 const wchar_t* title) {
        // Both kinds of button take the same arguments. A failed image load is recorded by
        // EXPECT_EQ, but the button is still returned.
        auto button = std::make_unique<Button>(parent, id, rect, title, 1, 1);
        button->SetManager(&m_host);
        EXPECT_EQ(1, button->SetImage(kStrip8, 8));
        return button;
    }

    static std::unique_ptr<SkinFiles> s_skins;
    TestHost m_host;  // outlives the controls
    Recorder m_top;
    // One canvas is shared by every Paint in a test and refilled each time.
    Canvas m_canvas{140, 40};
    size_t m_delivered = 0;  // repaint requests handled by Paint
};
// The out-of-class definition that the static member needs.
std::unique_ptr<SkinFiles> ToggleTest::s_skins;

}  // namespace

TEST_F(ToggleTest, CheckAndRadioShowEachStateOfEitherValue) {
    // (60, 20) lies inside the rectangle and (130, 35) outside it, both on the canvas.
    const CRect rect(10, 10, 110, 30);  // glyph at (10, 12), 16 x 16
    const CPoint in(60, 20), out(130, 35);
    const RECT titleArea = {30, 11, 109, 29};  // inside the focus mark
    for (const bool radio : {false, true}) {
        for (const int start : {0, 1}) {
            SCOPED_TRACE(testing::Message() << (radio ? "radio" : "check") << ", start " << start);
            // Both kinds are handled through a CCheckButton pointer, so the same steps run on
            // either.
            std::unique_ptr<CCheckButton> button =
                radio ? std::unique_ptr<CCheckButton>(Make<CRadioButton>(&m_top, 4, rect, L"Wg"))
                      : Make<CCheckButton>(&m_top, 4, rect, L"Wg");
            button->SetCheck(start);
            m_host.SetFocusControl(button.get());  // so that a press moves no focus
            Paint(*button);
            // (18, 20) lies inside the glyph. Unchecked shows frame 0 and checked shows frame 4.
            EXPECT_EQ(kStripColors[4 * start], m_canvas.Rgb(18, 20));
            const RECT ink = Ink(m_canvas, titleArea, 0);
            // The title starts after the glyph slot and an 8-pixel gap: 10 + 16 + 8 = 34, with up
            // to 3 pixels of side bearing allowed.
            EXPECT_GE(ink.left, rect.left + 16 + 8);  // slot x + frame width + 8
            EXPECT_LE(ink.left, rect.left + 16 + 8 + 3);
            EXPECT_GT(Brightest(m_canvas, ink), 0xC0);  // white

            // A check box flips, from 0 to 1 or from 1 to 0, while a radio button ends checked
            // either way.
            const int after = radio ? 1 : 1 - start;  // a click checks a radio button
            struct Step {
                const char* what;
                std::function<int()> act;
                int state;
                std::vector<unsigned long> codes;
            } steps[] = {
                {"move in", [&] { return button->OnMouseMove(0, in); }, 1 + 4 * start, {}},
                {"press", [&] { return button->OnLButtonDown(MK_LBUTTON, in); }, 2 + 4 * start, {}},
                {"pressed, away", [&] { return button->OnMouseMove(MK_LBUTTON, out); },
                 2 + 4 * start, {}},
                {"release inside", [&] { return button->OnLButtonUp(0, in); }, 1 + 4 * after,
                 {Notify::kClick}},
                {"move out", [&] { return button->OnMouseMove(0, out); }, 4 * after, {}},
                {"press, release outside",
                 [&] {
                     // The press sets the pressed frame, but releasing outside gives no click and
                     // returns to the normal frame of the unchanged value.
                     button->OnLButtonDown(MK_LBUTTON, in);
                     return button->OnLButtonUp(0, out);
                 },
                 4 * after, {}},
            };
            for (const Step& s : steps) {
                SCOPED_TRACE(s.what);
                const size_t notes = m_top.notes.size(), updates = m_top.updates.size();
                const int before = button->GetState();
                const int result = s.act();
                EXPECT_EQ(s.state, button->GetState());
                // This step makes two calls, so its single result and request count are not
                // compared.
                if (std::string(s.what) != "press, release outside") {
                    // Each handler returns 1 exactly when the shown state changes, and each change
                    // makes one request.
                    EXPECT_EQ(before != s.state ? 1 : 0, result);
                    // A state change only copies another cached slot (update 0).
                    ASSERT_EQ(updates + (before != s.state ? 1 : 0), m_top.updates.size());
                    if (before != s.state) {
                        EXPECT_EQ(0, m_top.updates.back().flag);
                    }
                }
                // Collects the codes sent during this step only, starting from the count taken
                // before it.
                std::vector<unsigned long> codes;
                for (size_t i = notes; i < m_top.notes.size(); ++i) {
                    codes.push_back(m_top.notes[i].code);
                    EXPECT_EQ(0, m_top.notes[i].lParam);
                }
                EXPECT_EQ(s.codes, codes);
                Paint(*button);
                EXPECT_EQ(kStripColors[s.state], m_canvas.Rgb(18, 20));
            }
            EXPECT_EQ(after, button->GetCheck());

            // Disabled shows frame 3 of the current value; the title keeps its position and turns
            // grey.
            button->SetEnabled(0);
            Paint(*button);
            EXPECT_EQ(kStripColors[3 + 4 * after], m_canvas.Rgb(18, 20));
            const RECT grey = Ink(m_canvas, titleArea, 0);
            EXPECT_EQ(ink.left, grey.left);
            EXPECT_NEAR(0x80, Brightest(m_canvas, grey), 8);  // grey title
            // While disabled, the mouse handlers return 0 and the value stays.
            EXPECT_EQ(0, button->OnMouseMove(0, in));
            EXPECT_EQ(0, button->OnLButtonDown(MK_LBUTTON, in));
            EXPECT_EQ(0, button->OnLButtonUp(0, in));
            EXPECT_EQ(after, button->GetCheck());
            button->SetEnabled(1);
            Paint(*button);
            EXPECT_EQ(kStripColors[4 * after], m_canvas.Rgb(18, 20));
            // Clears the focus so the next combination starts without a focused control.
            m_host.SetFocusControl(nullptr);
        }
    }
}

// The focus mark: a one-pixel ring in the theme's accent colour inside the control's
// rectangle while the box or radio button has the focus, gone when it loses it.
TEST_F(ToggleTest, AFocusedBoxShowsTheFocusMarkInTheAccentColour) {
    const CRect rect(10, 10, 110, 30);
    // Corners and edge midpoints of the rectangle. The right and bottom edges are exclusive, so
    // they lie at 109 and 29.
    const POINT ring[] = {{10, 10}, {60, 10}, {109, 10}, {109, 20}, {10, 29}, {60, 29}, {109, 29}};
    for (const bool radio : {false, true}) {
        SCOPED_TRACE(radio ? "radio" : "check");
        std::unique_ptr<CCheckButton> button =
            radio ? std::unique_ptr<CCheckButton>(Make<CRadioButton>(&m_top, 4, rect, L""))
                  : Make<CCheckButton>(&m_top, 4, rect, L"");
        Paint(*button);
        // Unfocused, the ring pixels stay at the black fill.
        for (const POINT& p : ring) EXPECT_EQ(0x000000u, m_canvas.Rgb(p.x, p.y)) << p.x << "," << p.y;

        // Two accent colours show that the ring follows the current setting rather than a fixed
        // colour.
        for (const DWORD accent : {Manager::GetSelectColor(), DWORD{0xFF2080F0}}) {
            // The previous colour is restored afterwards, so later cases and tests see it.
            const DWORD before = Manager::GetSelectColor();
            Manager::SetSelectColor(accent);
            button->SetControlFocus(1);
            Paint(*button);
            for (const POINT& p : ring) EXPECT_EQ(accent & 0xFFFFFF, m_canvas.Rgb(p.x, p.y)) << p.x << "," << p.y;
            // The ring is drawn around the glyph without covering it.
            EXPECT_EQ(kStripColors[0], m_canvas.Rgb(18, 20));  // the glyph inside stays
            button->SetControlFocus(0);
            Manager::SetSelectColor(before);
        }
        Paint(*button);
        for (const POINT& p : ring) EXPECT_EQ(0x000000u, m_canvas.Rgb(p.x, p.y)) << p.x << "," << p.y;
    }
}

TEST_F(ToggleTest, SpaceTogglesOnlyAFocusedEnabledBoxAndDisabledKeepsItsValue) {
    const CRect rect(10, 10, 110, 30);
    struct Case {
        const char* what;
        bool focus;
        bool enabled;
        unsigned key;
        unsigned flags;
        bool toggles;
    } cases[] = {
        {"focused", true, true, VK_SPACE, 0, true},
        {"not focused", false, true, VK_SPACE, 0, false},
        {"with shift", true, true, VK_SPACE, VK_SHIFT, false},
        {"another key", true, true, VK_RETURN, 0, false},
        {"focused, then disabled", true, false, VK_SPACE, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CCheckButton> box = Make<CCheckButton>(&m_top, 6, rect, L"Box");
        if (c.focus) m_host.SetFocusControl(box.get());
        // The focus flag follows the host's focus control.
        EXPECT_EQ(c.focus ? 1 : 0, box->HasFocusFlag());
        EXPECT_EQ(0, box->IsFocused());  // the key routing's flag is not the button's
        if (!c.enabled) box->SetEnabled(0);
        // Two presses in a row: the first checks the box and the second unchecks it.
        for (const int expected : {1, 0}) {
            const size_t notes = m_top.notes.size();
            // OnKeyDown returns 1 only for a plain space on a focused, enabled box.
            EXPECT_EQ(c.toggles ? 1 : 0, box->OnKeyDown(c.key, 1, c.flags));
            EXPECT_EQ(c.toggles ? expected : 0, box->GetCheck());
            if (c.toggles) {
                ASSERT_EQ(notes + 1, m_top.notes.size());
                // The key sends kKeyCheck with the new value as lParam, whereas a mouse click
                // sends kClick with 0.
                EXPECT_EQ(Notify::kKeyCheck, m_top.notes.back().code);
                EXPECT_EQ(expected, m_top.notes.back().lParam);
            } else {
                EXPECT_EQ(notes, m_top.notes.size());
            }
        }
        m_host.SetFocusControl(nullptr);
        // Clearing the host's focus control clears the flag as well.
        EXPECT_EQ(0, box->HasFocusFlag());
    }

    // A disabled box neither takes the focus nor changes its value.
    std::unique_ptr<CCheckButton> box = Make<CCheckButton>(&m_top, 7, rect, L"Box");
    box->SetEnabled(0);
    const size_t updates = m_top.updates.size();
    // SetCheck on a disabled box returns 0, keeps the value and makes no repaint request.
    EXPECT_EQ(0, box->SetCheck(1));
    EXPECT_EQ(0, box->GetCheck());
    EXPECT_EQ(updates, m_top.updates.size());
    EXPECT_EQ(0, box->SetControlFocus(1));
    EXPECT_EQ(0, box->HasFocusFlag());
    box->SetEnabled(1);
    EXPECT_EQ(1, box->SetCheck(1));
    // State 4 is the checked frame in its normal look.
    EXPECT_EQ(4, box->GetState());
}

TEST_F(ToggleTest, AClickChecksOneRadioOfItsGroupAmongTheSiblings) {
    // Siblings are a panel's children, or for buttons at the top of a dialog the host's list.
    for (const bool dialog : {false, true}) {
        SCOPED_TRACE(dialog ? "top of a dialog" : "children of a panel");
        // The Recorder named "MDialog" stands at the top of a dialog. There, the siblings are the
        // buttons in the host's controls list.
        Recorder dialogTop(L"MDialog");
        Vela::MPanel panel(&m_top, 50, CRect(0, 0, 140, 140), 1);
        panel.SetManager(&m_host);
        Vela::MObject* parent = dialog ? static_cast<Vela::MObject*>(&dialogTop) : &panel;
        std::vector<CCheckButton*> buttons;  // a, a, a, b, then a check box titled "a"
        const wchar_t* groups[] = {L"a", L"a", L"a", L"b"};
        for (unsigned i = 0; i < 5; ++i) {
            const CRect rect(0, 20 * static_cast<int>(i), 100, 20 * static_cast<int>(i) + 20);
            CCheckButton* button = i < 4 ? new CRadioButton(parent, 10 + i, rect, L"r", 1, 1)
                                         : new CCheckButton(parent, 10 + i, rect, L"a", 1, 1);
            // The check box gets no group name; its title "a" shows that a title does not put a
            // control into a group.
            if (i < 4) static_cast<CRadioButton*>(button)->SetGroupName(groups[i]);
            button->SetManager(&m_host);
            if (dialog) {
                m_host.controls.push_back(button);
            } else {
                panel.GetControls().push_back(button);
            }
            buttons.push_back(button);
        }
        // Checks the first radio button of group a, the one in group b and the check box, so the
        // click can be seen to clear only its own group.
        buttons[0]->SetCheck(1);
        buttons[3]->SetCheck(1);
        buttons[4]->SetCheck(1);
        EXPECT_EQ(1, buttons[0]->GetCheck());

        // (50, 30) lies in the second button's rectangle, (0, 20) to (100, 40).
        const CPoint second(50, 30);
        if (dialog) {
            buttons[1]->OnLButtonDown(MK_LBUTTON, second);
            buttons[1]->OnLButtonUp(0, second);
        } else {
            // In the panel case, the press and release go through the panel, which passes them on
            // to the child under the point.
            panel.OnLButtonDown(MK_LBUTTON, second);
            panel.OnLButtonUp(0, second);
        }
        // The click unchecks buttons 0 and 2 of group a and leaves group b and the check box as
        // they were.
        const int expected[] = {0, 1, 0, 1, 1};
        for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(expected[i], buttons[i]->GetCheck()) << i;
        // The unchecked button shows its normal unchecked frame, not the checked one.
        EXPECT_EQ(0, buttons[0]->GetState());

        // SetCheck on another of the group does the same; the space bar too.
        EXPECT_EQ(1, buttons[2]->SetCheck(1));
        // Checking button 2 through SetCheck unchecked button 1.
        EXPECT_EQ(0, buttons[1]->GetCheck());
        m_host.SetFocusControl(buttons[0]);
        // The space bar on the focused radio button checks it and returns 1, which clears the
        // other buttons of group a.
        EXPECT_EQ(1, buttons[0]->OnKeyDown(VK_SPACE, 1, 0));
        m_host.SetFocusControl(nullptr);
        const int afterKey[] = {1, 0, 0, 1, 1};
        for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(afterKey[i], buttons[i]->GetCheck()) << i;

        if (dialog) {
            // In the dialog case the buttons sit in the host's list. They are deleted here so the
            // next pass starts with an empty list.
            for (Vela::MControl* c : m_host.controls) delete c;
            m_host.controls.clear();
        }
    }
    CRadioButton orphan(nullptr, 1, CRect(0, 0, 10, 10), L"", 1, 1);
    // A radio button without a parent has no siblings, so resetting its group returns 0.
    EXPECT_EQ(0, orphan.ResetGroupCheck());
    // A radio button reports its own class name, while a check box reports the base name.
    EXPECT_STREQ(L"RadioButton", orphan.GetClassNameW());
    CCheckButton check(nullptr, 1, CRect(0, 0, 10, 10), L"", 1, 1);
    EXPECT_STREQ(L"MControl", check.GetClassNameW());
    EXPECT_EQ(1, check.IsTabStop());
}

TEST_F(ToggleTest, TheRadioGlyphFollowsTheScaleAndItsTitleComesAfterIt) {
    // At a scale of 1.5 the 16 x 16 frame is drawn 24 x 24, starting at row (40 - 24) / 2 = 8, so
    // it covers rows 8 to 31.
    Manager::SetScaleValue(1.5f);
    const CRect rect(0, 0, 120, 40);
    std::unique_ptr<CRadioButton> radio = Make<CRadioButton>(&m_top, 3, rect, L"Wg");
    Paint(*radio);
    // 16 x 16 drawn 24 x 24 at (0, (40 - 24) / 2).
    for (const POINT p : {POINT{1, 9}, POINT{12, 20}, POINT{22, 30}}) {
        EXPECT_EQ(kStripColors[0], m_canvas.Rgb(p.x, p.y)) << p.x << "," << p.y;
    }
    // Points above, below and to the right of the 24 x 24 glyph stay black.
    for (const POINT p : {POINT{12, 6}, POINT{12, 33}, POINT{26, 20}}) {
        EXPECT_EQ(0u, m_canvas.Rgb(p.x, p.y)) << p.x << "," << p.y;
    }
    // The title is searched only from column 24, to the right of the scaled glyph.
    const RECT ink = Ink(m_canvas, RECT{24, 0, 120, 40}, 0);
    EXPECT_GE(ink.left, 32);  // GDI title from x = 24 + 8
    EXPECT_LE(ink.left, 35);
    // The title's rows lie within the glyph's rows, so it is centred on the glyph vertically.
    EXPECT_GT(ink.top, 8);  // inside the glyph's rows
    EXPECT_LT(ink.bottom, 33);
}

TEST_F(ToggleTest, SwitchDrawsEitherStripAndReportsItsValue) {
    const CRect rect(10, 10, 50, 30);  // 40 x 20
    const CPoint in(30, 20), out(70, 35);
    // A switch takes no title.
    CSwitchButton button(&m_top, 8, rect, 1, 1);
    button.SetManager(&m_host);
    EXPECT_EQ(1, button.IsTabStop());
    EXPECT_EQ(0, button.SetImage(kOn, kOff, 0));  // refused: nothing loaded
    Paint(button);
    // With no strips loaded, nothing is drawn.
    EXPECT_EQ(0u, m_canvas.Rgb(15, 20));
    ASSERT_EQ(1, button.SetImage(kOn, kOff, 4));

    // Off: frame at its size (12 x 6) at (10, 17); on: stretched over the slot.
    const auto shows = [&](const DWORD* colors, int state) {
        Paint(button);
        if (colors == kOffColors) {
            EXPECT_EQ(colors[state], m_canvas.Rgb(11, 17));
            EXPECT_EQ(colors[state], m_canvas.Rgb(20, 22));
            EXPECT_EQ(0u, m_canvas.Rgb(23, 20));
            EXPECT_EQ(0u, m_canvas.Rgb(15, 15));
        } else {
            EXPECT_EQ(colors[state], m_canvas.Rgb(11, 11));
            EXPECT_EQ(colors[state], m_canvas.Rgb(48, 28));
        }
    };
    shows(kOffColors, 0);
    // Moving in returns 1 and shows the hover frame.
    EXPECT_EQ(1, button.OnMouseMove(0, in));
    shows(kOffColors, 1);
    // The first click turns the switch on and the second turns it off again.
    const DWORD* values[] = {kOnColors, kOffColors};
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        const size_t notes = m_top.notes.size();
        button.OnLButtonDown(MK_LBUTTON, in);
        EXPECT_EQ(1, button.OnLButtonUp(0, in));
        ASSERT_EQ(notes + 1, m_top.notes.size());
        EXPECT_EQ(Notify::kClick, m_top.notes.back().code);
        // A switch click carries wParam 0 and the new value as lParam.
        EXPECT_EQ(0u, m_top.notes.back().wParam);
        EXPECT_EQ(click == 0 ? 1 : 0, m_top.notes.back().lParam);
        EXPECT_EQ(1, m_top.updates.back().flag);  // the other value's slots are rendered
        shows(values[click], 1);
    }
    // Leaving returns 1 and shows the normal off frame.
    EXPECT_EQ(1, button.OnMouseMove(0, out));
    shows(kOffColors, 0);

    button.SetEnabled(0);
    // Disabled shows frame 3 of the off strip.
    shows(kOffColors, 3);
    // While disabled, a press is ignored and returns 0.
    EXPECT_EQ(0, button.OnLButtonDown(MK_LBUTTON, in));
    EXPECT_EQ(1, button.SetCheck(1));  // works while disabled
    EXPECT_EQ(1, button.GetCheck());
    // The value set while disabled shows frame 3 of the on strip.
    shows(kOnColors, 3);
    EXPECT_EQ(0, button.OnKeyDown(VK_SPACE, 1, 0));  // mouse only
}
