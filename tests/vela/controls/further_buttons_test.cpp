// The further push buttons on ControlKit's stand-in host, their pixels read back from a
// canvas: the tile (MButton2), the flat toggle (MButton3), the link (CTextButton) and the
// countdown button (CTimerButton); and that each notifies last, so a parent may delete it
// in its handler.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/Canvas.h"
#include "vela/CTextButton.h"
#include "vela/CTimerButton.h"
#include "vela/MButton.h"
#include "vela/MButton2.h"
#include "vela/MButton3.h"
#include "vela/Manager.h"
#include "vela/controls/AgedTimer.h"
#include "vela/controls/ControlKit.h"
#include "vela/controls/SkinKit.h"

using TestSupport::Canvas;
using Vela::CPoint;
using Vela::CRect;
using Vela::Manager;
using VelaDialogTest::Ink;
using VelaDialogTest::NearRgb;
using VelaDialogTest::SkinFiles;
using VelaTest::AgedTimer;
using VelaTest::Recorder;
using VelaTest::TestHost;
namespace Notify = Vela::Notify;

namespace {

// The tile's art: a background strip of two solid 24 x 24 frames and an icon strip of two
// solid 40 x 40 frames.
const wchar_t kTileBack[] = L"vela_tile_back2.png";
const wchar_t kTileIcon[] = L"vela_tile_icon2.png";
const DWORD kBack[2] = {0x203040, 0x206040};
const DWORD kIcon[2] = {0xE02020, 0xE0E020};
// The countdown button's strip: four solid 25 x 20 frames.
const wchar_t kTimerStrip[] = L"vela_timer_strip4.png";
const DWORD kStates[4] = {0x405060, 0x406080, 0x6080A0, 0x303030};

const CPoint kOut(500, 500);

class FurtherButtonTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Manager::SetFontName(L"Liberation Sans");  // a family that Wine's GDI+ knows
        s_skins = std::make_unique<SkinFiles>();
        auto solidFrames = [](int frameWidth, const DWORD* colours) {
            return [=](int x, int) -> Gdiplus::ARGB { return 0xFF000000 | colours[x / frameWidth]; };
        };
        ASSERT_TRUE(s_skins->Write(kTileBack, 48, 24, solidFrames(24, kBack)));
        ASSERT_TRUE(s_skins->Write(kTileIcon, 80, 40, solidFrames(40, kIcon)));
        ASSERT_TRUE(s_skins->Write(kTimerStrip, 100, 20, solidFrames(25, kStates)));
    }
    static void TearDownTestSuite() {
        s_skins.reset();
        Manager::SetFontName(L"Arial");
    }

    // Paints the control over black on a fresh canvas.
    static void Paint(Vela::MControl& control, Canvas& canvas) {
        canvas.Fill(0xFF000000);
        control.Draw(canvas.dc(), CRect(0, 0, canvas.width(), canvas.height()));
    }

    static std::unique_ptr<SkinFiles> s_skins;
    TestHost m_host;  // outlives the buttons
    Recorder m_top;
};
std::unique_ptr<SkinFiles> FurtherButtonTest::s_skins;

// Whether a pixel of rect is within tolerance of rgb.
bool AnyNear(const Canvas& canvas, RECT rect, DWORD rgb, int tolerance) {
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            if (NearRgb(rgb, canvas.Rgb(x, y), tolerance)) return true;
        }
    }
    return false;
}

// A button's protected state, for the tests.
template <class Button>
class Open : public Button {
public:
    using Button::Button;
    int State() const { return this->m_state; }
};

class FlatButton : public Vela::MButton3 {
public:
    using MButton3::MButton3;
    int Toggle() const { return m_toggle; }
};

}  // namespace

// --- MButton2 --------------------------------------------------------------------------------

TEST_F(FurtherButtonTest, TheTileDrawsItsFramesIconAndTitleBandInEachState) {
    Open<Vela::MButton2> tile(&m_top, 3, CRect(0, 0, 120, 300), L"Fan", 1, 1);
    tile.SetManager(&m_host);
    ASSERT_EQ(1, tile.SetImage(kTileBack, 2));
    ASSERT_EQ(1, tile.SetIconImage(kTileIcon, 2));
    Canvas canvas(120, 300);
    const CPoint in(60, 150);
    const struct {
        const char* name;
        std::function<void()> act;
        int state;
        int frame;      // of the background and the icon
        DWORD title;    // the title's colour
    } steps[] = {
        {"normal", [] {}, 0, 0, 0xFFFFFF},
        {"hovered", [&] { tile.OnMouseMove(0, in); }, 1, 1, 0xBA32F9},
        {"pressed", [&] { tile.OnLButtonDown(MK_LBUTTON, in); }, 2, 1, 0xBA32F9},
        {"released away", [&] { tile.OnLButtonUp(0, kOut); }, 0, 0, 0xFFFFFF},
        {"disabled: not greyed", [&] { tile.SetEnabled(0); }, 3, 0, 0xFFFFFF},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        ASSERT_EQ(s.state, tile.State());
        Paint(tile, canvas);
        const DWORD icon = kIcon[s.frame], back = kBack[s.frame];
        // The 40 x 40 icon at (40, 105): centred across, centred in 250 pixels down.
        for (const POINT p : {POINT{40, 105}, POINT{79, 105}, POINT{40, 144}, POINT{79, 144}}) {
            EXPECT_EQ(icon, canvas.Rgb(p.x, p.y)) << p.x << "," << p.y;
        }
        for (const POINT p : {POINT{39, 125}, POINT{80, 125}, POINT{60, 104}, POINT{60, 145},
                              POINT{5, 5}, POINT{114, 294}}) {
            EXPECT_EQ(back, canvas.Rgb(p.x, p.y)) << p.x << "," << p.y;
        }
        // The title lies in the band (0, 240)-(120, 270), nowhere else below the icon.
        const RECT ink = Ink(canvas, RECT{0, 146, 120, 300}, back);
        EXPECT_GT(ink.right, ink.left);
        EXPECT_GE(ink.top, 240);
        EXPECT_LE(ink.bottom, 270);
        EXPECT_TRUE(AnyNear(canvas, ink, s.title, 8));
    }
}

TEST_F(FurtherButtonTest, TheTileSplitsAnyIconIntoTwoFramesAndDropsOneThatDoesNotLoad) {
    Vela::MButton2 tile(&m_top, 3, CRect(0, 0, 120, 300), nullptr, 1, 1);
    tile.SetManager(&m_host);
    ASSERT_EQ(1, tile.SetImage(kTileBack, 2));
    Canvas canvas(120, 300);
    // Four frames asked for: still two of 40 x 40, so the first fills (40, 105)-(80, 145).
    ASSERT_EQ(1, tile.SetIconImage(kTileIcon, 4));
    Paint(tile, canvas);
    for (const POINT p : {POINT{40, 105}, POINT{79, 144}}) {
        EXPECT_EQ(kIcon[0], canvas.Rgb(p.x, p.y)) << p.x << "," << p.y;
    }
    EXPECT_EQ(kBack[0], canvas.Rgb(39, 125));
    EXPECT_EQ(0, tile.SetIconImage(L"vela_no_such_icon.png", 2));
    tile.SetUpdate(0, 0);
    Paint(tile, canvas);
    EXPECT_EQ(kBack[0], canvas.Rgb(60, 125));  // no icon left
}

// --- MButton3 --------------------------------------------------------------------------------

TEST_F(FurtherButtonTest, TheFlatButtonFlipsOnEveryPressAndShowsItOnlyAtTheRelease) {
    FlatButton flat(&m_top, 4, CRect(0, 0, 60, 20), nullptr, 1, 1);
    flat.SetManager(&m_host);
    Canvas canvas(60, 20);
    const DWORD white = 0xFFFFFF, grey = 0x878787;
    const CPoint in(30, 10);
    const struct {
        const char* name;
        std::function<int()> act;
        int result;
        int toggle;
        size_t repaints;  // requests the step makes
        std::vector<unsigned long> codes;
        DWORD shown;      // while the flag is 0, always the white pressed look
    } steps[] = {
        {"at first", [] { return 0; }, 0, 0, 0, {}, white},
        {"press", [&] { return flat.OnLButtonDown(MK_LBUTTON, in); }, 0, 1, 0, {Notify::kPress},
         white},
        {"release: click", [&] { return flat.OnLButtonUp(0, in); }, 1, 1, 1, {Notify::kClick},
         white},
        {"away", [&] { return flat.OnMouseMove(0, kOut); }, 1, 1, 1, {}, grey},
        {"press again", [&] { return flat.OnLButtonDown(MK_LBUTTON, in); }, 0, 0, 0,
         {Notify::kPress}, white},
        {"released away", [&] { return flat.OnLButtonUp(0, kOut); }, 1, 0, 1, {}, white},
        {"a third press", [&] { return flat.OnLButtonDown(MK_LBUTTON, in); }, 0, 1, 0,
         {Notify::kPress}, white},
        {"released away again", [&] { return flat.OnLButtonUp(0, kOut); }, 1, 1, 1, {}, grey},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        const size_t notes = m_top.notes.size(), updates = m_top.updates.size();
        EXPECT_EQ(s.result, s.act());
        EXPECT_EQ(s.toggle, flat.Toggle());
        EXPECT_EQ(updates + s.repaints, m_top.updates.size());
        std::vector<unsigned long> codes;
        for (size_t i = notes; i < m_top.notes.size(); ++i) codes.push_back(m_top.notes[i].code);
        EXPECT_EQ(s.codes, codes);
        Paint(flat, canvas);
        EXPECT_EQ(s.shown, canvas.Rgb(30, 10));
    }
}

// --- CTextButton -----------------------------------------------------------------------------

// Wine's GDI+ leaves out the underline of an underlined font when it draws ClearType text
// into a bitmap, so the underline is checked as the font style each state's rendering asks
// for; the colours and the pressed offset are checked in the pixels.
class LinkButton : public Vela::CTextButton {
public:
    using CTextButton::CTextButton;
    int State() const { return m_state; }
    INT StyleOf(int slot) const { return SlotFontStyle(slot); }
};

TEST_F(FurtherButtonTest, TheLinkIsUnderlinedWhenHoveredOrDisabledAndSinksWhenPressed) {
    LinkButton link(&m_top, 5, CRect(0, 0, 100, 30), L"Link", 1, 1);
    link.SetManager(&m_host);
    link.SetFontWidth(16);
    link.SetFontStyle(Gdiplus::FontStyleBold);
    const INT plain = Gdiplus::FontStyleBold, underlined = Gdiplus::FontStyleUnderline;
    const INT styles[4] = {plain, underlined, plain, underlined};
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(styles[slot], link.StyleOf(slot)) << slot;

    Canvas canvas(100, 30);
    const RECT all{0, 0, 100, 30};
    Paint(link, canvas);
    const RECT normal = Ink(canvas, all, 0);
    ASSERT_GT(normal.right - normal.left, 10);
    EXPECT_TRUE(AnyNear(canvas, normal, 0xFFFFFF, 8));
    const CPoint in(50, 15);
    const struct {
        const char* name;
        std::function<void()> act;
        int state;
        DWORD colour;
        int offset;  // of the ink against the normal title's (the pressed title sinks)
    } steps[] = {
        {"hovered", [&] { link.OnMouseMove(0, in); }, 1, 0xBD30FF, 0},
        {"pressed", [&] { link.OnLButtonDown(MK_LBUTTON, in); }, 2, 0xBD30FF, 1},
        {"disabled", [&] { link.SetEnabled(0); }, 3, 0x808080, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        ASSERT_EQ(s.state, link.State());
        Paint(link, canvas);
        const RECT ink = Ink(canvas, all, 0);
        EXPECT_TRUE(AnyNear(canvas, ink, s.colour, 8));
        EXPECT_FALSE(AnyNear(canvas, ink, 0xFFFFFF, 40));
        if (s.offset != 0) {
            EXPECT_EQ(normal.left + 1, ink.left);
            EXPECT_EQ(normal.top + 1, ink.top);
            EXPECT_EQ(normal.right + 1, ink.right);
            EXPECT_EQ(normal.bottom + 1, ink.bottom);
        }
    }
}

// --- Notifying last --------------------------------------------------------------------------

// A parent that deletes the sender in its handler for one code, as a dialog that closes a
// page may. The button's memory faults on any use after its deletion (Guarded).
class DeletingParent : public Recorder {
public:
    long OnBaseMessage(unsigned long id, unsigned long code, unsigned long wParam,
                       long lParam) override {
        Recorder::OnBaseMessage(id, code, wParam, lParam);
        // What the button had done by the time it reported.
        repaintsBefore.push_back(updates.size());
        if (code == deleteOn && victim) {
            victim();
            victim = nullptr;
        }
        return 0;
    }
    unsigned long deleteOn = 0;
    std::function<void()> victim;
    std::vector<size_t> repaintsBefore;
};

TEST_F(FurtherButtonTest, EachButtonNotifiesLastSoItsParentMayDeleteIt) {
    const CRect rect(0, 0, 60, 20);
    const CPoint in(30, 10);
    using Make = std::function<Vela::MButton*(Recorder*)>;
    const struct {
        const char* name;
        Make make;
        unsigned long deleteOn;
    } cases[] = {
        {"tile, on the click",
         [&](Recorder* p) { return new VelaTest::Guarded<Vela::MButton2>(p, 1, rect, L"t", 1, 1); },
         Notify::kClick},
        {"flat button, on the press",
         [&](Recorder* p) { return new VelaTest::Guarded<Vela::MButton3>(p, 2, rect, L"f", 1, 1); },
         Notify::kPress},
        {"flat button, on the click",
         [&](Recorder* p) { return new VelaTest::Guarded<Vela::MButton3>(p, 3, rect, L"f", 1, 1); },
         Notify::kClick},
        {"link, on the click",
         [&](Recorder* p) {
             return new VelaTest::Guarded<Vela::CTextButton>(p, 4, rect, L"l", 1, 1);
         },
         Notify::kClick},
        {"countdown button, on the click that ends its countdown",
         [&](Recorder* p) {
             auto* timer = new VelaTest::Guarded<Vela::CTimerButton>(p, 5, rect, L"g", 1, 1);
             timer->SetManager(&m_host);
             timer->SetRun(1);
             return timer;
         },
         Notify::kClick},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeletingParent parent;
        Vela::MButton* button = c.make(&parent);
        bool deleted = false;
        parent.deleteOn = c.deleteOn;
        parent.victim = [&] {
            delete button;
            deleted = true;
        };
        button->OnLButtonDown(MK_LBUTTON, in);
        const size_t beforeRelease = parent.updates.size();
        if (!deleted) button->OnLButtonUp(0, in);
        ASSERT_TRUE(deleted);
        ASSERT_FALSE(parent.notes.empty());
        EXPECT_EQ(c.deleteOn, parent.notes.back().code);
        // A click comes after the release's repaint request.
        if (c.deleteOn == Notify::kClick) {
            EXPECT_GT(parent.repaintsBefore.back(), beforeRelease);
        }
    }
}

// --- CTimerButton ----------------------------------------------------------------------------

TEST_F(FurtherButtonTest, TheCountdownShowsTheSecondsLeftNeverBelowZeroAfterATitleOfAnyLength) {
    // Each look equals a plain button (same strip and border) titled with the text expected.
    const std::wstring longTitle(300, L'i');  // longer than any path buffer
    const struct {
        std::wstring title;
        DWORD age;  // ms since the start
        std::wstring suffix;
        int width;
    } cases[] = {
        {L"Go", 0, L"(10s)", 100},        {L"Go", 500, L"(10s)", 100},
        {L"Go", 9500, L"(1s)", 100},      {L"Go", 10400, L"(0s)", 100},
        {L"Go", 60000, L"(0s)", 100},     {longTitle, 0, L"(10s)", 1400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.age << " ms, title of " << c.title.size());
        const CRect rect(0, 0, c.width, 20);
        AgedTimer timer(&m_top, 6, rect, c.title.c_str(), 1, 1);
        timer.SetManager(&m_host);
        ASSERT_EQ(1, timer.SetImage(kTimerStrip, 4));
        ASSERT_EQ(1, timer.SetRun(1));
        timer.Age(c.age);
        Canvas shown(c.width, 20);
        Paint(timer, shown);
        const RECT ink = Ink(shown, RECT{0, 0, c.width, 20}, kStates[0]);
        ASSERT_GT(ink.right, ink.left);  // a title is drawn
        Vela::MButton plain(&m_top, 7, rect, (c.title + c.suffix).c_str(), 1, 1);
        plain.SetManager(&m_host);
        ASSERT_EQ(1, plain.SetImage(kTimerStrip, 4));
        plain.SetFrameSize(4);
        Canvas expected(c.width, 20);
        Paint(plain, expected);
        ASSERT_TRUE(std::equal(shown.bits(), shown.bits() + c.width * 20, expected.bits()));
    }
}

TEST_F(FurtherButtonTest, SetRunOnADisabledCountdownButtonChangesNothing) {
    Vela::CTimerButton timer(&m_top, 8, CRect(0, 0, 60, 20), L"Go", 1, 0);
    timer.SetManager(&m_host);
    EXPECT_EQ(0, timer.SetRun(1));       // not running, and still not
    EXPECT_EQ(0, timer.OnControlTimer());
    timer.SetEnabled(1);
    EXPECT_EQ(1, timer.SetRun(1));
    timer.SetEnabled(0);
    EXPECT_EQ(1, timer.SetRun(0));       // running, and still running
    EXPECT_EQ(1, timer.OnControlTimer());
}

TEST_F(FurtherButtonTest, TheExpiryIsReportedOnceOnTheWindowThreadUnlessAClickOrARestartCameFirst) {
    const CPoint in(30, 10);
    const struct {
        const char* name;
        std::function<void(AgedTimer&)> between;  // after the expiring tick, before the
                                                  // window thread runs the posted call
        std::vector<unsigned long> codes;         // in all
        int runsAfter;                            // what a later tick answers
    } cases[] = {
        {"nothing: the expiry reports a click", [](AgedTimer&) {}, {Notify::kClick}, 0},
        {"a click: only the click reports",
         [&](AgedTimer& t) {
             t.OnLButtonDown(MK_LBUTTON, in);
             t.OnLButtonUp(0, in);
         },
         {Notify::kPress, Notify::kClick}, 0},
        {"SetRun(1): nothing reports, the new countdown runs",
         [](AgedTimer& t) { t.SetRun(1); }, {}, 1},
        {"SetRun(0): nothing reports", [](AgedTimer& t) { t.SetRun(0); }, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        Recorder top;
        AgedTimer timer(&top, 9, CRect(0, 0, 60, 20), L"Go", 1, 1);
        timer.SetManager(&host);
        ASSERT_EQ(1, timer.SetRun(1));
        size_t updates = top.updates.size();
        EXPECT_EQ(1, timer.OnControlTimer());  // repaints, not ended
        EXPECT_EQ(updates + 1, top.updates.size());
        EXPECT_EQ(1, timer.OnControlTimer());  // within 800 ms of that: no repaint
        EXPECT_EQ(updates + 1, top.updates.size());
        EXPECT_TRUE(host.posted.empty());
        timer.Age(10001);
        updates = top.updates.size();
        EXPECT_EQ(1, timer.OnControlTimer());  // ends it: a repaint, the report posted
        EXPECT_EQ(updates + 1, top.updates.size());
        EXPECT_EQ(1, top.updates.back().flag);
        EXPECT_TRUE(top.notes.empty());  // a tick sends nothing itself
        ASSERT_EQ(1u, host.posted.size());
        EXPECT_EQ(0, timer.OnControlTimer());  // ended: later ticks post nothing more
        EXPECT_EQ(1u, host.posted.size());
        c.between(timer);
        host.RunPostedCalls();
        std::vector<unsigned long> codes;
        for (const Recorder::Note& note : top.notes) codes.push_back(note.code);
        EXPECT_EQ(c.codes, codes);
        EXPECT_EQ(c.runsAfter, timer.OnControlTimer());
    }
}

TEST_F(FurtherButtonTest, AClickEndsTheCountdownAndRepaintsItsTitleBeforeReporting) {
    AgedTimer timer(&m_top, 10, CRect(0, 0, 60, 20), L"Go", 1, 1);
    timer.SetManager(&m_host);
    ASSERT_EQ(1, timer.SetRun(1));
    const CPoint in(30, 10);
    timer.OnLButtonDown(MK_LBUTTON, in);
    const size_t updates = m_top.updates.size();
    timer.OnLButtonUp(0, in);
    ASSERT_EQ(2u, m_top.notes.size());
    EXPECT_EQ(Notify::kClick, m_top.notes.back().code);
    // A repaint with update set (the title without seconds), then the state's.
    ASSERT_EQ(updates + 2, m_top.updates.size());
    EXPECT_EQ(1, m_top.updates[updates].flag);
    EXPECT_EQ(0, timer.OnControlTimer());
    timer.Age(20000);
    EXPECT_EQ(0, timer.OnControlTimer());
    EXPECT_TRUE(m_host.posted.empty());
}
