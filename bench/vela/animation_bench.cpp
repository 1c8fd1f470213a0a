// animation_bench: what an animation costs a 340 x 250 window (the program's own size, its
// background image), plain and layered:
//   1. the median PaintWindow after one step of the animation (one frame of the skin's
//      spinner GIF);
//   2. 10 s each with the animation running while the window is shown, hidden and minimised,
//      then hidden with the animation stopped: the paints the window drew, the paint
//      messages it got, the process's CPU time (GetProcessTimes of this process, so the
//      wineserver's share is not in it) and that time as a share of one core.
// A hidden or minimised window should draw nothing, at the CPU of the stopped row (what
// running the message loop costs by itself).
//
// The animations are given as factories (AnimationFactory): the spinner GIF on a 100 ms
// window timer, restarted whenever its play ends; a busy bar on the 10 ms multimedia timer.
//   cmake --build <build> --target run_animation_bench
#include <windows.h>

#include <cstdio>
#include <functional>
#include <memory>

#include "bench/support/Timing.h"
#include "harness/HostWindow.h"
#include "harness/Pump.h"
#include "vela/CGifPicture.h"
#include "vela/MProgress.h"
#include "vela/Manager.h"

namespace {

using Bench::Samples;
using Harness::HostWindow;
using Vela::CRect;

const CRect kWindow(100, 100, 100 + 340, 100 + 250);
const DWORD kPhaseMs = 10000;

// A host window that counts its paint messages, and the paints among them that drew (the
// window neither minimised nor without an update region).
class CountingWindow : public HostWindow {
public:
    CountingWindow() : HostWindow(kWindow) {}
    long OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
        if (message == WM_PAINT) {
            ++messages;
            if (!::IsIconic(GetSafeHwnd()) && ::GetUpdateRect(GetSafeHwnd(), nullptr, FALSE)) {
                ++paints;
            }
        }
        return HostWindow::OnWindowMessage(message, wparam, lparam);
    }
    long messages = 0;
    long paints = 0;
};

// One animated control on a window, and how the bench drives it.
struct Animation {
    const char* name = nullptr;
    std::function<void()> step;     // one step by hand (no timer running)
    std::function<void()> start;    // its timer on
    std::function<void()> stop;     // its timer off
    std::function<void()> service;  // now and then while the window runs: keeps it going
};
// Adds the control to the window and says how to drive it; an empty Animation (no name)
// when it cannot (its art missing).
using AnimationFactory = std::function<Animation(HostWindow&)>;

// The skin's 48 x 48 spinner in the window's middle, one frame per tick of a 100 ms window
// timer, its play started again whenever it has ended (and hidden itself).
Animation SpinnerOnWindowTimer(HostWindow& window) {
    auto* gif = window.Add(new Vela::CGifPicture(&window, 7, CRect(146, 101, 194, 149), 1, 1));
    gif->SetImage(L"spinner\\spinner.gif", 1);
    if (gif->GetFrameCount() < 2) return {};
    auto keepGoing = [gif] {
        if (gif->IsRunning()) return;
        gif->SetVisible(1);
        gif->SetRunState(1, 0);
    };
    Animation a;
    a.name = "spinner GIF, 100 ms window timer";
    a.step = [gif, keepGoing] {
        keepGoing();
        gif->OnTimer();
    };
    a.start = [&window, gif, keepGoing] {
        keepGoing();
        window.manager.SetTimer(gif, 1, 100);
    };
    a.stop = [&window, gif] { window.manager.KillTimer(gif, 1); };
    a.service = keepGoing;
    return a;
}

// A 200 x 14 busy bar (MProgress in its plain look) under the spinner's place, stepped by the
// manager's 10 ms multimedia timer (on its list by AddMTimer).
Animation BusyBarOnMultimediaTimer(HostWindow& window) {
    auto* bar = window.Add(new Vela::MProgress(&window, 8, CRect(70, 200, 270, 214), 1, 1));
    bar->AddMTimer();
    bar->SetRun(1, 0);
    auto timer = std::make_shared<unsigned>(0);
    Animation a;
    a.name = "busy bar 200 x 14, 10 ms multimedia timer";
    // The bar moves on every third tick: a step by hand is the three ticks of one move.
    a.step = [bar] {
        for (int tick = 0; tick < 3; ++tick) bar->OnTimer();
    };
    a.start = [&window, timer] { *timer = window.manager.SetMTimer(10); };
    a.stop = [&window, timer] {
        if (*timer != 0) window.manager.KillMTimer(*timer);
        *timer = 0;
    };
    a.service = [] {};
    return a;
}

double CpuMs() {
    FILETIME created, exited, kernel, user;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto ms = [](FILETIME t) {
        return static_cast<double>((ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime) /
               10000.0;
    };
    return ms(kernel) + ms(user);
}

// Runs the window's messages for the phase, servicing the animation; prints the figures.
void Phase(const char* what, CountingWindow& window, const Animation& animation) {
    window.messages = 0;
    window.paints = 0;
    const double cpu = CpuMs();
    const double start = Bench::NowMs();
    while (Bench::NowMs() - start < kPhaseMs) {
        Harness::PumpFor(50, &window);
        animation.service();
    }
    const double used = CpuMs() - cpu;
    const double wall = Bench::NowMs() - start;
    std::printf("  %-22s paints %5ld (paint messages %5ld), CPU %7.1f ms, %5.2f %% of a core\n",
                what, window.paints, window.messages, used, 100.0 * used / wall);
}

void Run(const AnimationFactory& factory, bool layered) {
    CountingWindow window;
    auto& manager = window.manager;
    manager.SetLayeredWindow(layered ? 1 : 0);
    if (!manager.LoadBKImage(L"img_cpu_bkg5.png")) {
        std::printf("no background image in the skin folder\n");
        return;
    }
    const Animation animation = factory(window);
    if (animation.name == nullptr) {
        std::printf("the animation's art is missing from the skin folder\n");
        return;
    }
    std::printf("%s, %s 340 x 250 window:\n", animation.name, layered ? "layered" : "plain");
    // The first paint builds every cached rendering.
    ::InvalidateRect(window.GetSafeHwnd(), nullptr, FALSE);
    manager.PaintWindow();
    const Samples paint = Bench::Time(200, animation.step, [&] { manager.PaintWindow(); });
    std::printf("  PaintWindow after one step: median %.3f ms, mean %.3f ms\n", paint.Median(),
                paint.Mean());

    animation.start();
    Phase("running, shown", window, animation);
    window.ShowWindow(SW_HIDE);
    Phase("running, hidden", window, animation);
    window.ShowWindow(SW_SHOWMINNOACTIVE);
    Phase("running, minimised", window, animation);
    window.ShowWindow(SW_HIDE);
    animation.stop();
    Phase("stopped, hidden", window, [] {
        Animation idle;
        idle.service = [] {};
        return idle;
    }());
}

}  // namespace

int main() {
    Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
    Vela::Manager::InitGdiplus();
    for (const AnimationFactory& factory :
         {AnimationFactory(SpinnerOnWindowTimer), AnimationFactory(BusyBarOnMultimediaTimer)}) {
        if (!factory) continue;
        for (const bool layered : {false, true}) Run(factory, layered);
    }
    Vela::Manager::UnInitGdiplus();
    return 0;
}
