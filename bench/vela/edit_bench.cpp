// edit_bench: what typing one character costs in an edit box while it edits, with the text
// before it empty and 5,000 characters long: the character reaches the native edit, which
// reports the change back through the host's paint manager; the box reads the text, keeps it
// as its title and asks for a repaint; then the window and the edit paint. Beside it, the
// same character typed into a plain system edit of the same size, holding the same text: the
// native edit's own work, which the box cannot avoid.
// Prints the median and the mean in milliseconds of each, and of one paint of the window
// alone. Expected: the box adds the same to both lengths (one paint of the window, which its
// repaint request causes, and a copy of the text read back), so the two lengths differ by the
// native edit's own difference.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>

#include "bench/support/Timing.h"
#include "harness/HostWindow.h"
#include "harness/Pump.h"
#include "vela/MEdit.h"
#include "vela/Manager.h"

namespace {

using Harness::HostWindow;
using Vela::CRect;

const int kRuns = 200;

std::wstring Text(int length) {
    std::wstring text;
    for (int i = 0; i < length; ++i) text += static_cast<wchar_t>(L'a' + i % 26);
    return text;
}

// One character typed at the end of text in edit, and everything it causes painted.
Bench::Samples Typing(HostWindow& window, HWND edit, const std::wstring& text,
                      const std::function<void()>& reset) {
    return Bench::Time(
        kRuns,
        [&] {
            reset();
            ::SendMessageW(edit, EM_SETSEL, text.size(), -1);
            Harness::Pump(&window);
            ::UpdateWindow(window.GetSafeHwnd());
        },
        [&] {
            ::SendMessageW(edit, WM_CHAR, L'x', 1);
            ::UpdateWindow(edit);
            ::UpdateWindow(window.GetSafeHwnd());
        });
}

void Run(int length) {
    const std::wstring text = Text(length);
    HostWindow window(CRect(100, 100, 420, 180));
    auto* box = window.Add(new Vela::MEdit(&window, 5, CRect(10, 10, 310, 40), L"Name", 1, 1));
    box->SetLimitText(10000);
    box->SetTitle(text.c_str());
    box->ShowEdit();
    HWND edit = ::GetFocus();
    const Bench::Samples own = Typing(window, edit, text, [&] { box->SetTitle(text.c_str()); });

    // The system's own edit over the same place, with the same font.
    HWND plain = ::CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 16,
                                   17, 288, 16, window.GetSafeHwnd(), nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
    box->HideEdit();
    ::SendMessageW(plain, WM_SETFONT, reinterpret_cast<WPARAM>(box->GetDefaultFont()), TRUE);
    ::SendMessageW(plain, EM_LIMITTEXT, 10000, 0);
    ::SetFocus(plain);
    const Bench::Samples system =
        Typing(window, plain, text, [&] { ::SetWindowTextW(plain, text.c_str()); });
    ::DestroyWindow(plain);

    std::printf("%5d characters: edit box median %.3f ms, mean %.3f ms; plain system edit "
                "median %.3f ms, mean %.3f ms\n",
                length, own.Median(), own.Mean(), system.Median(), system.Mean());
}

// What one paint of the host window costs, whatever asked for it: the box's repaint request
// after each change costs one.
void WindowPaint() {
    HostWindow window(CRect(100, 100, 420, 180));
    window.Add(new Vela::MEdit(&window, 5, CRect(10, 10, 310, 40), L"Name", 1, 1));
    const Bench::Samples paint = Bench::Time(
        kRuns, [&] { Harness::Pump(&window); },
        [&] {
            ::InvalidateRect(window.GetSafeHwnd(), nullptr, FALSE);
            ::UpdateWindow(window.GetSafeHwnd());
        });
    std::printf("one paint of the window: median %.3f ms, mean %.3f ms\n", paint.Median(),
                paint.Mean());
}

}  // namespace

int main() {
    Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
    Vela::Manager::InitGdiplus();
    for (int length : {0, 5000}) Run(length);
    WindowPaint();
    Vela::Manager::UnInitGdiplus();
    return 0;
}
