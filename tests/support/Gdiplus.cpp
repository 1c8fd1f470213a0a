/*
 * Pairs GdiplusStartup with GdiplusShutdown through a started flag, and finds the PNG encoder
 * among the encoders GDI+ lists.
 */
#include "support/Gdiplus.h"

#include <objidl.h>
#include <gdiplus.h>

#include <string>
#include <vector>

namespace TestSupport {

GdiplusSession::GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    // Shutdown runs only when startup succeeded, so after a failed start the token is never used.
    m_started = Gdiplus::GdiplusStartup(&m_token, &input, nullptr) == Gdiplus::Ok;
}

GdiplusSession::~GdiplusSession() {
    if (m_started) Gdiplus::GdiplusShutdown(m_token);
}

bool PngEncoder(CLSID* clsid) {
    UINT count = 0, size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return false;
    // The codec array and the strings it points to share one block of size bytes, so the buffer is
    // sized in bytes, not by codec count.
    std::vector<BYTE> buffer(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i) {
        // The MIME type is compared exactly, case included.
        if (std::wstring(codecs[i].MimeType) == L"image/png") {
            *clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

}  // namespace TestSupport
