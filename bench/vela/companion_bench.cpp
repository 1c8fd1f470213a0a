// companion_bench: what the companion windows cost.
//   1. The drop shadow's redraw after its parent was resized, for a 340 x 250 parent (the
//      program's main window) and an 800 x 600 one, at (size, sharpness) (8, 5), (20, 10)
//      and (35, 35): MakeShadow alone (the pixels), and the whole Update (bitmap, pixels,
//      move and layered update of the shadow window). Median and mean in milliseconds.
//   2. GDI objects, private bytes and the thread's windows around 1,000 show/hide cycles of
//      each companion (shadow, bubble, menu, loading window), after ten warm-up cycles.
//      Expected: no growth. The companions' art comes from the skin folder beside it. A
//      last line adds and removes the library's font alone, the menu's paint manager's part.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "bench/support/Timing.h"
#include "harness/GdiCount.h"
#include "harness/HostWindow.h"
#include "harness/Pump.h"
#include "vela/LoadingWnd.h"
#include "vela/MShadow.h"
#include "vela/Manager.h"
#include "vela/MenuWnd.h"
#include "vela/PaintManager.h"

namespace {

using Bench::NowMs;
using Harness::HostWindow;
using Harness::Pump;
using Vela::CRect;

// The shadow's own steps, which are protected, for the bench.
class BenchShadow : public Vela::MShadow {
public:
    void Redraw(HWND parent) { Update(parent); }
    void Pixels(uint32_t* bits, HWND parent, RECT* rect) { MakeShadow(bits, parent, rect); }
};

void SetRoundRegion(HWND window, int width, int height) {
    ::SetWindowRgn(window, ::CreateRoundRectRgn(0, 0, width + 1, height + 1, 12, 12), FALSE);
}

void ShadowRedraw(int width, int height, int size, int sharpness) {
    HostWindow parent(CRect(200, 150, 200 + width, 150 + height));
    HWND hwnd = parent.GetSafeHwnd();
    SetRoundRegion(hwnd, width, height);
    BenchShadow shadow;
    Vela::MShadow::Initialize(Vela::Manager::GetInstance(), 0);
    shadow.ShowShadow(1);
    shadow.Create(&parent.manager);
    shadow.SetSharpness(static_cast<unsigned>(sharpness));
    shadow.SetSize(size);
    Pump();

    // Each round resizes the parent by a pixel, the way a dragged frame does, and redraws.
    int round = 0;
    auto resize = [&] {
        const int w = width + (round % 2), h = height + (round % 2);
        ++round;
        ::SetWindowPos(hwnd, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetRoundRegion(hwnd, w, h);
    };
    const int rounds = 40;
    std::vector<uint32_t> bits(static_cast<size_t>(width + 1 + 2 * size) * (height + 1 + 2 * size));
    const Bench::Samples pixels = Bench::Time(rounds, resize, [&] {
        RECT rect;
        ::GetWindowRect(hwnd, &rect);
        std::fill(bits.begin(), bits.end(), 0u);
        shadow.Pixels(bits.data(), hwnd, &rect);
    });
    const Bench::Samples whole = Bench::Time(rounds, resize, [&] {
        shadow.Redraw(hwnd);
    });
    std::printf("  %3d x %3d  (%2d, %2d)   MakeShadow %7.2f / %7.2f   Update %7.2f / %7.2f\n",
                width, height, size, sharpness, pixels.Median(), pixels.Mean(), whole.Median(),
                whole.Mean());
}

using Bench::PrivateBytes;

struct Companion {
    const char* name;
    std::function<void()> cycle;  // one show and hide
};

void Cycles(const Companion& companion) {
    for (int i = 0; i < 10; ++i) companion.cycle();
    const long objects = Harness::GdiObjectCount();
    const SIZE_T bytes = PrivateBytes();
    const long windows = Harness::ThreadWindowCount();
    const double start = NowMs();
    for (int i = 0; i < 1000; ++i) companion.cycle();
    const double ms = NowMs() - start;
    std::printf("  %-16s GDI objects %5ld -> %5ld   private KiB %7lu -> %7lu   windows %3ld -> %3ld"
                "   %.2f ms a cycle\n",
                companion.name, objects, Harness::GdiObjectCount(),
                static_cast<unsigned long>(bytes / 1024),
                static_cast<unsigned long>(PrivateBytes() / 1024), windows, Harness::ThreadWindowCount(),
                ms / 1000.0);
}

void ShadowCycles() {
    HostWindow parent(CRect(300, 200, 640, 450));
    HWND hwnd = parent.GetSafeHwnd();
    SetRoundRegion(hwnd, 340, 250);
    parent.manager.CreateShadow(1, 0);
    parent.manager.SetSize(10);
    Cycles({"shadow", [&] {
                ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
                ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                Pump();
                ::ShowWindow(hwnd, SW_HIDE);
                Pump();
            }});
}

// The paint manager's bubble, two messages in turn: laid out, moved and painted each time.
void BubbleCycles() {
    HostWindow owner(CRect(300, 200, 640, 450));
    int i = 0;
    Cycles({"bubble", [&] {
                owner.manager.SetAirBladderMsg(++i % 2 ? L"one line" : L"two\nlines",
                                               Vela::CPoint(700, 300), 1, 3);
                owner.manager.ShowAirBladder(SW_SHOWNOACTIVATE, 0);
                Pump();
                owner.manager.ShowAirBladder(0, 0);
                Pump();
            }});
}

// A menu of three items and a separator, made, shown, closed and deleted.
void MenuCycles() {
    int i = 0;
    Cycles({"menu", [&] {
                Vela::MenuWnd menu(nullptr);
                menu.Create(nullptr, Vela::CPoint(1300 + ++i % 5, 300), WM_APP + 1);
                menu.AddMenu(L"Open", 11, -1, 0, 0);
                menu.AddMenu(L"Units", 12, -1, 0, 0);
                menu.AddSeparator(13, nullptr);
                menu.AddMenu(L"About", 14, -1, 0, 0);
                ::ShowWindow(menu.GetSafeHwnd(), SW_SHOWNOACTIVATE);
                ::UpdateWindow(menu.GetSafeHwnd());
                menu.CloseWindow();
                Pump();
            }});
}

// The loading window shown, two animation frames drawn, hidden.
void LoadingCycles() {
    Vela::LoadingWnd loading;
    HWND hwnd = loading.CreateDlg(nullptr, CRect(1400, 600, 1700, 800));
    if (hwnd == nullptr) return;
    ::KillTimer(hwnd, Vela::LoadingWnd::kAnimationTimer);
    Cycles({"loading window", [&] {
                ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
                for (int tick = 0; tick < 4; ++tick) {
                    ::SendMessageW(hwnd, WM_TIMER, Vela::LoadingWnd::kAnimationTimer, 0);
                }
                Pump();
                ::ShowWindow(hwnd, SW_HIDE);
                Pump();
            }});
}

// For comparison: what each menu's paint manager does with the library's font (resource
// 106) alone, added to the process's fonts and removed again. Wine keeps a copy of the font
// at each removal, which the menu's private memory figure shows too.
void FontCycles() {
    HMODULE library = ::GetModuleHandleW(L"Vela.dll");
    HRSRC resource = ::FindResourceW(library, MAKEINTRESOURCEW(106), L"ttf");
    void* data = resource != nullptr ? ::LockResource(::LoadResource(library, resource)) : nullptr;
    if (data == nullptr) return;
    const DWORD size = ::SizeofResource(library, resource);
    Cycles({"library font", [&] {
                DWORD fonts = 0;
                ::RemoveFontMemResourceEx(::AddFontMemResourceEx(data, size, nullptr, &fonts));
            }});
}

}  // namespace

int main() {
    Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
    Gdiplus::GdiplusStartupInput gdiplusInput;
    ULONG_PTR gdiplus = 0;
    Gdiplus::GdiplusStartup(&gdiplus, &gdiplusInput, nullptr);  // the companions draw with it
    std::printf("Shadow redraw after a resize, ms (median / mean of 40):\n");
    for (const SIZE parent : {SIZE{340, 250}, SIZE{800, 600}}) {
        for (const POINT setting : {POINT{8, 5}, POINT{20, 10}, POINT{35, 35}}) {
            ShadowRedraw(parent.cx, parent.cy, setting.x, setting.y);
        }
    }
    std::printf("1,000 show/hide cycles after ten:\n");
    ShadowCycles();
    BubbleCycles();
    MenuCycles();
    LoadingCycles();
    FontCycles();
    Gdiplus::GdiplusShutdown(gdiplus);
    return 0;
}
