// Which system modules the library brings into a process, and when: each costs private
// memory that a tray program pays for its whole run. This program loads nothing else first
// (the cases run in order), so a module found here is there because of the library.
//  - Loading the skins must not bring in Windows Imaging Component: it never unloads, and
//    GDI+'s PNG decoding through it keeps a second copy of every image.
//  - A window with its paint manager does not load the common controls until it shows its
//    first tooltip, nor the multimedia timer service until a timer of the library starts.
#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>

#include <memory>
#include <string>
#include <vector>

#include "harness/HostWindow.h"
#include "harness/Pump.h"
#include "support/Canvas.h"
#include "support/Gdiplus.h"
#include "support/TestPaths.h"
#include "vela/MRender.h"
#include "vela/RKTimer.h"

TEST(LibraryModules, SkinsLoadAndDrawWithoutImagingComponent) {
    TestSupport::GdiplusSession session;
    ASSERT_TRUE(session.Started());
    ASSERT_EQ(nullptr, ::GetModuleHandleW(L"windowscodecs.dll"));

    const std::wstring folder = TestSupport::OutDir() + L"skins\\theme1\\";
    std::vector<std::unique_ptr<Gdiplus::Image>> skins;
    WIN32_FIND_DATAW found = {};
    HANDLE search = ::FindFirstFileW((folder + L"*.png").c_str(), &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, search);
    do {
        skins.emplace_back(Vela::MRender::LoadImageFromFile(folder + found.cFileName));
        ASSERT_NE(nullptr, skins.back());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);

    TestSupport::Canvas canvas(64, 64);
    {
        Gdiplus::Graphics graphics(canvas.dc());
        for (const auto& skin : skins) {
            EXPECT_EQ(Gdiplus::Ok, graphics.DrawImage(skin.get(), 0, 0, 64, 64));
        }
    }
    EXPECT_EQ(nullptr, ::GetModuleHandleW(L"windowscodecs.dll"));
}

TEST(LibraryModules, TheCommonControlsComeWithTheFirstTooltip) {
    TestSupport::GdiplusSession session;
    ASSERT_TRUE(session.Started());
    Harness::HostWindow host(Vela::CRect(40, 40, 240, 140));
    host.manager.CreateControl(&host, L"MButton", 1, Vela::CRect(10, 10, 90, 40), L"button", 1, 1);
    ::UpdateWindow(host.GetSafeHwnd());
    Harness::Pump();
    EXPECT_EQ(nullptr, ::GetModuleHandleW(L"comctl32.dll"));
    EXPECT_EQ(nullptr, ::GetModuleHandleW(L"winmm.dll"));

    host.manager.SetTooltip(L"a tip", Vela::CRect(10, 10, 90, 40));
    EXPECT_NE(nullptr, ::GetModuleHandleW(L"comctl32.dll"));
    // The tooltip window of the common controls' class, owned by the host window.
    HWND tooltip = ::FindWindowW(L"tooltips_class32", nullptr);
    ASSERT_NE(nullptr, tooltip);
    EXPECT_EQ(host.GetSafeHwnd(), ::GetWindow(tooltip, GW_OWNER));
}

namespace {
class TickCounter : public Vela::RKTimer {
public:
    TickCounter() : ticked(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~TickCounter() {
        KillTimer();
        ::CloseHandle(ticked);
    }
    void OnMTimer(unsigned) override { ::SetEvent(ticked); }
    HANDLE ticked;
};
}  // namespace

TEST(LibraryModules, TheMultimediaTimersComeWithTheFirstTimer) {
    ASSERT_EQ(nullptr, ::GetModuleHandleW(L"winmm.dll"));
    TickCounter timer;
    EXPECT_EQ(nullptr, ::GetModuleHandleW(L"winmm.dll"));
    ASSERT_NE(0u, timer.SetTimer(10, L"tick", 0));
    EXPECT_NE(nullptr, ::GetModuleHandleW(L"winmm.dll"));
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(timer.ticked, 5000)) << "no tick came";
}
