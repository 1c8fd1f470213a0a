// The further push buttons in a real window with its paint manager: the factories' names,
// and the countdown button on the window's multimedia timer: three buttons counting down at
// once, one left to expire, one clicked with the real pointer, one removed; what it shows
// against a plain button; and a posted expiry that never reaches a removed button.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "support/Pointer.h"
#include "vela/CTextButton.h"
#include "vela/CTimerButton.h"
#include "vela/MButton.h"
#include "vela/MButton2.h"
#include "vela/MButton3.h"
#include "vela/MPanel.h"
#include "vela/Manager.h"
#include "vela/controls/AgedTimer.h"
#include "vela/controls/SkinKit.h"
#include "vela/core/PaintKit.h"

using Harness::PumpUntil;
using PaintTest::HostWindow;
using PaintTest::PumpFor;
using Vela::CRect;
using Vela::MControl;
using VelaTest::AgedTimer;
using VelaTest::Frame;
namespace Notify = Vela::Notify;

namespace {

const wchar_t kStrip[] = L"vela_timer_window_strip4.png";  // four solid 25 x 20 frames
const DWORD kStates[4] = {0x405060, 0x406080, 0x6080A0, 0x303030};

class FurtherButtonWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
        Vela::Manager::SetFontName(L"Liberation Sans");  // a family that Wine's GDI+ knows
        s_skins = std::make_unique<VelaDialogTest::SkinFiles>();
        ASSERT_TRUE(s_skins->Write(kStrip, 100, 20, [](int x, int) -> Gdiplus::ARGB {
            return 0xFF000000 | kStates[x / 25];
        }));
    }
    static void TearDownTestSuite() {
        s_skins.reset();
        Vela::Manager::SetFontName(L"Arial");
    }
    static std::unique_ptr<VelaDialogTest::SkinFiles> s_skins;
};
std::unique_ptr<VelaDialogTest::SkinFiles> FurtherButtonWindowTest::s_skins;

// A host window that records the notifications of its top-level controls: which, when and
// on which thread.
class NoteWindow : public HostWindow {
public:
    using HostWindow::HostWindow;
    struct Note {
        unsigned long id, code;
        DWORD thread;
        ULONGLONG at;  // GetTickCount64
    };
    long OnBaseMessage(unsigned long id, unsigned long code, unsigned long, long) override {
        notes.push_back({id, code, ::GetCurrentThreadId(), ::GetTickCount64()});
        return 0;
    }
    std::vector<Note> Of(unsigned long id) const {
        std::vector<Note> mine;
        std::copy_if(notes.begin(), notes.end(), std::back_inserter(mine),
                     [id](const Note& n) { return n.id == id; });
        return mine;
    }
    std::vector<unsigned long> CodesOf(unsigned long id) const {
        std::vector<unsigned long> codes;
        for (const Note& n : Of(id)) codes.push_back(n.code);
        return codes;
    }
    std::vector<Note> notes;
};

// Whether the window's frame shows the same pixels in two rectangles of one size.
::testing::AssertionResult SamePixels(const Frame& frame, CRect a, CRect b) {
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (frame.Rgb(a.left + x, a.top + y) != frame.Rgb(b.left + x, b.top + y)) {
                return ::testing::AssertionFailure() << "first difference at (" << x << ", " << y
                                                     << ") of the rectangles";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(FurtherButtonWindowTest, TheFactoriesCreateTheFurtherButtonsByExactName) {
    HostWindow window(CRect(200, 200, 500, 400));
    auto& manager = window.manager;
    const CRect r(0, 0, 80, 30);
    auto* link = dynamic_cast<Vela::CTextButton*>(
        manager.CreateControl(&window, L"CTextButton", 1, r, L"link", 1, 0));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(L"link", link->GetTitle());
    EXPECT_EQ(1, link->IsVisible());
    EXPECT_EQ(0, link->IsEnabled());
    auto* timer = dynamic_cast<Vela::CTimerButton*>(
        manager.CreateControl(&window, L"CTimerButton", 2, r, L"go", 0, 1));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(0, timer->IsVisible());
    EXPECT_EQ(1, timer->IsEnabled());
    EXPECT_EQ(1, timer->IsRunTimer());  // a container's tick reaches it
    auto* tile = dynamic_cast<Vela::MButton2*>(
        manager.CreateControl(&window, L"MButton2", 3, r, L"tile", 1, 0));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(1, tile->IsEnabled());  // a tile is always created enabled
    EXPECT_EQ(nullptr, manager.CreateControl(&window, L"MButton3", 4, r, L"flat", 1, 1));
    for (const wchar_t* name : {L"ctextbutton", L"CTimerButton ", L"MButton4"}) {
        EXPECT_EQ(nullptr, manager.CreateControl(&window, name, 5, r, L"", 1, 1));
    }

    auto* panel = window.Add(new Vela::MPanel(&window, 30, CRect(0, 0, 300, 200), 1));
    auto* flat = dynamic_cast<Vela::MButton3*>(panel->CreateControl(L"MButton3", 6, r, L"f", 0, 0));
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(L"f", flat->GetTitle());
    EXPECT_EQ(1, flat->IsVisible());  // the panel makes it visible and enabled
    EXPECT_EQ(1, flat->IsEnabled());
    EXPECT_NE(nullptr, dynamic_cast<Vela::CTextButton*>(
                           panel->CreateControl(L"CTextButton", 7, r, L"l", 1, 1)));
    EXPECT_NE(nullptr, dynamic_cast<Vela::CTimerButton*>(
                           panel->CreateControl(L"CTimerButton", 8, r, L"g", 1, 1)));
    auto* panelTile =
        dynamic_cast<Vela::MButton2*>(panel->CreateControl(L"MButton2", 9, r, L"t", 1, 0));
    ASSERT_NE(panelTile, nullptr);
    EXPECT_EQ(1, panelTile->IsEnabled());
}

TEST_F(FurtherButtonWindowTest, APostedExpiryNeverReachesAButtonRemovedBeforeItRuns) {
    NoteWindow window(CRect(200, 200, 500, 300));
    auto* gone = window.Add(new AgedTimer(&window, 11, CRect(10, 10, 110, 40), L"Go", 1, 1));
    auto* kept = window.Add(new AgedTimer(&window, 12, CRect(150, 10, 250, 40), L"Go", 1, 1));
    for (AgedTimer* timer : {gone, kept}) {  // gone's report is posted first
        ASSERT_EQ(1, timer->SetRun(1));
        timer->Age(10001);
        EXPECT_EQ(1, timer->OnControlTimer());  // ends the countdown, posts its report
    }
    EXPECT_TRUE(window.notes.empty());  // not from within the tick
    window.manager.RemoveControl(gone);
    ASSERT_TRUE(PumpUntil([&] { return !window.notes.empty(); }, 5000));
    PumpFor(100, &window);
    ASSERT_EQ(1u, window.notes.size());
    EXPECT_EQ(12u, window.notes[0].id);
    EXPECT_EQ(Notify::kClick, window.notes[0].code);
    EXPECT_EQ(::GetCurrentThreadId(), window.notes[0].thread);
}

// The one slow test: a whole countdown on the window's multimedia timer, about 11 seconds.
TEST_F(FurtherButtonWindowTest, ThreeCountdownsExpireOnceAreClickedOnceAndRemovedSilently) {
    const CRect place(200, 200, 620, 300);
    NoteWindow window(place);
    auto& manager = window.manager;
    const CRect expiringRect(10, 10, 110, 40), clickedRect(150, 10, 250, 40),
        removedRect(290, 10, 390, 40), plainRect(10, 60, 110, 90);
    auto* expiring = static_cast<Vela::CTimerButton*>(
        manager.CreateControl(&window, L"CTimerButton", 21, expiringRect, L"Go", 1, 1));
    auto* clicked = static_cast<Vela::CTimerButton*>(
        manager.CreateControl(&window, L"CTimerButton", 22, clickedRect, L"Go", 1, 1));
    // Its memory faults on any use after its removal.
    auto* removed = window.Add(
        new VelaTest::Guarded<Vela::CTimerButton>(&window, 23, removedRect, L"Go", 1, 1));
    // What the expiring button must show: a plain button with the same strip and border.
    auto* plain = static_cast<Vela::MButton*>(
        manager.CreateControl(&window, L"MButton", 24, plainRect, L"Go(10s)", 1, 1));
    ASSERT_EQ(1, plain->SetImage(kStrip, 4));
    plain->SetFrameSize(4);
    for (Vela::CTimerButton* timer : {expiring, clicked, static_cast<Vela::CTimerButton*>(removed)}) {
        ASSERT_EQ(1, timer->SetImage(kStrip, 4));
        ASSERT_EQ(1, timer->AddMTimer());  // top-level: registered before the timer starts
    }
    ASSERT_NE(0u, manager.SetMTimer(50));
    ::SetForegroundWindow(window.GetSafeHwnd());
    ASSERT_TRUE(TestSupport::MovePointerTo({place.left - 60, place.top - 60}, 2000));
    PumpFor(200, &window);

    const ULONGLONG start = ::GetTickCount64();
    for (Vela::CTimerButton* timer : {expiring, clicked, static_cast<Vela::CTimerButton*>(removed)}) {
        ASSERT_EQ(1, timer->SetRun(1));
    }
    auto elapsed = [&] { return ::GetTickCount64() - start; };
    // The expiring button rendered afresh at a moment of the countdown, beside the plain one.
    auto compareAt = [&](ULONGLONG ms, const char* text) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(PumpUntil([&] { return elapsed() >= ms; }, 12000));
        expiring->SetUpdate(0, 0);
        const Frame frame(manager, place.Width(), place.Height());
        ASSERT_LT(elapsed(), ms + 500) << "the comparison came too late";
        EXPECT_TRUE(SamePixels(frame, expiringRect, plainRect));
    };
    compareAt(500, "Go(10s)");

    ASSERT_TRUE(PumpUntil([&] { return elapsed() >= 2000; }, 12000));
    manager.RemoveControl(removed);
    ASSERT_TRUE(TestSupport::ClickClientWithPointer(window.GetSafeHwnd(), clickedRect.left + 50,
                                                    clickedRect.top + 15, 2000));
    ASSERT_TRUE(PumpUntil([&] { return window.CodesOf(22).size() == 2; }, 3000));
    ASSERT_TRUE(TestSupport::MovePointerTo({place.left - 60, place.top - 60}, 2000));

    plain->SetTitle(L"Go(1s)");
    compareAt(9500, "Go(1s)");

    ASSERT_TRUE(PumpUntil([&] { return !window.Of(21).empty(); }, 3000));
    PumpUntil([] { return false; }, static_cast<DWORD>(11000 - std::min<ULONGLONG>(elapsed(), 11000)));

    const std::vector<NoteWindow::Note> expired = window.Of(21);
    ASSERT_EQ(1u, expired.size());
    EXPECT_EQ(Notify::kClick, expired[0].code);
    EXPECT_GE(expired[0].at - start, 10000u);
    EXPECT_LE(expired[0].at - start, 11000u);
    EXPECT_EQ(::GetCurrentThreadId(), expired[0].thread);
    EXPECT_EQ((std::vector<unsigned long>{Notify::kPress, Notify::kClick}), window.CodesOf(22));
    EXPECT_TRUE(window.Of(23).empty());
    manager.KillMTimer();
}
