// MRender: images from files and resources, icons.
#include "vela/MRender.h"

#include <objidl.h>
#include <shellapi.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "render/Handles.h"
#include "render/PngImage.h"

namespace Vela {
namespace {

// GDI+ reports failures through the object's last status, not by a null object.
Gdiplus::Image* KeepIfLoaded(std::unique_ptr<Gdiplus::Image> image) {
    if (!image || image->GetLastStatus() != Gdiplus::Ok) return nullptr;
    return image.release();
}

// A skin file larger than this goes to GDI+ as it is.
constexpr DWORD kMaxDecodedFile = 64u << 20;

// PNG bytes decoded by the library itself into a bitmap that holds the only copy of the
// pixels; null when the bytes are not a PNG the decoder takes, and GDI+ has to decide.
// GDI+ would decode them through Windows Imaging Component, which never unloads and keeps a
// decoded copy of its own beside every image.
Gdiplus::Image* DecodePng(const uint8_t* bytes, size_t size) {
    PngImage png;
    if (!png.Parse(bytes, size)) return nullptr;
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(png.Width(), png.Height(),
                                                    PixelFormat32bppARGB);
    if (bitmap->GetLastStatus() != Gdiplus::Ok) return nullptr;
    const Gdiplus::Rect all(0, 0, png.Width(), png.Height());
    Gdiplus::BitmapData locked = {};
    if (bitmap->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &locked) !=
        Gdiplus::Ok) {
        return nullptr;
    }
    const bool decoded = png.DecodeTo(static_cast<uint8_t*>(locked.Scan0), locked.Stride);
    bitmap->UnlockBits(&locked);
    if (!decoded) return nullptr;
    // GDI+ reports pHYs in dots per inch, and 96 for a file without one.
    if (png.HasResolution()) {
        bitmap->SetResolution(static_cast<Gdiplus::REAL>(png.PixelsPerMetreX() * 0.0254),
                              static_cast<Gdiplus::REAL>(png.PixelsPerMetreY() * 0.0254));
    } else {
        bitmap->SetResolution(96.0f, 96.0f);
    }
    return bitmap.release();
}

// A file's bytes, read whole.
struct FileBytes {
    std::unique_ptr<uint8_t[]> data;
    size_t size = 0;
};

// The whole disk file in one read when it is of a sensible size; empty otherwise (a skin
// folder is a place an ordinary user may change, so the size is capped and a failed
// allocation is no exception).
FileBytes ReadSmallFile(const std::wstring& path) {
    UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size = {};
    if (!file || ::GetFileType(file.get()) != FILE_TYPE_DISK ||
        !::GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0 ||
        size.QuadPart > kMaxDecodedFile) {
        return {};
    }
    FileBytes bytes;
    bytes.size = static_cast<size_t>(size.QuadPart);
    bytes.data.reset(new (std::nothrow) uint8_t[bytes.size]);
    DWORD read = 0;
    if (!bytes.data ||
        !::ReadFile(file.get(), bytes.data.get(), static_cast<DWORD>(bytes.size), &read,
                    nullptr) ||
        read != bytes.size) {
        return {};
    }
    return bytes;
}

}  // namespace

Gdiplus::Image* MRender::LoadImageFromFile(const std::wstring& path) {
    const FileBytes bytes = ReadSmallFile(path);
    if (Gdiplus::Image* decoded = DecodePng(bytes.data.get(), bytes.size)) return decoded;
    // Not a PNG, or one the decoder refuses: GDI+ reads the file as it always did.
    return KeepIfLoaded(std::make_unique<Gdiplus::Image>(path.c_str()));
}

Gdiplus::Image* MRender::LoadImageFromFileEx(const std::wstring& path, int width, int height) {
    std::unique_ptr<Gdiplus::Image> loaded(LoadImageFromFile(path));
    if (!loaded) return nullptr;
    if (width == 0 && height == 0) {
        width = static_cast<int>(loaded->GetWidth());
        height = static_cast<int>(loaded->GetHeight());
    }
    return loaded->GetThumbnailImage(static_cast<UINT>(width), static_cast<UINT>(height),
                                     nullptr, nullptr);
}

Gdiplus::Image* MRender::LoadImageFromIDResource(UINT id, const std::wstring& type,
                                                 HINSTANCE module) {
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(id), type.c_str());
    if (found == nullptr) return nullptr;
    const DWORD size = ::SizeofResource(module, found);
    HGLOBAL resource = ::LoadResource(module, found);  // not owned: resources are not freed
    const void* bytes = resource != nullptr ? ::LockResource(resource) : nullptr;
    if (bytes == nullptr || size == 0) return nullptr;
    if (Gdiplus::Image* decoded = DecodePng(static_cast<const uint8_t*>(bytes), size)) {
        return decoded;
    }

    // GDI+ may read the stream again while the image lives, so the bytes go into a block of
    // their own. The stream frees the block when its last reference goes, and the image holds
    // a reference for as long as it needs one: the block lives exactly as long as the image.
    HGLOBAL block = ::GlobalAlloc(GMEM_FIXED, size);
    if (block == nullptr) return nullptr;
    std::memcpy(block, bytes, size);
    ComPtr<IStream> stream;
    if (FAILED(::CreateStreamOnHGlobal(block, TRUE, stream.put()))) {
        ::GlobalFree(block);
        return nullptr;
    }
    auto image = std::make_unique<Gdiplus::Image>(stream.get());
    // Bytes that do not decode still give an image object; it reads as 0 x 0.
    return image.release();
}

HICON MRender::LoadIconFromFile(const std::wstring& path) {
    // The call may rewrite the path buffer (with the file that supplied the icon).
    wchar_t buffer[MAX_PATH] = {};
    path.copy(buffer, MAX_PATH - 1);
    WORD index = 0;
    return ::ExtractAssociatedIconW(::GetModuleHandleW(nullptr), buffer, &index);
}

}  // namespace Vela
