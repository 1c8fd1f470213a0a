// Loading the skins must not bring Windows Imaging Component into the process: it never
// unloads, and GDI+'s PNG decoding through it keeps a second copy of every image. This program
// loads nothing else first, so the module would be there only because of the skins.
#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>

#include <memory>
#include <string>
#include <vector>

#include "support/Canvas.h"
#include "support/Gdiplus.h"
#include "support/TestPaths.h"
#include "vela/MRender.h"

TEST(PngModules, SkinsLoadAndDrawWithoutImagingComponent) {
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
