// scroll_bench: what one wheel step over a scrolling panel costs with its paint (the pipeline
// the paint message runs, PaintWindow), with 100, 1,000 and 10,000 children: a 380 x 580
// panel of 30-pixel check boxes with a pixel range (a position is the offset in pixels).
// Prints the median and the mean of many steps in milliseconds and how many children each
// step drew, for
//   - a wheel step, whose children in view keep their renderings;
//   - the same step with every child in view forced to render again (the panel marked out
//     of date before the paint, as every step did before the renderings were kept);
//   - a horizontal step: the horizontal bar's thumb moved 10 pixels over content twice as
//     wide as the panel (the bar's report, code 8).
// Expected: flat, since only the children in view are drawn.
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "bench/support/Timing.h"
#include "harness/HostWindow.h"
#include "vela/CCheckButton.h"
#include "vela/CScrollHorizontal.h"
#include "vela/CScrollVertical.h"
#include "vela/MPanel.h"
#include "vela/Manager.h"

namespace {

using Harness::HostWindow;
using Vela::CRect;

// A check box that counts its draws, and of those the renderings (its cache out of date).
class CountingBox : public Vela::CCheckButton {
public:
    CountingBox(Vela::MObject* parent, unsigned id, CRect rect, long* draws, long* renders)
        : CCheckButton(parent, id, rect, L"Row", 1, 1), m_draws(draws), m_renders(renders) {}
    int DrawControl(HDC& target, CRect clip) override {
        ++*m_draws;
        if (!GetUpdate()) ++*m_renders;
        return CCheckButton::DrawControl(target, clip);
    }

private:
    long* m_draws;    // not owned
    long* m_renders;  // not owned
};

enum class Step { Wheel, WheelRerendered, Horizontal };

void Run(int children, Step kind) {
    const int row = 30, width = 380, height = 580;
    HostWindow window(CRect(100, 100, 100 + width, 100 + height));
    auto* panel = window.Add(new Vela::MPanel(&window, 10, CRect(0, 0, width, height), 1));
    const int content = children * row;
    const int range = std::max(1, content - height);
    panel->SetVirtualHeight(content);
    Vela::MScroll* bar = panel->GetScrollVertical();
    bar->SetRect(CRect(width - 8, 0, width, height));
    bar->SetScrollInfo(range, 0, std::max(1, height * range / std::max(content, 1)), row);
    // Only the horizontal step has content wider than the panel.
    Vela::MScroll* across = panel->GetScrollHorizontal();
    if (kind == Step::Horizontal) {
        panel->SetVirtualWidth(2 * width);
        across->SetRect(CRect(0, height - 8, width - 8, height));
        across->SetScrollInfo(width, 0, width / 2, row);
    }
    long draws = 0, renders = 0;
    for (int i = 0; i < children; ++i) {
        auto* box = new CountingBox(panel, 100 + i, CRect(4, i * row, 360, i * row + row), &draws,
                                    &renders);
        panel->GetControls().push_back(box);
        box->SetManager(&window.manager);
    }
    window.manager.PaintWindow();

    const int steps = 60;
    Bench::Samples times;
    unsigned direction = 1;  // towards the user: down the list
    long drawn = 0, rendered = 0;
    int thumbStep = 10;
    for (int i = 0; i < steps; ++i) {
        if (bar->GetScrollCurrentPos() >= range) direction = 0;
        if (bar->GetScrollCurrentPos() <= 0) direction = 1;
        const long before = draws, rendersBefore = renders;
        const double start = Bench::NowMs();
        if (kind == Step::Horizontal) {
            if (across->MoveRange(thumbStep) == 0) {  // at an end: back the other way
                thumbStep = -thumbStep;
                across->MoveRange(thumbStep);
            }
        } else {
            panel->OnScroll(1, direction, Vela::CPoint(100, 100));
            if (kind == Step::WheelRerendered) panel->SetUpdate(0, 0);
        }
        window.manager.PaintWindow();
        times.Add(Bench::NowMs() - start);
        drawn += draws - before;
        rendered += renders - rendersBefore;
    }
    const char* what = kind == Step::Wheel             ? "wheel step + paint"
                       : kind == Step::WheelRerendered ? "wheel step + paint, all in view rendered again"
                                                       : "horizontal step + paint";
    std::printf("%6d children: %s median %.3f ms, mean %.3f ms, %.1f children drawn per step, "
                "%.1f of them rendered\n",
                children, what, times.Median(), times.Mean(),
                static_cast<double>(drawn) / steps, static_cast<double>(rendered) / steps);
}

}  // namespace

int main() {
    Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
    Vela::Manager::InitGdiplus();
    for (Step kind : {Step::Wheel, Step::WheelRerendered, Step::Horizontal}) {
        for (int children : {100, 1000, 10000}) Run(children, kind);
    }
    Vela::Manager::UnInitGdiplus();
    return 0;
}
