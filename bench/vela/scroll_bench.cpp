// scroll_bench: what one wheel step over a scrolling panel costs with its paint (the pipeline
// the paint message runs, PaintWindow), with 100, 1,000 and 10,000 children: a 380 x 580
// panel of 30-pixel check boxes with a pixel range (a position is the offset in pixels).
// Prints the median and the mean of many steps in milliseconds and how many children each
// step drew. Expected: flat, since only the children in view are drawn and rebuilt.
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "bench/support/Timing.h"
#include "harness/HostWindow.h"
#include "vela/CCheckButton.h"
#include "vela/CScrollVertical.h"
#include "vela/MPanel.h"
#include "vela/Manager.h"

namespace {

using Harness::HostWindow;
using Vela::CRect;

// A check box that counts its draws.
class CountingBox : public Vela::CCheckButton {
public:
    CountingBox(Vela::MObject* parent, unsigned id, CRect rect, long* draws)
        : CCheckButton(parent, id, rect, L"Row", 1, 1), m_draws(draws) {}
    int DrawControl(HDC& target, CRect clip) override {
        ++*m_draws;
        return CCheckButton::DrawControl(target, clip);
    }

private:
    long* m_draws;  // not owned
};

void Run(int children) {
    const int row = 30, width = 380, height = 580;
    HostWindow window(CRect(100, 100, 100 + width, 100 + height));
    auto* panel = window.Add(new Vela::MPanel(&window, 10, CRect(0, 0, width, height), 1));
    const int content = children * row;
    const int range = std::max(1, content - height);
    panel->SetVirtualHeight(content);
    Vela::MScroll* bar = panel->GetScrollVertical();
    bar->SetRect(CRect(width - 8, 0, width, height));
    bar->SetScrollInfo(range, 0, std::max(1, height * range / std::max(content, 1)), row);
    long draws = 0;
    for (int i = 0; i < children; ++i) {
        auto* box = new CountingBox(panel, 100 + i, CRect(4, i * row, 360, i * row + row), &draws);
        panel->GetControls().push_back(box);
        box->SetManager(&window.manager);
    }
    window.manager.PaintWindow();

    const int steps = 60;
    Bench::Samples times;
    unsigned direction = 1;  // towards the user: down the list
    long drawn = 0;
    for (int i = 0; i < steps; ++i) {
        if (bar->GetScrollCurrentPos() >= range) direction = 0;
        if (bar->GetScrollCurrentPos() <= 0) direction = 1;
        const long before = draws;
        const double start = Bench::NowMs();
        panel->OnScroll(1, direction, Vela::CPoint(100, 100));
        window.manager.PaintWindow();
        times.Add(Bench::NowMs() - start);
        drawn += draws - before;
    }
    std::printf("%6d children: wheel step + paint median %.3f ms, mean %.3f ms, %.1f children "
                "drawn per step\n",
                children, times.Median(), times.Mean(),
                static_cast<double>(drawn) / steps);
}

}  // namespace

int main() {
    Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
    Vela::Manager::InitGdiplus();
    for (int children : {100, 1000, 10000}) Run(children);
    Vela::Manager::UnInitGdiplus();
    return 0;
}
