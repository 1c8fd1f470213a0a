// hello.exe: a first program on Vela, written against the library's public headers
// (vela/include) and its import library only. One skinned window with a button, a check
// box and a scrolling panel of rows; its close button ends it. The window's caption (which
// the taskbar shows) says what was clicked last.
//
// Start-up order:
//   1. GdiplusStartup: the library draws with GDI+, from the first control to the last
//      image it lets go of.
//   2. Manager::SetInstance with the program's instance: the library finds its skin folder
//      (<program folder>\skins\theme1\) and its resources through it.
//   3. OleInitialize on the window's thread, for the paint manager's drop target.
//   4. Create the window (here an MDialog) and run it (ShowModal). Its controls are made in
//      InitUI: by class name through the dialog's factory (CreateControl), or made by the
//      program and handed over with PaintManager::AddControl (a panel), after which the
//      window owns them.
//   5. Destroy the window before OleUninitialize and GdiplusShutdown: its images are GDI+
//      objects.
//
// What to ship beside hello.exe: Vela.dll; the MinGW-w64 runtime DLLs it and the library
// share (libstdc++-6.dll, libgcc_s_dw2-1.dll, libwinpthread-1.dll); and the skin folder
// skins\theme1\ with the images the program names (here img_button.png, img_check.png,
// img_gallery_close.png).
//
// Vela's interface is C++ classes exported from a DLL: a program must be built by the same
// compiler family and runtime as the library (MinGW-w64 GCC, i686, posix threads, the
// shared libstdc++), since objects, strings and exceptions cross the DLL boundary.
#include <windows.h>

#include <string>

#include "vela/CCheckButton.h"
#include "vela/CScrollHorizontal.h"
#include "vela/CScrollVertical.h"
#include "vela/MButton.h"
#include "vela/MDialog.h"
#include "vela/MNotifyWindow.h"
#include "vela/MPanel.h"
#include "vela/MText.h"
#include "vela/Manager.h"
#include "vela/Notify.h"

namespace {

const int kWidth = 420, kHeight = 360;
const int kRows = 20, kRowHeight = 36;
const unsigned kCloseId = 1, kButtonId = 2, kCheckId = 3, kPanelId = 4, kRowId = 100;  // + row
const Gdiplus::Color kInk(0xFFC9D1DC);

class HelloWindow : public Vela::MDialog {
public:
    void InitUI(Vela::CRect client) override {
        m_manager.SetBackColor(RGB(28, 33, 42), RGB(60, 68, 80));  // a plain fill, framed
        auto* title = static_cast<Vela::MText*>(
            CreateArea(L"MText", 10, Vela::CRect(16, 10, 300, 38), L"Hello, Vela", 1, 1));
        title->SetTextColor(kInk);
        title->SetFontWidth(18);

        auto* close = static_cast<Vela::MButton*>(CreateControl(
            L"MButton", kCloseId, Vela::CRect(client.right - 40, 10, client.right - 14, 34), L"", 1, 1));
        close->SetImage(L"img_gallery_close.png", 4);
        close->SetFrameSize(0);

        auto* button = static_cast<Vela::MButton*>(
            CreateControl(L"MButton", kButtonId, Vela::CRect(16, 56, 156, 88), L"Press me", 1, 1));
        button->SetImage(L"img_button.png", 4);

        auto* check = static_cast<Vela::CCheckButton*>(
            CreateControl(L"CCheckButton", kCheckId, Vela::CRect(180, 60, 380, 86), L"Keep it", 1, 1));
        check->SetImage(L"img_check.png", 8);
        check->SetTextColor(kInk);

        // The panel is not made by the factory: the program makes it and hands it over.
        const Vela::CRect place(16, 104, client.right - 16, client.bottom - 16);
        auto* panel = new Vela::MPanel(this, kPanelId, place, 1);
        m_manager.AddControl(panel);
        const int bar = 10, content = kRows * kRowHeight + 8, visible = place.Height();
        panel->SetVirtualHeight(content);
        panel->GetScrollHorizontal()->SetVisible(0);  // rows as wide as the panel: no sideways
        Vela::CScrollVertical* vertical = panel->GetScrollVertical();
        vertical->SetRect(Vela::CRect(place.right - bar, place.top, place.right, place.bottom));
        const int range = content - visible;
        vertical->SetScrollInfo(range, 0, visible * range / content, kRowHeight);
        for (int row = 0; row < kRows; ++row) {
            const int y = place.top + 8 + row * kRowHeight;
            const std::wstring text = L"Row " + std::to_wstring(row + 1);
            auto* item = static_cast<Vela::MButton*>(panel->CreateControl(
                L"MButton", kRowId + row, Vela::CRect(place.left + 8, y, place.right - bar - 8, y + 30),
                text.c_str(), 1, 1));
            item->SetImage(L"img_button.png", 4);
        }
    }

    long OnMessage(unsigned long id, unsigned long code, unsigned long, long) override {
        if (code != Vela::Notify::kClick) return 0;
        if (id == kCloseId) {
            PostMessageW(Vela::MNotifyWindow::kCloseRequest, 0, 0);  // ShowModal returns 0
        } else if (id == kButtonId) {
            Say(L"button pressed " + std::to_wstring(++m_presses));
        } else if (id == kCheckId) {
            auto* check = static_cast<Vela::CCheckButton*>(GetControl(kCheckId));
            Say(check->GetCheck() ? L"check on" : L"check off");
        } else if (id >= kRowId && id < kRowId + kRows) {
            Say(L"row " + std::to_wstring(id - kRowId + 1));
        }
        return 0;
    }

private:
    void Say(const std::wstring& what) { SetWindowTextW((L"Hello, Vela: " + what).c_str()); }

    int m_presses = 0;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    Gdiplus::GdiplusStartupInput gdiplusInput;
    ULONG_PTR gdiplusToken = 0;
    Gdiplus::GdiplusStartup(&gdiplusToken, &gdiplusInput, nullptr);
    Vela::Manager::SetInstance(instance);
    ::OleInitialize(nullptr);

    UINT result = 0;
    {
        HelloWindow window;
        const int x = (::GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
        const int y = (::GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
        window.Create(nullptr, L"Hello, Vela", WS_POPUP | WS_VISIBLE | WS_SYSMENU, 0,
                      Vela::CRect(x, y, x + kWidth, y + kHeight));
        result = window.ShowModal(SW_SHOW);
    }  // the window and its images go while GDI+ still runs
    ::OleUninitialize();
    Gdiplus::GdiplusShutdown(gdiplusToken);
    return static_cast<int>(result);
}
