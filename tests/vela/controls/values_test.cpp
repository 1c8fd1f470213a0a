// The value controls in real dialogs with their paint manager: the factory's names, the
// progress bar's three looks and its text, the busy bar on the multimedia timer, the thin
// slider, the level control, the degenerate ranges and sizes, and the values' limits.
// Notifications are read from the dialog (with wParam), pixels from the manager's frame.
#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "base/UniqueHandle.h"
#include "harness/Pump.h"
#include "vela/MLevelCtrl.h"
#include "vela/MPanel.h"
#include "vela/MProgress.h"
#include "vela/MSlider.h"
#include "vela/MSlider2.h"
#include "vela/Manager.h"
#include "vela/Notify.h"
#include "vela/controls/ControlKit.h"
#include "vela/controls/SkinKit.h"
#include "vela/core/Frame.h"
#include "vela/core/TestDialog.h"

using Vela::CPoint;
using Vela::CRect;
using VelaDialogTest::NearRgb;
using VelaDialogTest::SkinFiles;
using VelaDialogTest::TestDialog;
using VelaTest::Frame;
namespace Notify = Vela::Notify;

namespace {

const CRect kPlace(60, 60, 300, 140);  // the dialog on the screen: 240 x 80
const int kWidth = 240, kHeight = 80;

class ValuesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Vela::Manager::SetInstance(::GetModuleHandleW(nullptr)); }

    void SetUp() override {
        ASSERT_NE(nullptr, dialog.CreatePopup(kPlace));
        dialog.ShowWindow(SW_SHOWNOACTIVATE);
        Harness::Pump(&dialog);
    }

    template <class C>
    C* Create(const wchar_t* name, unsigned id, CRect rect) {
        return dynamic_cast<C*>(dialog.CreateControl(name, id, rect, L"", 1, 1));
    }

    // A move, press and release at a client point, as the window gets them.
    void Click(int x, int y) {
        const LPARAM at = MAKELPARAM(x, y);
        dialog.PostMessageW(WM_MOUSEMOVE, 0, at);
        dialog.PostMessageW(WM_LBUTTONDOWN, MK_LBUTTON, at);
        dialog.PostMessageW(WM_LBUTTONUP, 0, at);
        Harness::Pump(&dialog);
    }
    void Move(int x, int y, WPARAM keys = 0) {
        dialog.PostMessageW(WM_MOUSEMOVE, keys, MAKELPARAM(x, y));
        Harness::Pump(&dialog);
    }
    void Wheel(int x, int y, int delta) {
        dialog.PostMessageW(WM_MOUSEWHEEL, MAKEWPARAM(0, delta),
                            MAKELPARAM(kPlace.left + x, kPlace.top + y));
        Harness::Pump(&dialog);
    }

    TestDialog dialog;
};

// Pixels of box whose colours differ by more than 24 in a channel between two frames.
int Differing(const Frame& a, const Frame& b, RECT box) {
    int differing = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            const DWORD p = a.Rgb(x, y), q = b.Rgb(x, y);
            for (int shift = 0; shift < 24; shift += 8) {
                if (std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > 24) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return differing;
}

// The test's own drawing of a control's text, the way a control renders: into a DC
// compatible with the frame holding a copy of the frame without the text, cut at the
// control's rectangle; there the text in the control's family and style at size, centred
// both ways in box; then back into the frame.
struct TextLook {
    float size;
    Gdiplus::TextRenderingHint hint;
    bool noWrap;  // no-wrap and measure-trailing-spaces
    Gdiplus::Color color;
};

void DrawText(Frame& onto, const Frame& under, Vela::MControlFont& control, const wchar_t* text,
              Gdiplus::RectF box, const TextLook& look) {
    const int w = onto.width(), h = onto.height();
    Base::MemoryDC cache(::CreateCompatibleDC(onto.dc()));
    Base::GdiObject<HBITMAP> bitmap(::CreateCompatibleBitmap(onto.dc(), w, h));
    const HGDIOBJ previous = ::SelectObject(cache.get(), bitmap.get());
    ::BitBlt(cache.get(), 0, 0, w, h, under.dc(), 0, 0, SRCCOPY);
    const CRect rect = control.GetRect();
    ::IntersectClipRect(cache.get(), rect.left, rect.top, rect.right, rect.bottom);
    {
        Gdiplus::Graphics graphics(cache.get());
        graphics.SetTextRenderingHint(look.hint);
        Gdiplus::StringFormat format;
        format.SetAlignment(Gdiplus::StringAlignmentCenter);
        format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        if (look.noWrap) {
            format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap |
                                  Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
        }
        Gdiplus::Font font(control.GetFontFamily(control.GetTextFont().c_str()), look.size,
                           static_cast<INT>(control.GetFontStyle()), Gdiplus::UnitPixel);
        Gdiplus::SolidBrush brush(look.color);
        graphics.DrawString(text, -1, &font, box, &format, &brush);
    }  // the graphics go before the DC is read
    ::BitBlt(onto.dc(), 0, 0, w, h, cache.get(), 0, 0, SRCCOPY);
    ::SelectObject(cache.get(), previous);
}

// The control's frame with its text matches the test's own drawing of expected, and not
// that of wrong, inside box. show(false) leaves box as the frame would be without the text
// (the text off, or the control hidden), show(true) brings it back.
void ExpectText(TestDialog& dialog, Vela::MControlFont& control,
                const std::function<void(bool)>& show, const wchar_t* expected,
                const wchar_t* wrong, Gdiplus::RectF box, const TextLook& look) {
    show(false);
    Frame plain(dialog.Manager(), kWidth, kHeight);
    show(true);
    Frame shown(dialog.Manager(), kWidth, kHeight);
    Frame ownDrawing(kWidth, kHeight), wrongDrawing(kWidth, kHeight);
    DrawText(ownDrawing, plain, control, expected, box, look);
    DrawText(wrongDrawing, plain, control, wrong, box, look);
    const RECT inside = {static_cast<LONG>(box.X), static_cast<LONG>(box.Y),
                         static_cast<LONG>(box.X + box.Width),
                         static_cast<LONG>(box.Y + box.Height)};
    EXPECT_GT(Differing(shown, plain, inside), 10) << "no text drawn";
    EXPECT_EQ(0, Differing(shown, ownDrawing, inside));
    EXPECT_GT(Differing(shown, wrongDrawing, inside), 10);
}

}  // namespace

TEST_F(ValuesTest, TheFactoriesCreateTheValueControlsTheThinSliderOnlyInAPanel) {
    auto* bar = Create<Vela::MProgress>(L"MProgress", 5, CRect(0, 0, 100, 20));
    auto* slider = Create<Vela::MSlider>(L"MSlider", 6, CRect(0, 20, 100, 40));
    auto* level = Create<Vela::MLevelCtrl>(L"MLevelCtrl", 7, CRect(0, 40, 100, 60));
    ASSERT_NE(nullptr, bar);
    ASSERT_NE(nullptr, slider);
    ASSERT_NE(nullptr, level);
    // (a, b) are the visible and enabled flags.
    auto* hidden = dialog.CreateControl(L"MSlider", 8, CRect(), L"", 0, 1);
    auto* disabled = dialog.CreateControl(L"MLevelCtrl", 9, CRect(), L"", 1, 0);
    ASSERT_NE(nullptr, hidden);
    ASSERT_NE(nullptr, disabled);
    EXPECT_EQ(0, hidden->IsVisible());
    EXPECT_EQ(1, hidden->IsEnabled());
    EXPECT_EQ(1, disabled->IsVisible());
    EXPECT_EQ(0, disabled->IsEnabled());
    EXPECT_EQ(&dialog.Manager(), bar->GetManager());

    EXPECT_EQ(nullptr, dialog.CreateControl(L"MSlider2", 10, CRect(0, 0, 100, 20), L"", 1, 1));
    auto* panel = dialog.Manager().AddControl(new Vela::MPanel(&dialog, 11, CRect(0, 0, 200, 60), 1));
    auto* thin = dynamic_cast<Vela::MSlider2*>(static_cast<Vela::MPanel*>(panel)->CreateControl(
        L"MSlider2", 12, CRect(0, 0, 200, 20), L"", 1, 0));
    ASSERT_NE(nullptr, thin);
    EXPECT_EQ(0, thin->IsEnabled());
    for (const wchar_t* name : {L"mprogress", L"MSlider ", L"MLevel"}) {
        EXPECT_EQ(nullptr, dialog.CreateControl(name, 13, CRect(), L"", 1, 1));
    }
}

TEST_F(ValuesTest, AProgressBarFillsToItsProgressInEachLookAndShowsItsText) {
    SkinFiles skins;
    const Gdiplus::ARGB back = 0xFF203040, fore = 0xFF40C0FF;
    ASSERT_TRUE(skins.Write(L"values_bar_bg.png", 40, 20, [&](int, int) { return back; }));
    ASSERT_TRUE(skins.Write(L"values_bar_fg.png", 40, 20, [&](int, int) { return fore; }));
    ASSERT_TRUE(skins.Write(L"values_strip.png", 40, 14,
                            [&](int x, int) { return x < 20 ? back : fore; }));
    const struct {
        const char* look;
        int progress;
        int row;  // a row the bar fills
    } cases[] = {{"images", 42, 10}, {"images", 5, 10}, {"strip", 42, 7}, {"strip", 5, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.look << " at " << c.progress);
        auto* bar = Create<Vela::MProgress>(L"MProgress", 5, CRect(0, 0, 200, 20));
        ASSERT_NE(nullptr, bar);
        if (std::string(c.look) == "images") {
            ASSERT_TRUE(bar->SetBackGroundImage(L"values_bar_bg.png"));
            ASSERT_TRUE(bar->SetForeGroundImage(L"values_bar_fg.png"));
        } else {
            ASSERT_EQ(1, bar->SetImage(L"values_strip.png", 2));
        }
        EXPECT_EQ(c.progress, bar->SetProgress(c.progress));
        Frame frame(dialog.Manager(), kWidth, kHeight);
        const int f = 200 * c.progress / 100;  // 84, or 10 inside the 12-pixel end
        for (int x : {0, f / 2, f - 1}) EXPECT_TRUE(NearRgb(fore & 0xFFFFFF, frame.Rgb(x, c.row))) << x;
        for (int x : {f, f + 20, 199}) EXPECT_TRUE(NearRgb(back & 0xFFFFFF, frame.Rgb(x, c.row))) << x;
        dialog.Manager().RemoveControl(bar);
    }

    // The plain look: a line, and the filled rectangle in the bottom three rows.
    auto* bar = Create<Vela::MProgress>(L"MProgress", 6, CRect(0, 0, 200, 20));
    ASSERT_NE(nullptr, bar);
    bar->SetProgress(42);
    {
        Frame frame(dialog.Manager(), kWidth, kHeight);
        for (int y = 17; y <= 19; ++y) {
            for (int x : {0, 40, 83}) EXPECT_EQ(0xFFE100u, frame.Rgb(x, y)) << x << "," << y;
            EXPECT_NE(0xFFE100u, frame.Rgb(84, y)) << y;
        }
        EXPECT_NE(0xFFE100u, frame.Rgb(40, 16));
    }
    bar->SetTitle(L"Load ");
    bar->SetFontWidth(10);  // one line in the 60 x 20 box
    ExpectText(dialog, *bar,
               [bar](bool on) {
                   bar->EnableShowText(on ? 1 : 0);
                   bar->UpdateControl(1, 0);
               },
               L"Load 42%", L"Load 41%", Gdiplus::RectF(70, 0, 60, 20),
               {static_cast<float>(Vela::Manager::GetScaleValue(bar->GetFontWidth())),
                bar->GetTextRenderingHint(), false, bar->GetTextColor()});
}

TEST_F(ValuesTest, ABusyBarStepsOnceEveryThirdTickOfTheMultimediaTimer) {
    auto* bar = Create<Vela::MProgress>(L"MProgress", 5, CRect(0, 0, 200, 20));
    ASSERT_NE(nullptr, bar);
    auto* probe = dialog.Manager().AddControl(new VelaTest::Box(&dialog, 6, CRect(0, 30, 10, 40)));
    auto* box = static_cast<VelaTest::Box*>(probe);
    EXPECT_EQ(1, bar->SetRun(1, 0));
    ASSERT_EQ(1, bar->AddMTimer());
    ASSERT_EQ(1, box->AddMTimer());
    ASSERT_NE(0u, dialog.Manager().SetMTimer(10));
    // A second of ticks.
    const bool ticked = Harness::PumpUntil([&] { return box->ticks >= 100; }, 10000);
    dialog.Manager().KillMTimer();
    // Both leave the list; leaving waits for a tick that is running, so both have seen the
    // same ticks.
    bar->LeaveMTimer();
    box->LeaveMTimer();
    ASSERT_TRUE(ticked);
    EXPECT_EQ(box->ticks / 3 % 100, bar->GetProgress()) << box->ticks << " ticks";
}

TEST_F(ValuesTest, TheThinSliderShowsItsPercentageFillAndThumb) {
    auto* panel = static_cast<Vela::MPanel*>(
        dialog.Manager().AddControl(new Vela::MPanel(&dialog, 4, CRect(0, 0, kWidth, kHeight), 1)));
    auto* thin = dynamic_cast<Vela::MSlider2*>(
        panel->CreateControl(L"MSlider2", 5, CRect(0, 0, 200, 20), L"", 1, 1));
    ASSERT_NE(nullptr, thin);
    EXPECT_EQ(50, thin->SetProgress(50));
    {
        Frame frame(dialog.Manager(), kWidth, kHeight);
        const DWORD select = Vela::Manager::GetSelectColor() & 0xFFFFFF;  // 0xBD30FF
        EXPECT_EQ(0xBD30FFu, select);
        for (int x : {0, 30, 67}) EXPECT_EQ(select, frame.Rgb(x, 9)) << x;
        for (int y : {2, 9, 17}) {
            EXPECT_EQ(0x6F6F6Fu, frame.Rgb(68, y)) << y;  // the 2 x 16 thumb bar
            EXPECT_EQ(0x6F6F6Fu, frame.Rgb(69, y)) << y;
        }
        EXPECT_NE(0x6F6F6Fu, frame.Rgb(70, 2));
        EXPECT_EQ(0x6F6F6Fu, frame.Rgb(100, 9));  // the track after the thumb
        // The thumb's rectangle is placed along the track of width - thumb width - 60 (138),
        // its bar drawn along width - 2 thumb widths - 60 (136).
        EXPECT_EQ(CRect(69, 0, 71, 8), thin->GetThumbRect());
    }
    ExpectText(dialog, *thin,
               [thin](bool on) {
                   thin->SetShowText(on ? 1 : 0);
                   thin->UpdateControl(1, 0);
               },
               L"50%", L"51%", Gdiplus::RectF(145, 0, 55, 20),
               {static_cast<float>(Vela::Manager::GetScaleValue(thin->GetFontWidth())),
                thin->GetTextRenderingHint(), false, Gdiplus::Color(0xFF6F6F6F)});
}

TEST_F(ValuesTest, ALevelControlTakesAReleaseOnASegmentAndShowsItsLevel) {
    auto* level = Create<Vela::MLevelCtrl>(L"MLevelCtrl", 5, CRect(0, 0, 160, 40));
    ASSERT_NE(nullptr, level);
    // 16 segments 5 wide at x = 0, 10, 20, ...: x 23 is in the third, x 27 in a gap.
    { Frame painted(dialog.Manager(), kWidth, kHeight); }
    ASSERT_EQ(1, level->GetUpdate());
    bool updatedFirst = false;
    dialog.onMessage = [&](TestDialog&, unsigned long id, unsigned long code) {
        if (id == 5 && code == Notify::kChoose) updatedFirst = level->GetUpdate() == 0;
    };
    Click(23, 5);
    EXPECT_EQ(2, level->GetLevelValue());
    ASSERT_EQ(1u, dialog.notes.size());
    EXPECT_EQ(5u, dialog.notes[0].id);
    EXPECT_EQ(Notify::kChoose, dialog.notes[0].code);
    EXPECT_EQ(2u, dialog.notes[0].wparam);
    EXPECT_EQ(0, dialog.notes[0].lparam);
    EXPECT_TRUE(updatedFirst) << "the notification came before the repaint request";
    for (const CPoint p : {CPoint(27, 5), CPoint(23, 20), CPoint(23, 5)}) {
        Click(p.x, p.y);  // a gap, below the segments, the level it has
    }
    EXPECT_EQ(2, level->GetLevelValue());
    EXPECT_EQ(1u, dialog.notes.size());
    {
        Frame frame(dialog.Manager(), kWidth, kHeight);
        // The segments' colours are 0xFEFFE100 and 0xFEA0A0A0: blended, nearly opaque.
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(NearRgb(0xFFE100, frame.Rgb(k * 10 + 2, 6), 2)) << k;
            EXPECT_TRUE(NearRgb(0xA0A0A0, frame.Rgb(k * 10, 6), 2)) << k;  // its edge
        }
        for (int k = 3; k < 16; ++k) EXPECT_TRUE(NearRgb(0xA0A0A0, frame.Rgb(k * 10 + 2, 6), 2)) << k;
        EXPECT_FALSE(NearRgb(0xA0A0A0, frame.Rgb(7, 6), 2));  // a gap
    }
    level->SetTitle(L"Lvl ");
    const TextLook look{static_cast<float>(level->GetFontWidth()),
                        Gdiplus::TextRenderingHintClearTypeGridFit, true, level->GetTextColor()};
    const Gdiplus::RectF below(0, 12, 160, 28);
    // The control hidden leaves what lies behind its text.
    const auto show = [level](bool on) { level->SetVisible(on ? 1 : 0); };
    ExpectText(dialog, *level, show, L"Lvl 2", L"Lvl 2%", below, look);
    level->SetRangeValue(1, 100);
    level->SetLevelValue(42);
    EXPECT_EQ(42, level->GetLevelValue());
    ExpectText(dialog, *level, show, L"Lvl 43%", L"Lvl 42%", below, look);
}

// A parent may remove the control in the handler of its notification: nothing touches the
// control after it (its memory faults once it is deleted), and the repaint request came
// before the notification where the value changed.
TEST_F(ValuesTest, AParentRemovesAValueControlInItsHandler) {
    using VelaTest::Guarded;
    struct Input {
        UINT message;
        WPARAM keys;
        int x;
    };
    const struct {
        const char* name;
        std::function<Vela::MControl*(TestDialog&)> make;
        unsigned code;  // the notification whose handler removes the control
        std::vector<Input> inputs;  // at y 5, after a move there
        bool repainted;  // a repaint request comes before the notification
    } cases[] = {
        {"level control's choice",
         [](TestDialog& d) { return new Guarded<Vela::MLevelCtrl>(&d, 5, CRect(0, 0, 160, 40), 1, 1); },
         Notify::kChoose, {{WM_LBUTTONDOWN, MK_LBUTTON, 23}, {WM_LBUTTONUP, 0, 23}}, true},
        {"slider's press off the thumb",
         [](TestDialog& d) { return new Guarded<Vela::MSlider>(&d, 5, CRect(0, 0, 216, 16), 1, 1); },
         Notify::kPosition, {{WM_LBUTTONDOWN, MK_LBUTTON, 150}, {WM_LBUTTONUP, 0, 150}}, true},
        {"slider's drag",
         [](TestDialog& d) { return new Guarded<Vela::MSlider>(&d, 5, CRect(0, 0, 216, 16), 1, 1); },
         Notify::kPosition,
         {{WM_LBUTTONDOWN, MK_LBUTTON, 0}, {WM_MOUSEMOVE, MK_LBUTTON, 100}, {WM_MOUSEMOVE, MK_LBUTTON, 120},
          {WM_LBUTTONUP, 0, 120}},
         true},
        {"slider's release",
         [](TestDialog& d) { return new Guarded<Vela::MSlider>(&d, 5, CRect(0, 0, 216, 16), 1, 1); },
         Notify::kChoose, {{WM_LBUTTONDOWN, MK_LBUTTON, 0}, {WM_LBUTTONUP, 0, 0}}, false},
        {"thin slider's drag",
         [](TestDialog& d) { return new Guarded<Vela::MSlider2>(&d, 5, CRect(0, 0, 200, 16), 1, 1); },
         Notify::kPosition,
         {{WM_LBUTTONDOWN, MK_LBUTTON, 0}, {WM_MOUSEMOVE, MK_LBUTTON, 100}, {WM_LBUTTONUP, 0, 100}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vela::MControl* control = dialog.Manager().AddControl(c.make(dialog));
        { Frame painted(dialog.Manager(), kWidth, kHeight); }
        ASSERT_EQ(1, control->GetUpdate());
        bool removed = false;
        dialog.onMessage = [&](TestDialog& d, unsigned long id, unsigned long code) {
            if (id != 5 || code != c.code || removed) return;
            if (c.repainted) {
                EXPECT_EQ(0, control->GetUpdate()) << "notified before the repaint";
            }
            d.Manager().RemoveControl(control);
            removed = true;
        };
        dialog.PostMessageW(WM_MOUSEMOVE, 0, MAKELPARAM(c.inputs.front().x, 5));
        for (const Input& input : c.inputs) {
            dialog.PostMessageW(input.message, input.keys, MAKELPARAM(input.x, 5));
        }
        Harness::Pump(&dialog);
        EXPECT_TRUE(removed);
        EXPECT_EQ(nullptr, dialog.Manager().GetControl(5));
        dialog.onMessage = nullptr;
    }
}

TEST_F(ValuesTest, ValuesStayInTheirRanges) {
    auto* bar = Create<Vela::MProgress>(L"MProgress", 5, CRect(0, 0, 200, 20));
    auto* slider = Create<Vela::MSlider>(L"MSlider", 6, CRect(0, 20, 216, 36));
    auto* level = Create<Vela::MLevelCtrl>(L"MLevelCtrl", 7, CRect(0, 40, 160, 60));
    ASSERT_TRUE(bar && slider && level);
    const struct {
        const char* what;
        std::function<int()> act;
        int expected;
    } cases[] = {
        {"progress above the maximum", [&] { return bar->SetProgress(150); }, 100},
        {"negative progress: no change", [&] { return bar->SetProgress(-1); }, 100},
        {"slider above the maximum", [&] { return slider->SetProgress(400); }, 100},
        {"slider below the minimum is raised",
         [&] {
             slider->SetMinProgress(20);
             return slider->SetProgress(5);
         },
         20},
        {"negative slider value: no change", [&] { return slider->SetProgress(-1); }, 20},
        {"level above the maximum", [&] { level->SetLevelValue(20); return level->GetLevelValue(); }, 15},
        {"level below the minimum", [&] { level->SetLevelValue(-3); return level->GetLevelValue(); }, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, c.act()) << c.what;

    // The wheel: a notch towards the user lowers by 1, never below the minimum, each change
    // reported with the value.
    slider->SetProgress(21);
    dialog.notes.clear();
    for (int notch = 0; notch < 3; ++notch) Wheel(100, 28, -WHEEL_DELTA);
    EXPECT_EQ(20, slider->GetProgress());
    ASSERT_EQ(1u, dialog.notes.size());
    EXPECT_EQ(Notify::kChoose, dialog.notes[0].code);
    EXPECT_EQ(20u, dialog.notes[0].wparam);
    Wheel(100, 28, WHEEL_DELTA);
    EXPECT_EQ(21, slider->GetProgress());

    // A running bar steps every third tick and wraps from 99 to 0.
    bar->SetProgress(98);
    bar->SetRun(1, -1);
    int seen[7] = {};
    for (int& p : seen) {
        bar->OnTimer();
        p = bar->GetProgress();
    }
    const int expected[7] = {98, 98, 99, 99, 99, 0, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(expected[i], seen[i]) << "tick " << i + 1;
}

// Every degenerate range or size paints and takes a press, moves, the wheel and ticks
// without dividing by zero, its value where it must be.
TEST_F(ValuesTest, DegenerateRangesAndSizesPaintAndTakeInput) {
    struct Case {
        const char* what;
        std::function<Vela::MControl*(TestDialog&)> make;
        std::function<void(Vela::MControl*)> check;
    };
    const auto progress = [](int maximum, int progress) {
        return [=](TestDialog& d) {
            auto* bar = static_cast<Vela::MProgress*>(
                d.CreateControl(L"MProgress", 5, CRect(0, 0, 200, 20), L"", 1, 1));
            bar->SetProgress(progress);
            bar->SetMaxProgress(maximum);
            bar->SetRun(1, -1);
            bar->EnableShowText(1);
            return bar;
        };
    };
    const auto slider = [](int minimum, int maximum, int width) {
        return [=](TestDialog& d) {
            auto* s = static_cast<Vela::MSlider*>(
                d.CreateControl(L"MSlider", 5, CRect(0, 0, width, 20), L"", 1, 1));
            s->SetMinProgress(minimum);
            s->SetMaxProgress(maximum);
            return s;
        };
    };
    const auto thin = [](int minimum, int maximum, int width) {
        return [=](TestDialog& d) -> Vela::MControl* {
            auto* panel = static_cast<Vela::MPanel*>(
                d.Manager().AddControl(new Vela::MPanel(&d, 4, CRect(0, 0, kWidth, kHeight), 1)));
            auto* s = static_cast<Vela::MSlider2*>(
                panel->CreateControl(L"MSlider2", 5, CRect(0, 0, width, 20), L"", 1, 1));
            s->SetMinProgress(minimum);
            s->SetMaxProgress(maximum);
            return s;
        };
    };
    const auto level = [](int minimum, int maximum, int width) {
        return [=](TestDialog& d) {
            auto* l = static_cast<Vela::MLevelCtrl*>(
                d.CreateControl(L"MLevelCtrl", 5, CRect(0, 0, width, 30), L"", 1, 1));
            l->SetRangeValue(minimum, maximum);
            return l;
        };
    };
    const auto bar = [](int expected) {
        return [=](Vela::MControl* c) {
            EXPECT_EQ(expected, static_cast<Vela::MProgress*>(c)->GetProgress());
        };
    };
    const auto atStart = [](int expected) {
        return [=](Vela::MControl* c) {
            auto* s = static_cast<Vela::MSlider*>(c);
            EXPECT_EQ(expected, s->GetProgress());
            EXPECT_EQ(0, s->GetThumbRect().left);
        };
    };
    const auto thinAtStart = [](int expected) {
        return [=](Vela::MControl* c) {
            auto* s = dynamic_cast<Vela::MSlider2*>(c);
            ASSERT_NE(nullptr, s);
            EXPECT_EQ(expected, s->GetProgress());
            EXPECT_EQ(0, s->GetThumbRect().left);
        };
    };
    const auto levelAt = [](int expected) {
        return [=](Vela::MControl* c) {
            EXPECT_EQ(expected, static_cast<Vela::MLevelCtrl*>(c)->GetLevelValue());
        };
    };
    const std::vector<Case> cases = {
        {"progress, maximum 0", progress(0, 0), bar(0)},
        {"progress, maximum -5", progress(-5, 0), bar(0)},
        {"progress above a lowered maximum", progress(50, 80), [](Vela::MControl* c) {
             const int p = static_cast<Vela::MProgress*>(c)->GetProgress();
             EXPECT_TRUE(p >= 0 && p < 50) << p;  // the busy count wrapped
         }},
        // A press reads the minimum; the wheel moves within the range, if there is one.
        {"slider, maximum = minimum", slider(50, 50, 216), atStart(50)},
        {"slider, maximum below minimum", slider(60, 40, 216), atStart(60)},
        {"slider, no track (width = thumb)", slider(0, 100, 16), atStart(1)},
        {"slider, negative track", slider(0, 100, 10), atStart(1)},
        {"thin slider, maximum = minimum", thin(0, 0, 200), thinAtStart(0)},
        {"thin slider, no track", thin(0, 100, 62), thinAtStart(1)},
        {"thin slider, negative track", thin(0, 100, 30), thinAtStart(1)},
        {"level, maximum below minimum", level(5, 2, 160), levelAt(0)},
        {"level, segments narrower than a pixel", level(0, 15, 50), levelAt(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vela::MControl* control = c.make(dialog);
        ASSERT_NE(nullptr, control);
        { Frame frame(dialog.Manager(), kWidth, kHeight); }
        // Press, drag along and past both ends, release; the wheel both ways; ticks.
        const LPARAM at = MAKELPARAM(5, 5);
        dialog.PostMessageW(WM_MOUSEMOVE, 0, at);
        dialog.PostMessageW(WM_LBUTTONDOWN, MK_LBUTTON, at);
        for (int x : {40, 400, -40}) dialog.PostMessageW(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 5));
        dialog.PostMessageW(WM_LBUTTONUP, 0, MAKELPARAM(12, 5));
        Harness::Pump(&dialog);
        Wheel(5, 5, -WHEEL_DELTA);
        Wheel(5, 5, WHEEL_DELTA);
        for (int tick = 0; tick < 10; ++tick) control->OnTimer();
        { Frame frame(dialog.Manager(), kWidth, kHeight); }
        c.check(control);
        dialog.Manager().ClearControls();
    }
}

// A bar under a container ticks with the container's timer pass once its run-timer flag is
// set; it owns no timer of its own.
TEST_F(ValuesTest, ABusyBarTicksWithItsParentsPassWhenItsRunTimerFlagIsSet) {
    auto* panel = static_cast<Vela::MPanel*>(
        dialog.Manager().AddControl(new Vela::MPanel(&dialog, 4, CRect(0, 0, kWidth, kHeight), 1)));
    auto* bar = dynamic_cast<Vela::MProgress*>(
        panel->CreateControl(L"MProgress", 5, CRect(0, 0, 200, 20), L"", 1, 1));
    ASSERT_NE(nullptr, bar);
    bar->SetRun(1, 0);
    for (int tick = 0; tick < 3; ++tick) panel->OnTimer();
    EXPECT_EQ(0, bar->GetProgress());
    bar->SetRunTimer(1);
    for (int tick = 0; tick < 6; ++tick) panel->OnTimer();
    EXPECT_EQ(2, bar->GetProgress());
    bar->SetVisible(0);  // a hidden bar stands still
    for (int tick = 0; tick < 6; ++tick) bar->OnTimer();
    EXPECT_EQ(2, bar->GetProgress());
}
