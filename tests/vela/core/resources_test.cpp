// The resources embedded in Vela.dll: the two scroll bar images and the font.
#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>
#include <objidl.h>
#include <shlwapi.h>

#include "support/Gdiplus.h"

namespace {

// Where a resource's bytes lie in the module and how many there are; the defaults stand for a
// resource that was not found.
struct Resource {
    const void* data = nullptr;
    DWORD size = 0;
};

// Looks the resource up by id and type in the already loaded Vela.dll; gives an empty Resource
// when FindResourceW finds none, so callers test data against nullptr.
Resource Find(UINT id, const wchar_t* type) {
    HMODULE vela = ::GetModuleHandleW(L"Vela.dll");
    HRSRC info = ::FindResourceW(vela, MAKEINTRESOURCEW(id), type);
    if (info == nullptr) return {};
    return {::LockResource(::LoadResource(vela, info)), ::SizeofResource(vela, info)};
}

}  // namespace

// Referencing an exported symbol keeps Vela.dll loaded in this program.
#include "vela/Manager.h"

TEST(LibraryResources, ScrollImagesDecodeWithTheirFrameLayout) {
    ASSERT_EQ(L"theme1\\", Vela::Manager::GetTheme());
    TestSupport::GdiplusSession gdiplus;
    struct Case {
        UINT id;
        UINT width;
        UINT height;
    } cases[] = {{101, 360, 40},   // horizontal: 3 columns of 4 rows
                 {102, 30, 120}};  // vertical: 3 frames side by side
    for (const Case& c : cases) {
        const Resource png = Find(c.id, L"PNG");
        ASSERT_NE(nullptr, png.data) << c.id;
        // The memory stream lets GDI+ decode the PNG straight from the resource bytes.
        IStream* stream = ::SHCreateMemStream(static_cast<const BYTE*>(png.data), png.size);
        ASSERT_NE(nullptr, stream);
        {
            Gdiplus::Bitmap image(stream);
            ASSERT_EQ(Gdiplus::Ok, image.GetLastStatus()) << c.id;
            EXPECT_EQ(c.width, image.GetWidth()) << c.id;
            EXPECT_EQ(c.height, image.GetHeight()) << c.id;
            EXPECT_EQ(PixelFormat32bppARGB, image.GetPixelFormat()) << c.id;
        }
        // Released only after the inner scope has destroyed the Bitmap that reads from this
        // stream.
        stream->Release();
    }
}

TEST(LibraryResources, FontIsFoundAsLowerCaseTypeAndLoads) {
    const Resource font = Find(106, L"ttf");
    ASSERT_NE(nullptr, font.data);
    DWORD fonts = 0;
    // The font is installed for this process alone from the resource bytes; one font is expected
    // in it, and it is removed again afterwards.
    HANDLE handle = ::AddFontMemResourceEx(const_cast<void*>(font.data), font.size, nullptr, &fonts);
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(1u, fonts);
    ::RemoveFontMemResourceEx(handle);
}
