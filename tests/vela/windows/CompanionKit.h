// What the companion window tests share: the built art in the test program's skin folder,
// message pumping (harness/Pump.h), and telling which frame of a strip or GIF the screen
// shows.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <string>
#include <vector>

#include "harness/Pump.h"
#include "support/ScreenPixels.h"
#include "support/TestPaths.h"
#include "vela/Manager.h"

namespace CompanionTest {

using Harness::Pump;
using Harness::PumpFor;
using Harness::PumpUntil;

// The companion art the build drew into the installed skin folder, copied into this test
// program's skin folder (where the library looks), fresh each time. Each file arrives by a
// rename, so test programs running side by side never read half a file. False when one is
// missing.
inline bool InstallCompanionArt() {
    static const wchar_t* const kFiles[] = {
        L"img_tip_bk.png",       L"img_tip_arrow_left.png", L"img_tip_arrow_right.png",
        L"img_tip_arrow_top.png", L"img_sys_close.png",     L"logo\\logo_loading.png",
        L"loading\\loading.gif"};
    std::wstring from = TestSupport::OutDir();
    if (!from.empty() && from.back() != L'\\') from += L'\\';
    from += L"skins\\theme1\\";
    const std::wstring to = Vela::Manager::GetSkinFolder();
    // Every folder on the way, from the test programs' own folder down.
    for (size_t at = to.find(L'\\', to.rfind(L"skins\\")); at != std::wstring::npos;
         at = to.find(L'\\', at + 1)) {
        ::CreateDirectoryW(to.substr(0, at).c_str(), nullptr);
    }
    for (const wchar_t* folder : {L"logo", L"loading"}) {
        ::CreateDirectoryW((to + folder).c_str(), nullptr);
    }
    const std::wstring tag = L"." + std::to_wstring(::GetCurrentProcessId()) + L".part";
    for (const wchar_t* file : kFiles) {
        const std::wstring target = to + file;
        if (!::CopyFileW((from + file).c_str(), (target + tag).c_str(), FALSE)) return false;
        if (!::MoveFileExW((target + tag).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            ::DeleteFileW((target + tag).c_str());
            if (::GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
        }
    }
    return true;
}

// Every frame of an image along its time dimension (one for a still image), as pixels.
inline std::vector<TestSupport::Pixels> LoadFrames(const std::wstring& path) {
    std::vector<TestSupport::Pixels> frames;
    Gdiplus::Bitmap image(path.c_str());
    if (image.GetLastStatus() != Gdiplus::Ok) return frames;
    UINT count = image.GetFrameCount(&Gdiplus::FrameDimensionTime);
    if (count == 0) count = 1;
    for (UINT k = 0; k < count; ++k) {
        if (count > 1) image.SelectActiveFrame(&Gdiplus::FrameDimensionTime, k);
        TestSupport::Pixels frame;
        frame.width = static_cast<int>(image.GetWidth());
        frame.height = static_cast<int>(image.GetHeight());
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                Gdiplus::Color c;
                image.GetPixel(x, y, &c);
                frame.argb.push_back(c.GetValue());
            }
        }
        frames.push_back(frame);
    }
    return frames;
}

// The columns [left, left + width) of a strip of frames side by side.
inline TestSupport::Pixels Columns(const TestSupport::Pixels& strip, int left, int width) {
    TestSupport::Pixels part;
    part.width = width;
    part.height = strip.height;
    for (int y = 0; y < strip.height; ++y) {
        for (int x = left; x < left + width; ++x) part.argb.push_back(strip.At(x, y));
    }
    return part;
}

// Of the opaque pixels of image, how many the screen shows in another colour. Opaque pixels
// look the same on the screen whatever lies beneath the layered window.
inline int Mismatches(const TestSupport::Pixels& screen, const TestSupport::Pixels& image) {
    int wrong = 0;
    for (int y = 0; y < image.height && y < screen.height; ++y) {
        for (int x = 0; x < image.width && x < screen.width; ++x) {
            const uint32_t pixel = image.At(x, y);
            if ((pixel >> 24) != 0xFF) continue;
            if (TestSupport::ColourDistance(pixel, screen.At(x, y)) > 24) ++wrong;
        }
    }
    return wrong;
}

inline int OpaqueCount(const TestSupport::Pixels& image) {
    int count = 0;
    for (uint32_t pixel : image.argb) count += (pixel >> 24) == 0xFF ? 1 : 0;
    return count;
}

// The one frame whose opaque pixels the screen shows all of, -1 when none or several do.
inline int FrameShown(const TestSupport::Pixels& screen,
                      const std::vector<TestSupport::Pixels>& frames) {
    int shown = -1;
    for (size_t k = 0; k < frames.size(); ++k) {
        if (OpaqueCount(frames[k]) > 0 && Mismatches(screen, frames[k]) == 0) {
            if (shown != -1) return -1;
            shown = static_cast<int>(k);
        }
    }
    return shown;
}

}  // namespace CompanionTest
