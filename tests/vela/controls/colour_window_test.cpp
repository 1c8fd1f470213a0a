// Colour swatches and the HSL palette in a real window with its paint manager, under the real
// pointer: the factories' names, a swatch group on a panel (checks, codes, the rings on the
// screen), and the palette's pixels and what presses and drags on it report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "harness/Pump.h"
#include "support/Pointer.h"
#include "support/ScreenPixels.h"
#include "vela/CColorButton.h"
#include "vela/CColorButton2.h"
#include "vela/CColorButton3.h"
#include "vela/MPalette.h"
#include "vela/MPanel.h"
#include "vela/Manager.h"
#include "vela/core/PaintKit.h"

using PaintTest::HostWindow;
using PaintTest::PumpFor;
using Vela::CColorButton;
using Vela::CPoint;
using Vela::CRect;
using VelaTest::Recorder;
namespace Notify = Vela::Notify;

namespace {

class ColourWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Vela::Manager::SetInstance(::GetModuleHandleW(nullptr)); }
};

// A host window that records the notifications reaching it.
class RecordingWindow : public HostWindow {
public:
    using HostWindow::HostWindow;
    long OnBaseMessage(unsigned long id, unsigned long code, unsigned long wParam,
                       long lParam) override {
        notes.push_back({id, code, wParam, lParam});
        return 0;
    }
    // (id, code) of the notes from the index first on.
    std::vector<std::pair<unsigned long, unsigned long>> Since(size_t first) const {
        std::vector<std::pair<unsigned long, unsigned long>> sent;
        for (size_t i = first; i < notes.size(); ++i) sent.push_back({notes[i].id, notes[i].code});
        return sent;
    }
    std::vector<Recorder::Note> notes;
};

// The real pointer to a client point of window, with button flags in the same event
// (SendInput: xdotool's button events do not reach a Wine window); then the window's
// messages run until done holds. False when it did not within a few seconds.
bool Pointer(RecordingWindow& window, CPoint client, DWORD flags,
             const std::function<bool()>& done) {
    POINT screen = {client.x, client.y};
    ::ClientToScreen(window.GetSafeHwnd(), &screen);
    if (!TestSupport::SendPointerEvent(screen, flags)) return false;
    return Harness::PumpUntil(done, 5000);
}

// A move: done once the pointer is there (the window's messages keep their order).
bool MoveTo(RecordingWindow& window, CPoint client) {
    POINT screen = {client.x, client.y};
    ::ClientToScreen(window.GetSafeHwnd(), &screen);
    return Pointer(window, client, 0, [screen] {
        POINT at = {};
        ::GetCursorPos(&at);
        return std::abs(at.x - screen.x) <= 1 && std::abs(at.y - screen.y) <= 1;
    });
}

// What the screen shows at a client point of window.
uint32_t ScreenRgb(HWND window, CPoint client) {
    POINT at = {client.x, client.y};
    ::ClientToScreen(window, &at);
    const RECT one = {at.x, at.y, at.x + 1, at.y + 1};
    const TestSupport::Pixels pixels = TestSupport::CaptureScreen(one);
    return pixels.Empty() ? 0xFFFFFFFFu : pixels.At(0, 0) & 0xFFFFFF;
}

// Runs the window's messages until every point shows its colour (within a blend of the
// anti-aliased edge); false when they did not within a few seconds.
bool ScreenShows(RecordingWindow& window, const std::vector<std::pair<CPoint, uint32_t>>& expected) {
    return Harness::PumpUntil(
        [&] {
            for (const auto& e : expected) {
                if (TestSupport::ColourDistance(ScreenRgb(window.GetSafeHwnd(), e.first), e.second) > 90) {
                    return false;
                }
            }
            return true;
        },
        3000);
}

// The palette's fields, read as the pointer moves them.
class PaletteProbe : public Vela::MPalette {
public:
    using MPalette::MPalette;
    void Point(int hue, int saturation, int lightness) {
        m_hue = hue;
        m_saturation = saturation;
        m_lightness = lightness;
        m_colorSet = 0;
    }
    bool Dragging() const { return m_barDrag != 0 || m_paletteDrag != 0; }
    CPoint Marker() const { return m_marker; }
};

}  // namespace

TEST_F(ColourWindowTest, TheFactoriesMakeTheSwatchesAndThePaletteByExactName) {
    HostWindow window(CRect(200, 200, 500, 400));
    auto* panel = window.Add(new Vela::MPanel(&window, 30, CRect(0, 0, 300, 200), 1));
    const struct {
        const wchar_t* name;
        bool manager, panel;  // which factory knows it
        int enabled;          // from the integers (1, 0)
    } cases[] = {
        {L"CColorButton", true, true, 0},
        {L"CColorButton2", false, true, 1},
        {L"CColorButton3", false, true, 1},
        {L"MPalette", true, true, 1},
    };
    unsigned id = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name);
        Vela::MControl* top =
            window.manager.CreateControl(&window, c.name, id++, CRect(0, 0, 30, 30), L"", 1, 0);
        Vela::MControl* inner = panel->CreateControl(c.name, id++, CRect(0, 0, 30, 30), L"", 1, 0);
        EXPECT_EQ(c.manager, top != nullptr);
        ASSERT_EQ(c.panel, inner != nullptr);
        EXPECT_EQ(1, inner->IsVisible());
        EXPECT_EQ(c.enabled, inner->IsEnabled());
        const bool swatch = dynamic_cast<CColorButton*>(inner) != nullptr;
        EXPECT_EQ(c.name != std::wstring(L"MPalette"), swatch);
    }
    EXPECT_STREQ(L"ColorButton",
                 window.manager.CreateControl(&window, L"CColorButton", 60, CRect(), L"", 1, 1)
                     ->GetClassNameW());
    for (const wchar_t* name : {L"ccolorbutton", L"CColorButton4", L"MPalette "}) {
        EXPECT_EQ(nullptr, panel->CreateControl(name, 61, CRect(), L"", 1, 1));
    }
}

TEST_F(ColourWindowTest, APressWithTheRealPointerChecksOneSwatchOfItsGroupOnAPanel) {
    const CRect place(200, 200, 500, 400);
    RecordingWindow window(place);
    auto* panel = window.Add(new Vela::MPanel(&window, 30, CRect(0, 0, 300, 200), 1));
    const struct {
        const wchar_t* kind;
        const wchar_t* group;
        CRect rect;
    } members[] = {
        {L"CColorButton", L"g", CRect(20, 20, 50, 50)},     // 41, checked at first
        {L"CColorButton", L"g", CRect(60, 20, 90, 50)},     // 42, pressed
        {L"CColorButton", L"g", CRect(100, 20, 130, 50)},   // 43
        {L"CColorButton2", L"g", CRect(140, 20, 170, 50)},  // 44, another kind
        {L"CColorButton", L"h", CRect(180, 20, 210, 50)},   // 45, another group
        {L"CColorButton", L"g", CRect(20, 60, 50, 90)},     // 46, hidden
        {L"CColorButton", L"g", CRect(60, 60, 90, 90)},     // 47, disabled
    };
    std::vector<CColorButton*> swatches;
    for (unsigned i = 0; i < 7; ++i) {
        auto* swatch = dynamic_cast<CColorButton*>(
            panel->CreateControl(members[i].kind, 41 + i, members[i].rect, L"", 1, 1));
        ASSERT_NE(swatch, nullptr);
        swatch->SetGroupName(members[i].group);
        swatch->SetColor(RGB(40 * i, 90, 200 - 20 * i));
        swatches.push_back(swatch);
    }
    // The hidden and the disabled "g" checked without a group reset, the others by SetCheck.
    swatches[5]->SetControlCheck(1);
    swatches[5]->SetVisible(0);
    swatches[6]->SetControlCheck(1);
    swatches[6]->SetEnabled(0);
    for (unsigned i : {4u, 3u, 0u}) ASSERT_EQ(1, swatches[i]->SetCheck(1));
    for (unsigned i : {5u, 6u}) ASSERT_EQ(1, swatches[i]->GetCheck());
    ::SetForegroundWindow(window.GetSafeHwnd());
    PumpFor(100, &window);
    // The rings' left edges at mid height.
    const auto ring = [&](unsigned i) { return CPoint(members[i].rect.left, members[i].rect.top + 15); };
    const uint32_t kSelect = 0xBD30FF, kWhite = 0xFFFFFF;
    ASSERT_TRUE(ScreenShows(window, {{ring(0), kSelect}, {ring(1), kWhite}, {ring(2), kWhite}}));

    // Down and up on the second.
    const CPoint second(75, 35);
    size_t first = window.notes.size();
    ASSERT_TRUE(MoveTo(window, second));
    ASSERT_TRUE(Pointer(window, second, MOUSEEVENTF_LEFTDOWN,
                        [&] { return window.notes.size() > first; }));
    ASSERT_TRUE(Pointer(window, second, MOUSEEVENTF_LEFTUP,
                        [&] { return window.notes.size() > first + 1; }));
    using Sent = std::vector<std::pair<unsigned long, unsigned long>>;
    EXPECT_EQ((Sent{{42, Notify::kPress}, {42, Notify::kClick}}), window.Since(first));
    const int checks[] = {0, 1, 0, 1, 1, 1, 1};
    for (unsigned i = 0; i < 7; ++i) EXPECT_EQ(checks[i], swatches[i]->GetCheck()) << 41 + i;
    EXPECT_TRUE(ScreenShows(window, {{ring(0), kWhite}, {ring(1), kSelect}, {ring(2), kWhite}}));

    // Down on the third, up outside it: only the press, and it stays checked.
    const CPoint third(115, 35), outside(115, 150);
    first = window.notes.size();
    ASSERT_TRUE(MoveTo(window, third));
    ASSERT_TRUE(Pointer(window, third, MOUSEEVENTF_LEFTDOWN,
                        [&] { return window.notes.size() > first; }));
    ASSERT_TRUE(MoveTo(window, outside));
    ASSERT_TRUE(Pointer(window, outside, MOUSEEVENTF_LEFTUP,
                        [&] { return swatches[2]->GetState() == CColorButton::StateNormal; }));
    EXPECT_EQ((Sent{{43, Notify::kPress}}), window.Since(first));
    EXPECT_EQ(1, swatches[2]->GetCheck());
    EXPECT_EQ(0, swatches[1]->GetCheck());
    EXPECT_TRUE(ScreenShows(window, {{ring(1), kWhite}, {ring(2), kSelect}}));

    // One member removed, the group still works.
    panel->RemoveControl(swatches[0]);
    first = window.notes.size();
    ASSERT_TRUE(MoveTo(window, second));
    ASSERT_TRUE(Pointer(window, second, MOUSEEVENTF_LEFTDOWN,
                        [&] { return window.notes.size() > first; }));
    ASSERT_TRUE(Pointer(window, second, MOUSEEVENTF_LEFTUP,
                        [&] { return window.notes.size() > first + 1; }));
    EXPECT_EQ((Sent{{42, Notify::kPress}, {42, Notify::kClick}}), window.Since(first));
    EXPECT_EQ(1, swatches[1]->GetCheck());
    EXPECT_EQ(0, swatches[2]->GetCheck());
    EXPECT_TRUE(ScreenShows(window, {{ring(1), kSelect}, {ring(2), kWhite}}));
}

TEST_F(ColourWindowTest, ThePalettesPixelsAndWhatTheRealPointerPicksOnIt) {
    // 398 wide with a palette 180 high: the palette (10, 10)-(370, 190) shows a pixel per hue
    // and per lightness step, the bar lies at (376, 10)-(392, 190).
    const CRect place(200, 200, 620, 420);
    const CRect rect(10, 10, 408, 210);
    RecordingWindow window(place);
    auto* palette = window.Add(new PaletteProbe(&window, 50, rect, 1));
    palette->SetPalletHeight(180);
    palette->SetRect(rect);
    ::SetForegroundWindow(window.GetSafeHwnd());
    PumpFor(200, &window);

    PaletteProbe oracle(nullptr, 1, CRect(0, 0, 100, 100), 1);
    const auto expected = [&](int x, int y) {
        oracle.Point(x, 200, y + 20);
        const COLORREF c = oracle.GetSelectColor();
        return static_cast<uint32_t>((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    };
    POINT origin = {rect.left, rect.top};
    ::ClientToScreen(window.GetSafeHwnd(), &origin);
    const CPoint marker = palette->Marker();
    bool shown = Harness::PumpUntil(
        [&] {
            const RECT area = {origin.x, origin.y, origin.x + 360, origin.y + 180};
            const TestSupport::Pixels pixels = TestSupport::CaptureScreen(area);
            if (pixels.Empty()) return false;
            for (int y = 0; y < 180; ++y) {
                for (int x = 0; x < 360; ++x) {
                    if (std::abs(rect.left + x - marker.x) <= 6 && std::abs(rect.top + y - marker.y) <= 6) {
                        continue;  // the marker's rings
                    }
                    if ((pixels.At(x, y) & 0xFFFFFF) != expected(x, y)) return false;
                }
            }
            return true;
        },
        3000);
    EXPECT_TRUE(shown) << "the palette's pixels are not (x, 200, y + 20)";

    // A press at (120, 80) of the palette: hue 120, lightness 100, pure green.
    const CPoint green(rect.left + 120, rect.top + 80);
    size_t first = window.notes.size();
    ASSERT_TRUE(MoveTo(window, green));
    ASSERT_TRUE(Pointer(window, green, MOUSEEVENTF_LEFTDOWN,
                        [&] { return window.notes.size() > first; }));
    ASSERT_TRUE(Pointer(window, green, MOUSEEVENTF_LEFTUP, [&] { return !palette->Dragging(); }));
    ASSERT_EQ(first + 1, window.notes.size());
    EXPECT_EQ(50u, window.notes.back().id);
    EXPECT_EQ(Notify::kColorChange, window.notes.back().code);
    EXPECT_EQ(0x00FF00u, window.notes.back().wParam);

    // The bar's top: saturation 0, the grey of lightness 100; then a drag down it reports 0.
    const CPoint barTop(380, rect.top), barLower(380, rect.top + 90);
    first = window.notes.size();
    ASSERT_TRUE(MoveTo(window, barTop));
    ASSERT_TRUE(Pointer(window, barTop, MOUSEEVENTF_LEFTDOWN,
                        [&] { return window.notes.size() > first; }));
    EXPECT_EQ(Notify::kColorChange, window.notes.back().code);
    EXPECT_EQ(0x7F7F7Fu, window.notes.back().wParam);
    ASSERT_TRUE(Pointer(window, barLower, 0, [&] { return window.notes.size() > first + 1; }));
    EXPECT_EQ(Notify::kColorChange, window.notes.back().code);
    EXPECT_EQ(0u, window.notes.back().wParam);
    ASSERT_TRUE(Pointer(window, barLower, MOUSEEVENTF_LEFTUP, [&] { return !palette->Dragging(); }));
    EXPECT_EQ(RGB(63, 191, 63), palette->GetSelectColor());  // (120, 100, 100)
}
