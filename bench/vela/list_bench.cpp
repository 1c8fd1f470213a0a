// list_bench: what a list box of 100, 10,000 and 100,000 items costs: the time to add the
// items, one wheel step with its paint (the pipeline the paint message runs, PaintWindow;
// median and mean of many steps), the same step with the list marked out of date first (every
// row in view drawn again), and the private memory per item. A 300 x 300 list of 30-pixel rows
// over the window's plain background.
// Expected: the step flat across the sizes (only the rows in view are drawn, and a scroll
// draws only the rows that came into view) and well under 3 ms.
#include <windows.h>

#include <cstdio>
#include <string>

#include "bench/support/Timing.h"
#include "harness/HostWindow.h"
#include "vela/CScrollVertical.h"
#include "vela/MListBox.h"
#include "vela/Manager.h"

namespace {

using Harness::HostWindow;
using Vela::CRect;

void Run(int items) {
    HostWindow window(CRect(100, 100, 420, 420));
    auto* list = window.Add(new Vela::MListBox(&window, 10, CRect(10, 10, 310, 310), 1));
    window.manager.PaintWindow();

    const SIZE_T before = Bench::PrivateBytes();
    const double start = Bench::NowMs();
    for (int i = 0; i < items; ++i) {
        list->AddString((L"Item " + std::to_wstring(i)).c_str(), i, -1);
    }
    const double addMs = Bench::NowMs() - start;
    const SIZE_T after = Bench::PrivateBytes();
    window.manager.PaintWindow();

    Vela::CScrollVertical* bar = list->GetScrollVertical();
    auto steps = [&](bool rerender) {
        Bench::Samples times;
        unsigned direction = 1;  // towards the user: down the list
        for (int i = 0; i < 60; ++i) {
            if (bar->GetScrollCurrentPos() >= bar->GetScrollMaxRange()) direction = 0;
            if (bar->GetScrollCurrentPos() <= 0) direction = 1;
            const double t = Bench::NowMs();
            list->OnScroll(1, direction, Vela::CPoint(100, 100));
            if (rerender) list->SetUpdate(0, 0);
            window.manager.PaintWindow();
            times.Add(Bench::NowMs() - t);
        }
        return times;
    };
    const Bench::Samples wheel = steps(false);
    const Bench::Samples again = steps(true);
    std::printf("%7d items: add %8.1f ms; wheel step + paint median %.3f ms (mean %.3f); "
                "with every row in view drawn again median %.3f ms; %.1f private bytes per item\n",
                items, addMs, wheel.Median(), wheel.Mean(), again.Median(),
                static_cast<double>(after > before ? after - before : 0) / items);
}

}  // namespace

int main() {
    Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
    Vela::Manager::InitGdiplus();
    for (int items : {100, 10000, 100000}) Run(items);
    Vela::Manager::UnInitGdiplus();
    return 0;
}
