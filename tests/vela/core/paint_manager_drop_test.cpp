// The window's side of a drop: dropped data becomes a bitmap that is offered to the controls
// with STM_SETIMAGE, checked against the block it came in, and nothing of it is left behind.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "vela/Manager.h"
#include "vela/core/PaintKit.h"

namespace {

using PaintTest::HostWindow;
using Vela::CPoint;
using Vela::CRect;
using VelaTest::Box;

const DWORD kRed = 0x00FF0000, kBlue = 0x000000FF;  // as 32-bit DIB pixels and RGB

// A control that is offered every image and, while take is set, takes it (and deletes it
// when it goes).
class ImageTaker : public Box {
public:
    using Box::Box;
    ~ImageTaker() override {
        for (HBITMAP bitmap : taken) ::DeleteObject(bitmap);
    }
    long OnWindowMessage(unsigned message, unsigned, long lParam) override {
        if (message != STM_SETIMAGE) return 0;
        const auto bitmap = reinterpret_cast<HBITMAP>(static_cast<LONG_PTR>(lParam));
        offered.push_back(bitmap);
        if (!take) return 0;
        taken.push_back(bitmap);
        return 1;
    }
    bool take = true;
    std::vector<HBITMAP> offered;
    std::vector<HBITMAP> taken;  // owned
};

// A host window that, unless forward is set, takes the image itself and answers with the
// one it had before.
class ImageWindow : public HostWindow {
public:
    ImageWindow() : HostWindow(CRect(200, 200, 300, 300)) {}
    ~ImageWindow() override {
        if (image != nullptr) ::DeleteObject(image);
    }
    long OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
        if (message != STM_SETIMAGE || forward) {
            return HostWindow::OnWindowMessage(message, wparam, lparam);
        }
        HBITMAP previous = image;
        image = reinterpret_cast<HBITMAP>(lparam);
        return static_cast<long>(reinterpret_cast<LONG_PTR>(previous));
    }
    HBITMAP image = nullptr;  // owned
    bool forward = false;
};

BITMAPINFOHEADER Header(LONG width, LONG height, WORD depth, DWORD compression = BI_RGB,
                        DWORD colors = 0) {
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(header);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = depth;
    header.biCompression = compression;
    header.biClrUsed = colors;
    return header;
}

// The bytes of a structure followed by 32-bit words.
template <class Head>
std::vector<BYTE> Bytes(const Head& head, std::vector<DWORD> words, size_t headSize = 0) {
    if (headSize == 0) headSize = sizeof(head);
    std::vector<BYTE> bytes(headSize + words.size() * sizeof(DWORD));
    std::memcpy(bytes.data(), &head, headSize);
    if (!words.empty()) {
        std::memcpy(bytes.data() + headSize, words.data(), words.size() * sizeof(DWORD));
    }
    return bytes;
}

// A global memory block of exactly these bytes, as a drop source hands it out.
HGLOBAL Block(const std::vector<BYTE>& bytes) {
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(::GlobalLock(block), bytes.data(), bytes.size());
    ::GlobalUnlock(block);
    return block;
}

// The RGB of each pixel of a bitmap, row by row from the top.
std::vector<DWORD> Pixels(HBITMAP bitmap, int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader = Header(width, -height, 32);
    std::vector<DWORD> pixels(static_cast<size_t>(width * height));
    HDC screen = ::GetDC(nullptr);
    const int rows = ::GetDIBits(screen, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    if (rows != height) return {};
    for (DWORD& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
}

// Drops a block of the given format straight into the manager's handler.
bool DropBlock(Vela::PaintManager& manager, CLIPFORMAT format, const std::vector<BYTE>& bytes) {
    FORMATETC etc = {format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium = {};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = Block(bytes);
    DWORD effect = DROPEFFECT_COPY;
    const bool release = manager.OnDrop(&etc, medium, &effect);
    ::ReleaseStgMedium(&medium);
    return release;
}

// Stands for whatever keeps a medium alive: ReleaseStgMedium releases it instead of freeing
// the medium's handle.
class MediumOwner : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        *object = IsEqualIID(iid, IID_IUnknown) ? this : nullptr;
        return *object != nullptr ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
    ULONG STDMETHODCALLTYPE Release() override {
        ++releases;
        return static_cast<ULONG>(--references);
    }
    int references = 1;
    int releases = 0;
};

// A drop source's data: one bitmap, handed out with its owner.
class BitmapData : public IDataObject {
public:
    BitmapData(HBITMAP bitmap, MediumOwner* owner) : m_bitmap(bitmap), m_owner(owner) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        const bool mine = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject);
        *object = mine ? this : nullptr;
        return mine ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }   // lives on the test's stack
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
        *medium = {};
        medium->tymed = TYMED_GDI;
        medium->hBitmap = m_bitmap;
        medium->pUnkForRelease = m_owner;
        m_owner->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        return format != nullptr && format->cfFormat == CF_BITMAP && (format->tymed & TYMED_GDI)
                   ? S_OK
                   : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }

private:
    HBITMAP m_bitmap;       // not owned
    MediumOwner* m_owner;  // not owned
};

class PaintManagerDrop : public ::testing::Test {
protected:
    // The window registers as a drop target when it is initialised: OLE must be up by then.
    static void SetUpTestSuite() {
        Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
        ::OleInitialize(nullptr);
    }
    static void TearDownTestSuite() { ::OleUninitialize(); }
};

TEST_F(PaintManagerDrop, DibsBecomeBitmapsWithTheirColoursWhereverTheirMasksLie) {
    BITMAPV5HEADER v5 = {};
    v5.bV5Size = sizeof(v5);
    v5.bV5Width = 2;
    v5.bV5Height = 1;
    v5.bV5Planes = 1;
    v5.bV5BitCount = 32;
    v5.bV5Compression = BI_BITFIELDS;
    v5.bV5RedMask = 0x00FF0000;
    v5.bV5GreenMask = 0x0000FF00;
    v5.bV5BlueMask = 0x000000FF;
    const struct {
        const char* what;
        std::vector<BYTE> dib;
    } cases[] = {
        {"32 bits", Bytes(Header(2, 1, 32), {kRed, kBlue})},
        {"32 bits, masks after the header",
         Bytes(Header(2, 1, 32, BI_BITFIELDS), {0x00FF0000, 0x0000FF00, 0x000000FF, kRed, kBlue})},
        // The masks are part of the larger header: the pixels follow it at once.
        {"32 bits, masks inside a V5 header", Bytes(v5, {kRed, kBlue})},
        {"8 bits, two colours", Bytes(Header(2, 1, 8, BI_RGB, 2), {kRed, kBlue, 0x00000100})},
    };
    HostWindow window(CRect(200, 200, 300, 300));
    auto* taker = window.Add(new ImageTaker(&window, 1, CRect(0, 0, 10, 10)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = taker->taken.size();
        EXPECT_TRUE(DropBlock(window.manager, CF_DIB, c.dib));
        ASSERT_EQ(taker->taken.size(), before + 1);
        EXPECT_EQ(Pixels(taker->taken.back(), 2, 1), (std::vector<DWORD>{kRed, kBlue}));
    }
}

TEST_F(PaintManagerDrop, DataThatDoesNotFitItsBlockIsRefused) {
    DROPFILES beyond = {};
    beyond.pFiles = 4096;
    beyond.fWide = TRUE;
    DROPFILES open = {};
    open.pFiles = sizeof(open);
    open.fWide = TRUE;
    BITMAPINFOHEADER bigHeader = Header(2, 1, 32);
    bigHeader.biSize = 4096;
    const struct {
        const char* what;
        CLIPFORMAT format;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"shorter than a header", CF_DIB, Bytes(Header(2, 1, 32), {}, 20)},
        {"header size beyond the block", CF_DIB, Bytes(bigHeader, {kRed, kBlue})},
        // 8 bits without a colour count: a table of 256 colours.
        {"colour table beyond the block", CF_DIB, Bytes(Header(2, 1, 8), {0x00000100})},
        {"pixels beyond the block", CF_DIB, Bytes(Header(100, 100, 32), {kRed, kBlue})},
        {"masks beyond the block", CF_DIB,
         Bytes(Header(1, 1, 32, BI_BITFIELDS), {0x00FF0000, 0x0000FF00})},
        {"colour count beyond any block", CF_DIB,
         Bytes(Header(1, 1, 32, BI_RGB, 0x40000000), {kRed})},
        {"file list beyond the block", CF_HDROP, Bytes(beyond, {})},
        {"file list without its end", CF_HDROP, Bytes(open, {0x00620061})},  // "ab"
    };
    HostWindow window(CRect(200, 200, 300, 300));
    auto* taker = window.Add(new ImageTaker(&window, 1, CRect(0, 0, 10, 10)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(DropBlock(window.manager, c.format, c.bytes));
        EXPECT_TRUE(taker->offered.empty());
        taker->offered.clear();
    }
}

TEST_F(PaintManagerDrop, AnImageIsKeptOnlyByWhoeverTookIt) {
    const std::vector<BYTE> dib = Bytes(Header(2, 1, 32), {kRed, kBlue});
    ImageWindow window;
    window.forward = true;
    auto* taker = window.Add(new ImageTaker(&window, 1, CRect(0, 0, 10, 10)));
    for (bool take : {true, false}) {
        SCOPED_TRACE(take ? "a control takes it" : "no control takes it");
        taker->take = take;
        taker->offered.clear();
        EXPECT_TRUE(DropBlock(window.manager, CF_DIB, dib));
        ASSERT_EQ(taker->offered.size(), 1u);
        EXPECT_EQ(::GetObjectType(taker->offered[0]), take ? DWORD{OBJ_BITMAP} : 0u);
    }

    // A window that takes the image itself hands back the one it had: that one goes.
    window.forward = false;
    HBITMAP previous = ::CreateBitmap(1, 1, 1, 32, nullptr);
    window.image = previous;
    EXPECT_TRUE(DropBlock(window.manager, CF_DIB, dib));
    EXPECT_EQ(::GetObjectType(previous), 0u);
    ASSERT_NE(window.image, previous);
    EXPECT_EQ(Pixels(window.image, 2, 1), (std::vector<DWORD>{kRed, kBlue}));
}

TEST_F(PaintManagerDrop, ADroppedBitmapArrivesAsACopyAndItsMediumIsReleased) {
    HostWindow window(CRect(200, 200, 300, 300));
    auto* taker = window.Add(new ImageTaker(&window, 1, CRect(0, 0, 10, 10)));
    const DWORD pixels[] = {kRed, kBlue};
    BITMAPINFO info = {};
    info.bmiHeader = Header(2, 1, 32);
    HDC screen = ::GetDC(nullptr);
    HBITMAP source = ::CreateDIBitmap(screen, &info.bmiHeader, CBM_INIT, pixels, &info,
                                      DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    ASSERT_NE(source, nullptr);
    MediumOwner owner;
    BitmapData data(source, &owner);

    // Through the window's drop target, as OLE's drag loop calls it.
    IDropTarget* target = &window.manager;
    DWORD effect = DROPEFFECT_COPY;
    ASSERT_EQ(target->DragEnter(&data, 0, POINTL{210, 210}, &effect), S_OK);
    ASSERT_EQ(effect, DWORD{DROPEFFECT_COPY});  // the bitmap format matched
    EXPECT_EQ(target->Drop(&data, 0, POINTL{210, 210}, &effect), S_OK);

    EXPECT_EQ(owner.releases, 1);  // the medium went back to its owner
    EXPECT_EQ(owner.references, 1);
    EXPECT_EQ(::GetObjectType(source), DWORD{OBJ_BITMAP});  // still the source's
    ASSERT_EQ(taker->taken.size(), 1u);
    EXPECT_NE(taker->taken[0], source);
    EXPECT_EQ(Pixels(taker->taken[0], 2, 1), (std::vector<DWORD>{kRed, kBlue}));
    ::DeleteObject(source);
}

}  // namespace
