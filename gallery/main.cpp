// VelaGallery.exe: every control family of Vela on a page of its own. "--page <name>"
// opens that page first.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "GalleryDialog.h"
#include "vela/Manager.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    std::wstring page;
    int argc = 0;
    if (wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc)) {
        for (int i = 1; i + 1 < argc; ++i) {
            if (std::wstring(argv[i]) == L"--page") page = argv[i + 1];
        }
        ::LocalFree(argv);
    }

    Gdiplus::GdiplusStartupInput gdiplusInput;
    ULONG_PTR gdiplusToken = 0;
    Gdiplus::GdiplusStartup(&gdiplusToken, &gdiplusInput, nullptr);
    Vela::Manager::SetInstance(instance);
    // The gallery's theme accent (its skin art's): the focus mark and the menus' highlight.
    Vela::Manager::SetSelectColor(0xFF19B4FF);
    // One face for pages, menus and bubbles: the library's own, which the bubble always uses
    // (the installed DejaVu Sans where there is one, else the library's embedded copy).
    Vela::Manager::SetFontName(L"DejaVu Sans");
    ::OleInitialize(nullptr);

    UINT result = 0;
    {
        Gallery::GalleryDialog dialog(page);
        const int x = (::GetSystemMetrics(SM_CXSCREEN) - Gallery::GalleryDialog::kWidth) / 2;
        const int y = (::GetSystemMetrics(SM_CYSCREEN) - Gallery::GalleryDialog::kHeight) / 2;
        dialog.Create(nullptr, L"Vela gallery", WS_POPUP | WS_VISIBLE | WS_SYSMENU, 0,
                      Vela::CRect(x, y, x + Gallery::GalleryDialog::kWidth,
                                  y + Gallery::GalleryDialog::kHeight));
        result = dialog.ShowModal(SW_SHOW);
    }  // the window and its images go while GDI+ still runs
    ::OleUninitialize();
    Gdiplus::GdiplusShutdown(gdiplusToken);
    return static_cast<int>(result);
}
