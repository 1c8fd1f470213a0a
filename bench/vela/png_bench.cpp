// png_bench: what loading one 340 x 250 skin PNG costs, decoded by the library and by GDI+
// (through Windows Imaging Component): the private memory the first image and each further
// one add, and the median milliseconds of a load with its decode.
#include <windows.h>
#include <gdiplus.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/Timing.h"
#include "vela/MRender.h"
#include "vela/Manager.h"

namespace {

// The skin folder beside the program.
std::wstring SkinFile(const wchar_t* name) {
    wchar_t exe[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path = exe;
    path.erase(path.find_last_of(L'\\') + 1);
    return path + L"skins\\theme1\\" + name;
}

// GDI+ alone, decoded: pixels read once, as a paint would.
Gdiplus::Image* LoadThroughGdiplus(const std::wstring& path) {
    auto* image = new Gdiplus::Bitmap(path.c_str());
    Gdiplus::Color colour;
    image->GetPixel(0, 0, &colour);
    return image;
}

template <class Load>
void Report(const char* name, const std::wstring& path, Load load) {
    std::vector<std::unique_ptr<Gdiplus::Image>> kept;
    const SIZE_T start = Bench::PrivateBytes();
    kept.emplace_back(load(path));
    const SIZE_T first = Bench::PrivateBytes();
    for (int i = 0; i < 4; ++i) kept.emplace_back(load(path));
    const SIZE_T further = Bench::PrivateBytes();
    const Bench::Samples times = Bench::Time(50, [&] { delete load(path); });
    std::printf("%-22s first image %+7.0f KiB, each further %+6.0f KiB, load %.2f ms median "
                "(%.2f mean), windowscodecs.dll %s\n",
                name, (double(first) - double(start)) / 1024.0,
                (double(further) - double(first)) / 4.0 / 1024.0, times.Median(), times.Mean(),
                ::GetModuleHandleW(L"windowscodecs.dll") ? "loaded" : "not loaded");
}

}  // namespace

int main() {
    Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
    Vela::Manager::InitGdiplus();
    const std::wstring path = SkinFile(L"img_cpu_bkg5.png");
    {
        // The library first: GDI+'s decoding would leave the imaging component loaded.
        Report("img_cpu_bkg5.png Vela", path,
               [](const std::wstring& p) { return Vela::MRender::LoadImageFromFile(p); });
        Report("img_cpu_bkg5.png GDI+", path, LoadThroughGdiplus);
    }
    Vela::Manager::UnInitGdiplus();
    return 0;
}
