// colour_bench: what the HSL palette (MPalette) costs, each figure beside its floor, a BitBlt
// of the same pixels:
//   1. the palette's fill, 360 x 200 pixels computed one by one (SetControlRect, which also
//      refills the bar); floor: a BitBlt of 360 x 200 pixels between memory DCs;
//   2. one bar refill, 16 x 200 pixels for a new hue and lightness (SetSelectColor); floor:
//      a BitBlt of 16 x 200 pixels;
//   3. one drag step on the palette, from the mouse move to the end of the window's paint
//      (the bar refilled, the palette and bar stretched again, the marker drawn); floor: a
//      BitBlt of the control's 398 x 200 pixels to the window.
// Prints the median and the mean in milliseconds, the floor's median and the ratio of the
// two medians.
#include <windows.h>

#include <cstdio>

#include "bench/support/Timing.h"
#include "harness/HostWindow.h"
#include "vela/MPalette.h"
#include "vela/MRender.h"
#include "vela/Manager.h"

namespace {

using Bench::Samples;
using Bench::Time;
using Harness::HostWindow;
using Vela::CPoint;
using Vela::CRect;

// A 32-bit bitmap in a memory DC, filled with one colour.
struct ReadyBitmap {
    ReadyBitmap(int width, int height) {
        dc = ::CreateCompatibleDC(nullptr);
        unsigned char* bits = nullptr;
        bitmap = Vela::MRender::CreateARGB32Bitmap(dc, width, height, &bits);
        previous = ::SelectObject(dc, bitmap);
        auto* pixels = reinterpret_cast<DWORD*>(bits);
        for (int i = 0; i < width * height; ++i) pixels[i] = 0xFF406080;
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

// A BitBlt of width x height pixels from one ready bitmap into another.
Samples CopyFloor(int width, int height) {
    ReadyBitmap from(400, 360), to(400, 360);
    return Time(200, [] {}, [&] {
        ::BitBlt(to.dc, 0, 0, width, height, from.dc, 0, 0, SRCCOPY);
        ::GdiFlush();
    });
}

void Print(const char* what, const Samples& work, const Samples& floor) {
    std::printf("%s: median %.3f ms, mean %.3f ms; floor %.3f ms; ratio %.1f\n", what,
                work.Median(), work.Mean(), floor.Median(), work.Median() / floor.Median());
}

}  // namespace

int main() {
    Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
    Vela::Manager::InitGdiplus();
    {
        // 398 wide with a palette 180 high: the palette 360 x 180, the bar at the right.
        const CRect rect(10, 10, 408, 210);
        HostWindow window(CRect(100, 100, 100 + 420, 100 + 220));
        auto* palette = window.Add(new Vela::MPalette(&window, 50, rect, 1));
        palette->SetPalletHeight(180);
        palette->SetRect(rect);
        ::InvalidateRect(window.GetSafeHwnd(), nullptr, FALSE);
        window.manager.PaintWindow();  // the first paint builds the control's rendering

        Print("palette fill, 360 x 200 pixels (and the bar)",
              Time(100, [] {}, [&] { palette->SetControlRect(rect); }), CopyFloor(360, 200));

        int turn = 0;
        Print("bar refill, 16 x 200 pixels",
              Time(500, [] {}, [&] { palette->SetSelectColor(++turn % 2 ? 0x2040C0 : 0x40C020); }),
              CopyFloor(16, 200));

        // A drag across the palette, one step to and fro, each with its paint.
        palette->OnLButtonDown(MK_LBUTTON, CPoint(rect.left + 100, rect.top + 80));
        ::ValidateRect(window.GetSafeHwnd(), nullptr);
        const Samples drag = Time(200, [] {}, [&] {
            const int x = rect.left + (++turn % 2 ? 140 : 100);
            palette->OnMouseMove(MK_LBUTTON, CPoint(x, rect.top + 80));
            window.manager.PaintWindow();
        });
        palette->OnLButtonUp(0, CPoint(rect.left + 100, rect.top + 80));
        ReadyBitmap ready(420, 220);
        HDC dc = ::GetDC(window.GetSafeHwnd());
        const Samples floor = Time(200, [] {}, [&] {
            ::BitBlt(dc, rect.left, rect.top, rect.Width(), rect.Height(), ready.dc, 0, 0, SRCCOPY);
            ::GdiFlush();
        });
        ::ReleaseDC(window.GetSafeHwnd(), dc);
        Print("drag step on the palette, move to paint (398 x 200)", drag, floor);
    }
    Vela::Manager::UnInitGdiplus();
    return 0;
}
