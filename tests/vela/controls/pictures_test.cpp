// The framed, sliding and animated pictures: CPhotoFrame's overlay per state and its
// notifications, the loaders' refusals, CSliderPicture's slide tick by tick in every mode,
// and CGifPicture playing the fixture GIF on direct ticks, on a window timer and on the
// multimedia list, also when its container removes it while it ticks. Pixels are read back
// from a canvas (controls under a recorder) or from the frame a real paint manager paints.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "harness/GdiCount.h"
#include "support/Canvas.h"
#include "support/TestPaths.h"
#include "vela/CGifPicture.h"
#include "vela/CPhotoFrame.h"
#include "vela/CSliderPicture.h"
#include "vela/MPanel.h"
#include "vela/Manager.h"
#include "vela/Notify.h"
#include "vela/controls/ControlKit.h"
#include "vela/controls/PictureArt.h"
#include "vela/controls/SkinKit.h"
#include "vela/core/PaintKit.h"
#include "vela/fixtures/Fixtures.h"
#include "vela/fixtures/GifFixtures.h"

using PaintTest::HostWindow;
using PaintTest::PumpFor;
using TestSupport::Canvas;
using Vela::CGifPicture;
using Vela::CPhotoFrame;
using Vela::CPoint;
using Vela::CRect;
using Vela::CSliderPicture;
using VelaDialogTest::SkinFiles;
using VelaTest::Frame;
using VelaTest::Recorder;
namespace Notify = Vela::Notify;

namespace {

using namespace VelaPictureArt;

const wchar_t kColumns[] = L"vela_sp_columns.png";  // 201 x 100, Column(x, y)
const DWORD kUncovered = 0xF2F2F2;

// Every pixel of the slide picture tells its column and row apart.
DWORD Column(int x, int y) { return (DWORD(x) << 16) | (DWORD(y * 2) << 8) | 0x40; }

class PicturesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
        s_skins = std::make_unique<SkinFiles>();
        ASSERT_TRUE(WritePhotoArt(*s_skins));
        ASSERT_TRUE(s_skins->Write(kColumns, 201, 100,
                                   [](int x, int y) { return 0xFF000000u | Column(x, y); }));
        for (const wchar_t* gif : {VelaFixtures::kGif12, VelaFixtures::kGif1}) {
            ASSERT_TRUE(s_skins->Copy(TestSupport::TestsDir() + gif, gif));
        }
    }
    static void TearDownTestSuite() { s_skins.reset(); }

    static std::unique_ptr<SkinFiles> s_skins;
};
std::unique_ptr<SkinFiles> PicturesTest::s_skins;

// A parent that records, in order, the repaint requests and notifications of its controls,
// with the sender's state at each notification; it may delete the sender in its handler.
class Parent : public Vela::MObject {
public:
    long OnControlUpdate(CRect, int flag, Vela::MControl*) override {
        events.push_back(flag ? "update 1" : "update 0");
        return 0;
    }
    long OnBaseMessage(unsigned long, unsigned long code, unsigned long, long) override {
        events.push_back("code " + std::to_string(code) + " in state " +
                         std::to_string(photo->GetState()));
        if (code == deleteOn) {
            delete photo;
            photo = nullptr;
        }
        return 0;
    }
    std::vector<std::string> events;
    CPhotoFrame* photo = nullptr;  // not owned, until a handler deletes it
    unsigned long deleteOn = 0;
};

}  // namespace

// --- CPhotoFrame -------------------------------------------------------------------------------

TEST_F(PicturesTest, EachStateShowsItsOverlayFrameOverThePhoto) {
    const CRect place(10, 10, 110, 90);
    const struct {
        const wchar_t* overlay;
        int count;
        DWORD normal, hover, pressed;  // the overlay frame each state shows
    } cases[] = {
        {kOverlay3, 3, kBorders[0], kBorders[1], kBorders[2]},
        // A strip with fewer frames shows its last one in the states it lacks.
        {kOverlay2, 2, kBorders[0], kBorders[1], kBorders[1]},
        {kOverlay1, 1, kBorders[0], kBorders[0], kBorders[0]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        Recorder top;
        CPhotoFrame photo(&top, 4, place, 1, 1);
        ASSERT_EQ(1, photo.SetPhotoFrame(kPhoto, 1));
        ASSERT_EQ(1, photo.SetImage(c.overlay, c.count));
        const auto shows = [&](DWORD border) {
            Canvas canvas(place.right + 10, place.bottom + 10);
            photo.Draw(canvas.dc(), CRect(0, 0, canvas.width(), canvas.height()));
            // The border at each corner and side; the photo through the clear centre.
            for (const CPoint p : {CPoint(2, 2), CPoint(97, 77), CPoint(50, 5), CPoint(5, 40)}) {
                EXPECT_TRUE(VelaDialogTest::NearRgb(border, canvas.Rgb(place.left + p.x,
                                                                      place.top + p.y)))
                    << p.x << ", " << p.y;
            }
            EXPECT_EQ(kPhotoRgb, canvas.Rgb(place.left + 50, place.top + 40));
        };
        shows(c.normal);
        EXPECT_EQ(1, photo.OnControlMouseMove(0, CPoint(50, 50)));
        shows(c.hover);
        EXPECT_EQ(1, photo.OnControlLButtonDown(MK_LBUTTON, CPoint(50, 50)));
        shows(c.pressed);
        EXPECT_EQ(1, photo.OnControlLButtonUp(0, CPoint(500, 500)));
        shows(c.normal);
    }
}

// Press, then release inside or outside; the parent's handler sees the new state and the
// repaint request before it; a handler that deletes the control is the control's last call.
TEST_F(PicturesTest, APhotoFrameNotifiesLastLikeAButton) {
    const CRect place(0, 0, 60, 40);
    const CPoint in(20, 20), out(200, 20);
    const struct {
        const char* what;
        CPoint release;
        unsigned long deleteOn;
        std::vector<std::string> events;
    } cases[] = {
        {"release inside", in, 0,
         {"update 0", "code 1 in state 2", "update 0", "code 2 in state 1"}},
        {"release outside", out, 0, {"update 0", "code 1 in state 2", "update 0"}},
        {"deleted by the press", in, Notify::kPress, {"update 0", "code 1 in state 2"}},
        {"deleted by the click", in, Notify::kClick,
         {"update 0", "code 1 in state 2", "update 0", "code 2 in state 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Parent parent;
        parent.deleteOn = c.deleteOn;
        parent.photo = new VelaTest::Guarded<CPhotoFrame>(&parent, 3, place, 1, 1);
        parent.photo->OnLButtonDown(MK_LBUTTON, in);
        if (parent.photo != nullptr) parent.photo->OnLButtonUp(0, c.release);
        EXPECT_EQ(c.events, parent.events);
        delete parent.photo;
    }
    // Disabled, it takes nothing.
    Parent parent;
    parent.photo = new CPhotoFrame(&parent, 3, place, 1, 0);
    EXPECT_EQ(0, parent.photo->OnControlMouseMove(0, in));
    EXPECT_EQ(0, parent.photo->OnControlLButtonDown(MK_LBUTTON, in));
    EXPECT_EQ(0, parent.photo->OnControlLButtonUp(0, in));
    EXPECT_TRUE(parent.events.empty());
    delete parent.photo;
}

// No strip has fewer than one frame: the photo and overlay loaders of both pictures refuse
// such a count with 0 and keep what they had.
TEST_F(PicturesTest, ImageCountsBelowOneAreRefusedAndChangeNothing) {
    const CRect place(0, 0, 100, 80);
    Recorder top;
    CPhotoFrame photo(&top, 1, place, 1, 1);
    CSliderPicture slider(&top, 2, place, 1, 1);
    ASSERT_EQ(1, photo.SetPhotoFrame(kPhoto, 1));
    ASSERT_EQ(1, photo.SetImage(kOverlay3, 3));
    ASSERT_EQ(1, slider.SetImage(VelaFixtures::kStripPng, L"PNG", 4));
    EXPECT_EQ(Vela::CSize(25, 20), slider.GetImageSize());
    const size_t updates = top.updates.size();
    const struct {
        const char* what;
        std::function<int()> load;
    } cases[] = {
        {"photo file, 0", [&] { return photo.SetPhotoFrame(kOverlay1, 0); }},
        {"photo resource, -1",
         [&] { return photo.SetPhotoFrame(VelaFixtures::kStripPng, L"PNG", -1); }},
        {"overlay file, 0", [&] { return photo.SetImage(kOverlay1, 0); }},
        {"overlay resource, 0", [&] { return photo.SetImage(VelaFixtures::kStripPng, L"PNG", 0); }},
        {"slider file, 0", [&] { return slider.SetImage(kColumns, 0); }},
        {"slider resource, -2", [&] { return slider.SetImage(VelaFixtures::kStripPng, L"PNG", -2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(0, c.load());
    }
    EXPECT_EQ(updates, top.updates.size());
    EXPECT_EQ(Vela::CSize(kOverlayFrame, kOverlayFrame), photo.GetImageSize());
    EXPECT_EQ(Vela::CSize(25, 20), slider.GetImageSize());
    Canvas canvas(120, 100);
    photo.Draw(canvas.dc(), CRect(0, 0, 120, 100));
    EXPECT_EQ(kPhotoRgb, canvas.Rgb(50, 40));
    EXPECT_TRUE(VelaDialogTest::NearRgb(kBorders[0], canvas.Rgb(2, 2)));
    // A resource no decoder takes leaves no image.
    EXPECT_EQ(0, slider.SetImage(VelaFixtures::kNotAnImage, L"PNG", 1));
    EXPECT_EQ(Vela::CSize(0, 0), slider.GetImageSize());
}

// --- CSliderPicture ------------------------------------------------------------------------------

// Ticked with OnTimer: after k ticks the columns (rows) slid in show the picture's columns
// (rows) that have arrived, the rest kUncovered; after the last tick the next paint shows the
// whole picture and hides the slider. No notification on the way.
TEST_F(PicturesTest, ASliderRevealsThePictureStepByStepAndHidesAtTheEnd) {
    const struct {
        const char* what;
        CRect place;
        int mode;
        int step;  // pixels per tick
        int ticks;  // until the slide ends
    } cases[] = {
        {"from the left, 200 wide", CRect(10, 20, 210, 60), CSliderPicture::SlideFromLeft, 2, 100},
        {"from the top, top 50, 100 high", CRect(10, 50, 70, 150), CSliderPicture::SlideFromTop,
         1, 100},
        {"from the right, 200 wide", CRect(10, 20, 210, 60), CSliderPicture::SlideFromRight, 2,
         100},
        // Narrower than 100: one pixel a step rather than none.
        {"from the left, 50 wide", CRect(10, 20, 60, 60), CSliderPicture::SlideFromLeft, 1, 50},
        // The last step stops on the edge: column 200 is the picture's last, not beyond it.
        {"from the left, 201 wide", CRect(10, 20, 211, 60), CSliderPicture::SlideFromLeft, 2, 101},
        {"mode 7", CRect(10, 20, 110, 60), 7, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CRect r = c.place;
        const int w = r.Width(), h = r.Height();
        Recorder top;
        CSliderPicture slider(&top, 6, r, 1, 1);
        slider.SetAlignment(0, 0);
        ASSERT_EQ(1, slider.SetImage(kColumns, 1));
        ASSERT_EQ(1, slider.SetRun(1, c.mode));
        const auto expected = [&](int shown, int x, int y) -> DWORD {
            switch (c.mode) {
            case CSliderPicture::SlideFromLeft:
                return x < shown ? Column(w - shown + x, y) : kUncovered;
            case CSliderPicture::SlideFromTop:
                return y < shown ? Column(x, h - shown + y) : kUncovered;
            case CSliderPicture::SlideFromRight:
                return x >= w - shown ? Column(x - (w - shown), y) : kUncovered;
            default:
                return 0;  // nothing drawn: the canvas's black
            }
        };
        const auto check = [&](int shown) {
            Canvas canvas(r.right + 10, r.bottom + 10);
            slider.Draw(canvas.dc(), CRect(0, 0, canvas.width(), canvas.height()));
            int wrong = 0;
            for (int y = 0; y < h; y += 3) {
                for (int x = 0; x < w; ++x) {
                    if (canvas.Rgb(r.left + x, r.top + y) != expected(shown, x, y)) ++wrong;
                }
            }
            EXPECT_EQ(0, wrong) << "with " << shown << " pixels slid in";
        };
        int tick = 0;
        for (const int k : {1, c.ticks / 2, c.ticks - 1}) {
            if (k <= tick || k >= c.ticks) continue;
            while (tick < k) {
                EXPECT_EQ(1, slider.OnTimer());
                ++tick;
            }
            EXPECT_EQ(1, slider.IsRunning());
            check(c.step * k);
            EXPECT_EQ(1, slider.IsVisible());
        }
        while (tick < c.ticks) {
            slider.OnTimer();
            ++tick;
        }
        EXPECT_EQ(0, slider.IsRunning());
        EXPECT_EQ(1, slider.IsVisible());  // until its next paint
        const size_t updates = top.updates.size();
        check(c.mode == 7 ? 0 : c.mode == CSliderPicture::SlideFromTop ? h : w);
        EXPECT_EQ(0, slider.IsVisible());
        ASSERT_EQ(updates + 1, top.updates.size());
        EXPECT_EQ(1, top.updates.back().flag);
        EXPECT_EQ(0, slider.OnTimer());  // stopped and hidden: ticks do nothing
        EXPECT_TRUE(top.notes.empty());
    }
}

// Not running, it hides itself the first time it is drawn; disabled, SetRun changes nothing.
TEST_F(PicturesTest, ASliderThatDoesNotRunHidesAtItsFirstPaint) {
    Recorder top;
    CSliderPicture slider(&top, 6, CRect(0, 0, 50, 20), 1, 1);
    EXPECT_EQ(1, slider.IsRunTimer());
    Canvas canvas(60, 30);
    slider.Draw(canvas.dc(), CRect(0, 0, 60, 30));
    EXPECT_EQ(0, slider.IsVisible());
    CSliderPicture disabled(&top, 7, CRect(0, 0, 50, 20), 1, 0);
    EXPECT_EQ(0, disabled.SetRun(1, CSliderPicture::SlideFromLeft));
    EXPECT_EQ(0, disabled.IsRunning());
}

// --- CGifPicture ---------------------------------------------------------------------------------

namespace {

const CRect kGifPlace(10, 10, 58, 42);  // the fixture's own size
const CPoint kGifProbe(30, 25);

DWORD GifPixel(HostWindow& window) {
    Frame frame(window.manager, 100, 100);
    return frame.Rgb(kGifProbe.x, kGifProbe.y);
}

SIZE_T PagefileUsage() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters));
    return counters.PagefileUsage;
}

}  // namespace

// One frame per tick whatever the GIF's delays (frames 3 and 7 have none); the twelfth tick
// ends the play and hides the picture.
TEST_F(PicturesTest, AGifShowsEachFrameForOneTickThenHides) {
    HostWindow window(CRect(200, 200, 300, 300));
    auto* gif = window.Add(new CGifPicture(&window, 3, kGifPlace, 1, 1));
    EXPECT_EQ(1, gif->IsRunTimer());
    EXPECT_EQ(0, gif->SetImage(VelaFixtures::kGif12, 1));
    ASSERT_EQ(VelaFixtures::kGifFrames, gif->GetFrameCount());
    EXPECT_EQ(1, gif->IsAnimate());
    ASSERT_EQ(1, gif->SetRunState(1, 0));
    const DWORD behind = [&] {
        HostWindow empty(CRect(200, 200, 300, 300));
        return GifPixel(empty);
    }();
    for (int k = 0; k < VelaFixtures::kGifFrames; ++k) {
        EXPECT_EQ(VelaFixtures::kGifColors[k], GifPixel(window)) << "frame " << k;
        EXPECT_EQ(0, gif->OnTimer());
    }
    EXPECT_EQ(0, gif->IsVisible());
    EXPECT_EQ(0, gif->IsRunning());
    EXPECT_EQ(0, gif->GetCurrentFrame());
    EXPECT_EQ(behind, GifPixel(window));
}

TEST_F(PicturesTest, AGifWithoutFramesToPlayRefusesToRun) {
    HostWindow window(CRect(200, 200, 300, 300));
    const struct {
        const char* what;
        const wchar_t* image;  // null: none
        int frames;
    } cases[] = {{"no image", nullptr, 0}, {"one frame", VelaFixtures::kGif1, 1},
                 {"a missing file", L"no_such.gif", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* gif = window.Add(new CGifPicture(&window, 3, kGifPlace, 1, 1));
        if (c.image != nullptr) {
            EXPECT_EQ(0, gif->SetImage(c.image, 1));
        }
        EXPECT_EQ(c.frames, gif->GetFrameCount());
        EXPECT_EQ(0, gif->IsAnimate());
        EXPECT_EQ(0, gif->SetRunState(1, 0));
        EXPECT_EQ(0, gif->IsRunning());
        gif->ActiveNextFrame();  // nothing to advance: no division by the frame count
        gif->SelectActiveFrame(1);
        EXPECT_EQ(0, gif->GetCurrentFrame());
        EXPECT_EQ(0, gif->OnTimer());
        if (c.frames == 1) {
            EXPECT_EQ(VelaFixtures::kGifSingleColor, GifPixel(window));
        }
        window.manager.RemoveControl(gif);
    }
}

// Twelve frames on a 100 ms window timer take over a second: the GIF's own delays (none for
// two frames) are not what paces it.
TEST_F(PicturesTest, OnAWindowTimerAGifPlaysAtTheTimersPace) {
    HostWindow window(CRect(200, 200, 300, 300));
    auto* gif = window.Add(new CGifPicture(&window, 3, kGifPlace, 1, 1));
    gif->SetImage(VelaFixtures::kGif12, 1);
    ASSERT_EQ(1, gif->SetRunState(1, 0));
    const ULONGLONG start = ::GetTickCount64();
    ASSERT_EQ(1, window.manager.SetTimer(gif, 1, 100));
    ASSERT_TRUE(Harness::PumpUntil([&] { return gif->IsVisible() == 0; }, 8000));
    const ULONGLONG took = ::GetTickCount64() - start;
    EXPECT_GE(took, 1100u);
    EXPECT_LE(took, 5000u);
}

TEST_F(PicturesTest, AThousandFramesLeakNothing) {
    HostWindow window(CRect(200, 200, 300, 300));
    auto* gif = window.Add(new CGifPicture(&window, 3, kGifPlace, 1, 1));
    gif->SetImage(VelaFixtures::kGif12, 1);
    Frame frame(100, 100);
    const auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            if (!gif->IsRunning()) {
                gif->SetVisible(1);
                ASSERT_EQ(1, gif->SetRunState(1, 0));
            }
            frame.Paint(window.manager);
            gif->OnTimer();
        }
    };
    play(48);  // caches and registries settle
    const long gdi = Harness::GdiObjectCount();
    const SIZE_T memory = PagefileUsage();
    play(1000);
    EXPECT_EQ(gdi, Harness::GdiObjectCount());
    EXPECT_LT(PagefileUsage(), memory + 1024 * 1024);
}

namespace {

// Counts every tick that reaches it, on any thread, in a counter that outlives it.
class CountingGif : public CGifPicture {
public:
    CountingGif(CRect rect, std::atomic<int>* ticks)
        : CGifPicture(nullptr, 9, rect, 1, 1), m_ticks(ticks) {}
    int OnControlTimer() override {
        ++*m_ticks;
        return CGifPicture::OnControlTimer();
    }

private:
    std::atomic<int>* m_ticks;  // not owned
};

// Records the id of every window timer message.
class TimerWindow : public HostWindow {
public:
    TimerWindow() : HostWindow(CRect(200, 200, 300, 300)) {}
    long OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
        if (message == WM_TIMER) seen.insert(static_cast<unsigned>(wparam));
        return HostWindow::OnWindowMessage(message, wparam, lparam);
    }
    std::set<unsigned> seen;
};

}  // namespace

// A GIF under a container, ticked by the manager's first window timer (native id 17) and by
// the multimedia list at once, removed by its container while ticking: no tick reaches it
// afterwards (its memory faults once it is deleted) and its window timer is gone.
TEST_F(PicturesTest, AGifRemovedWhileTickingGetsNoFurtherTick) {
    TimerWindow window;
    auto& manager = window.manager;
    auto* container = window.Add(new VelaTest::Box(&window, 1, CRect(0, 0, 80, 80)));
    std::atomic<int> ticks{0};
    auto* gif = container->Add(new VelaTest::Guarded<CountingGif>(kGifPlace, &ticks));
    gif->SetImage(VelaFixtures::kGif12, 1);
    ASSERT_EQ(1, gif->SetRunState(1, 0));
    ASSERT_EQ(1, manager.SetTimer(gif, 5, 10));
    ASSERT_EQ(1, gif->AddMTimer());
    ASSERT_NE(0u, manager.SetMTimer(5));
    ASSERT_TRUE(Harness::PumpUntil([&] { return window.seen.count(17) == 1 && ticks > 20; },
                                   3000));
    EXPECT_EQ(std::set<unsigned>{17}, window.seen);

    container->RemoveControl(gif);
    const int atRemoval = ticks;
    window.seen.clear();
    PumpFor(200);
    EXPECT_EQ(atRemoval, ticks.load());
    EXPECT_TRUE(window.seen.empty());
    EXPECT_FALSE(::KillTimer(window.GetSafeHwnd(), 17));
    manager.KillMTimer();
}

// --- Factories -----------------------------------------------------------------------------------

TEST_F(PicturesTest, BothFactoriesMakeThePicturesByExactName) {
    HostWindow window(CRect(200, 200, 300, 300));
    Vela::MPanel panel(nullptr, 40, CRect(0, 0, 100, 100), 1);
    const struct {
        const wchar_t* name;
        std::function<bool(Vela::MControl*)> isIt;
    } cases[] = {
        {L"CPhotoFrame", [](Vela::MControl* c) { return dynamic_cast<CPhotoFrame*>(c) != nullptr; }},
        {L"CSliderPicture",
         [](Vela::MControl* c) { return dynamic_cast<CSliderPicture*>(c) != nullptr; }},
        {L"CGifPicture", [](Vela::MControl* c) { return dynamic_cast<CGifPicture*>(c) != nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name);
        Vela::MControl* made =
            window.manager.CreateControl(&window, c.name, 5, CRect(0, 0, 20, 20), L"", 1, 0);
        ASSERT_NE(nullptr, made);
        EXPECT_TRUE(c.isIt(made));
        EXPECT_EQ(1, made->IsVisible());
        EXPECT_EQ(0, made->IsEnabled());
        std::unique_ptr<Vela::MControl> fromPanel(
            panel.CreateControl(2, &panel, c.name, 6, CRect(0, 0, 20, 20), L"", 0, 1));
        ASSERT_NE(nullptr, fromPanel);
        EXPECT_TRUE(c.isIt(fromPanel.get()));
        EXPECT_EQ(0, fromPanel->IsVisible());
        EXPECT_EQ(1, fromPanel->IsEnabled());
        std::wstring lower = c.name;
        lower[0] = L'c';
        EXPECT_EQ(nullptr,
                  window.manager.CreateControl(&window, lower.c_str(), 7, CRect(), L"", 1, 1));
    }
}
