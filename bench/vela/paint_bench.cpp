// paint_bench: what one paint of a window costs, without the 15 ms pause that ends every
// paint (PaintWindow, the pipeline the paint message runs before its pause), beside the
// floor of the same window: what handing over the same pixels alone costs.
//   1. a 340 x 250 layered window with a background image and the temperature overlay,
//      painted whole; floor: UpdateLayeredWindow of a ready 340 x 250 bitmap;
//   2. an 800 x 600 window with 200 buttons painted whole; floor: a BitBlt of the client;
//   3. the same window after one button's repaint request, with 50, 100, 200 and 400
//      buttons; floor: a BitBlt of the dirty rectangle.
// Prints the median and the mean of many paints in milliseconds, the floor's median and the
// ratio of the two medians.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "bench/support/Timing.h"
#include "harness/HostWindow.h"
#include "vela/MButton.h"
#include "vela/MRender.h"
#include "vela/Manager.h"

namespace {

using Bench::Samples;
using Bench::Time;
using Harness::HostWindow;
using Vela::CRect;

// Times runs of the pipeline, each after prepare() made something to paint.
template <class Prepare>
Samples Measure(HostWindow& window, int runs, Prepare prepare) {
    return Time(runs, prepare, [&] { window.manager.PaintWindow(); });
}

// A ready 32-bit bitmap of the client's size in a memory DC, half transparent.
struct ReadyBitmap {
    ReadyBitmap(int width, int height) {
        dc = ::CreateCompatibleDC(nullptr);
        unsigned char* bits = nullptr;
        bitmap = Vela::MRender::CreateARGB32Bitmap(dc, width, height, &bits);
        previous = ::SelectObject(dc, bitmap);
        auto* pixels = reinterpret_cast<DWORD*>(bits);
        for (int i = 0; i < width * height; ++i) pixels[i] = 0x80402010;
    }
    ~ReadyBitmap() {
        ::SelectObject(dc, previous);
        ::DeleteDC(dc);
        ::DeleteObject(bitmap);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
};

// The bare copy of rect from a ready bitmap to the window.
Samples BlitFloor(HostWindow& window, CRect rect) {
    ReadyBitmap ready(800, 600);
    HDC dc = ::GetDC(window.GetSafeHwnd());
    const Samples f = Time(200, [&] {
        ::BitBlt(dc, rect.left, rect.top, rect.Width(), rect.Height(), ready.dc, rect.left,
                 rect.top, SRCCOPY);
        ::GdiFlush();
    });
    ::ReleaseDC(window.GetSafeHwnd(), dc);
    return f;
}

void Print(const char* what, const Samples& paint, const Samples& floor) {
    std::printf("%s: median %.3f ms, mean %.3f ms; floor %.3f ms; ratio %.2f\n", what,
                paint.Median(), paint.Mean(), floor.Median(), paint.Median() / floor.Median());
}

void LayeredWindow(bool overlay) {
    HostWindow window(CRect(100, 100, 100 + 340, 100 + 250));
    auto& manager = window.manager;
    manager.SetLayeredWindow(1);
    manager.EnableDrawInfo(overlay ? 1 : 0);
    Vela::Manager::SetCPUTemp(47.9f);
    if (!manager.LoadBKImage(L"img_cpu_bkg5.png")) {
        std::printf("layered 340 x 250: no background image in the skin folder\n");
        return;
    }
    const Samples f = Measure(window, 200, [&] {
        ::InvalidateRect(window.GetSafeHwnd(), nullptr, TRUE);
    });
    ReadyBitmap ready(340, 250);
    SIZE size = {340, 250};
    POINT origin = {0, 0};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const Samples floor = Time(200, [&] {
        ::UpdateLayeredWindow(window.GetSafeHwnd(), nullptr, nullptr, &size, ready.dc, &origin,
                              0, &blend, ULW_ALPHA);
    });
    Print(overlay ? "layered 340 x 250, background image and overlay, painted whole"
                  : "layered 340 x 250, background image alone, painted whole",
          f, floor);
}

// An 800 x 600 window filled with count buttons in a 20 x 20 grid.
std::vector<Vela::MControl*> AddButtons(HostWindow& window, int count) {
    std::vector<Vela::MControl*> buttons;
    for (int i = 0; i < count; ++i) {
        const int x = (i % 20) * 40, y = (i / 20) * 30;
        Vela::MControl* button = window.manager.CreateControl(
            &window, L"MButton", static_cast<unsigned>(100 + i), CRect(x, y, x + 38, y + 28),
            L"OK", 1, 1);
        if (auto* skinned = dynamic_cast<Vela::MButton*>(button)) {
            skinned->SetImage(L"img_button.png", 4);
        }
        buttons.push_back(button);
    }
    // The first paint builds every button's cached rendering.
    ::InvalidateRect(window.GetSafeHwnd(), nullptr, FALSE);
    window.manager.PaintWindow();
    return buttons;
}

// rerender: the request marks the button's cached rendering stale (it draws its four state
// slots again); without it the button copies its slot, as on a change of state.
double Buttons(int count, bool rerender = true) {
    HostWindow window(CRect(50, 50, 50 + 800, 50 + 600));
    const std::vector<Vela::MControl*> buttons = AddButtons(window, count);
    Vela::MControl* requester = buttons[buttons.size() / 2];
    const int mark = rerender ? 1 : 0;
    const Samples f = Measure(window, 200, [&] { requester->UpdateControl(mark, 0); });
    requester->UpdateControl(mark, 0);
    CRect dirty;
    ::GetUpdateRect(window.GetSafeHwnd(), &dirty, FALSE);
    ::ValidateRect(window.GetSafeHwnd(), nullptr);
    char what[96];
    std::snprintf(what, sizeof what, "800 x 600, %3d buttons, one button's repaint%s (%d x %d)",
                  count, rerender ? "" : ", rendering kept", static_cast<int>(dirty.Width()), static_cast<int>(dirty.Height()));
    Print(what, f, BlitFloor(window, dirty));
    return f.Median();
}

double WholeButtons(int count) {
    HostWindow window(CRect(50, 50, 50 + 800, 50 + 600));
    AddButtons(window, count);
    const Samples f = Measure(window, 100, [&] {
        ::InvalidateRect(window.GetSafeHwnd(), nullptr, FALSE);
    });
    char what[96];
    std::snprintf(what, sizeof what, "800 x 600, %3d buttons, painted whole", count);
    Print(what, f, BlitFloor(window, CRect(0, 0, 800, 600)));
    return f.Median();
}

}  // namespace

int main() {
    Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
    Vela::Manager::InitGdiplus();
    LayeredWindow(true);
    LayeredWindow(false);
    const double whole = WholeButtons(200);
    double one = 0;
    for (int count : {50, 100, 200, 400}) {
        const double median = Buttons(count);
        if (count == 200) one = median;
    }
    const double kept = Buttons(200, false);
    std::printf("one button's repaint / whole repaint, 200 buttons: %.3f (rendering kept: %.3f)\n",
                one / whole, kept / whole);
    Vela::Manager::UnInitGdiplus();
    return 0;
}
