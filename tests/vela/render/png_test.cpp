// MRender's PNG loading: the library decodes PNG files itself, and what it gives is what
// GDI+ gives for the same bytes, pixel for pixel; what it refuses goes to GDI+, which decides.
#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "PngWriter.h"
#include "support/Files.h"
#include "support/Gdiplus.h"
#include "support/TestPaths.h"
#include "vela/MRender.h"
#include "vela/fixtures/Fixtures.h"

using PngWriter::Bytes;
using PngWriter::Plan;
using Vela::MRender;

namespace {

::testing::Environment* const gdiplus =
    ::testing::AddGlobalTestEnvironment(new TestSupport::GdiplusEnvironment);

// What an image shows through GDI+: its size, resolution, frames and 32bppARGB pixels, and
// whether the library decoded it (its own bitmaps are memory bitmaps, GDI+'s are PNG).
struct Look {
    bool loaded = false;
    bool ours = false;
    UINT width = 0, height = 0, frames = 0;
    float dpiX = 0, dpiY = 0;
    std::vector<uint32_t> argb;
};

// Returns a Look with loaded false for a null image or a bad status, so a failed load on either
// side compares equal only to another failed load; otherwise pixels come from locking the whole
// image as 32bppARGB and copying each row.
Look LookAt(Gdiplus::Image* image) {
    Look look;
    if (image == nullptr || image->GetLastStatus() != Gdiplus::Ok) return look;
    look.loaded = true;
    GUID format = {};
    image->GetRawFormat(&format);
    // Memory bitmaps mark images the library decoded itself; a PNG that GDI+ decoded reports the
    // PNG raw format instead.
    look.ours = format == Gdiplus::ImageFormatMemoryBMP;
    look.width = image->GetWidth();
    look.height = image->GetHeight();
    look.dpiX = image->GetHorizontalResolution();
    look.dpiY = image->GetVerticalResolution();
    GUID dimension = {};
    // Frames are counted only when the image has exactly one frame dimension; otherwise frames
    // stays 0 on that side.
    if (image->GetFrameDimensionsCount() == 1 && image->GetFrameDimensionsList(&dimension, 1) ==
                                                     Gdiplus::Ok) {
        look.frames = image->GetFrameCount(&dimension);
    }
    // LockBits belongs to Gdiplus::Bitmap, so the Image is read through that type.
    auto* bitmap = static_cast<Gdiplus::Bitmap*>(image);
    const Gdiplus::Rect all(0, 0, static_cast<INT>(look.width), static_cast<INT>(look.height));
    Gdiplus::BitmapData data = {};
    // A zero width skips locking and leaves argb empty.
    if (look.width == 0 || bitmap->LockBits(&all, Gdiplus::ImageLockModeRead,
                                            PixelFormat32bppARGB, &data) != Gdiplus::Ok) {
        return look;
    }
    for (UINT y = 0; y < look.height; ++y) {
        // Stride is multiplied as a signed ptrdiff_t, so rows are found by the locked data's own
        // step and not by width * 4.
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(data.Scan0) + ptrdiff_t(y) * data.Stride);
        look.argb.insert(look.argb.end(), row, row + look.width);
    }
    bitmap->UnlockBits(&data);
    return look;
}

// Names the first pixel that differs, with x and y taken from its index: at width 33, index 70
// gives (4, 2). If every shared index matches, the vectors must differ in length, so the counts
// are reported instead.
std::string FirstDifference(const Look& ours, const Look& theirs) {
    for (size_t i = 0; i < ours.argb.size() && i < theirs.argb.size(); ++i) {
        if (ours.argb[i] != theirs.argb[i]) {
            std::ostringstream text;
            text << "pixel (" << i % ours.width << ", " << i / ours.width << "): ours "
                 << std::hex << ours.argb[i] << ", GDI+ " << theirs.argb[i];
            return text.str();
        }
    }
    return "pixel counts " + std::to_string(ours.argb.size()) + " and " +
           std::to_string(theirs.argb.size());
}

// Loads the file through MRender and through GDI+ alone and compares what both show.
// `decodedByUs`: whether the library must have decoded it (false: it must have gone to GDI+;
// none: either). `lastUndefined`: GDI+ shows the last pixel with whatever lies past the palette.
void ExpectAsGdiplus(const std::wstring& path, std::optional<bool> decodedByUs,
                     const std::string& name, bool lastUndefined = false) {
    SCOPED_TRACE(name);
    std::unique_ptr<Gdiplus::Image> loaded(MRender::LoadImageFromFile(path));
    // The reference loads the same file through GDI+ alone, so both sides decode identical bytes.
    Gdiplus::Bitmap reference(path.c_str());
    const Look ours = LookAt(loaded.get());
    const Look theirs = LookAt(&reference);
    // With std::nullopt, either decoder is accepted and only the result is compared.
    if (decodedByUs) {
        EXPECT_EQ(*decodedByUs, ours.ours);
    }
    // These are ASSERTs because pixel comparison only makes sense once both sides have loaded at
    // the same size.
    ASSERT_EQ(theirs.loaded, ours.loaded);
    if (!theirs.loaded) return;
    ASSERT_EQ(theirs.width, ours.width);
    ASSERT_EQ(theirs.height, ours.height);
    EXPECT_EQ(theirs.dpiX, ours.dpiX);
    EXPECT_EQ(theirs.dpiY, ours.dpiY);
    EXPECT_EQ(theirs.frames, ours.frames);
    Look shown = ours;
    // The last pixel is copied from GDI+'s result, so that pixel can never count as a difference.
    if (lastUndefined && !shown.argb.empty()) shown.argb.back() = theirs.argb.back();
    EXPECT_TRUE(shown.argb == theirs.argb) << FirstDifference(shown, theirs);
}

// Gives each test its own scratch folder; every byte case goes through a file there, because
// MRender and GDI+ are both compared by path.
class PngLoading : public ::testing::Test {
protected:
    PngLoading() : m_scratch(L"vela-png") {}

    void ExpectBytesAsGdiplus(const Bytes& png, std::optional<bool> decodedByUs,
                              const std::string& name,
                              bool lastUndefined = false) {
        // Every case reuses this one file name, so each write replaces the bytes of the case
        // before it.
        const std::wstring path = m_scratch.path() + L"image.png";
        ASSERT_TRUE(TestSupport::WriteAll(path, std::string(png.begin(), png.end())));
        ExpectAsGdiplus(path, decodedByUs, name, lastUndefined);
    }

private:
    TestSupport::ScratchDir m_scratch;
};

// The sample the first pixel has, as tRNS writes it (two bytes per sample).
Bytes KeyOfFirstPixel(const Plan& plan) {
    Bytes key;
    // True colour keys have three samples; grey keys have one.
    const int channels = plan.colourType == 2 ? 3 : 1;
    for (int c = 0; c < channels; ++c) {
        const uint32_t v = PngWriter::Sample(plan, 0, 0, c);
        // Samples are written big-endian in two bytes: a sample of 0x00AB becomes 0x00, 0xAB.
        key.insert(key.end(), {uint8_t(v >> 8), uint8_t(v)});
    }
    return key;
}

Plan Image(uint32_t w, uint32_t h, uint8_t colourType, uint8_t depth, int filter = 0) {
    Plan plan;
    plan.width = w;
    plan.height = h;
    plan.colourType = colourType;
    plan.depth = depth;
    plan.filter = filter;
    // Palettes hold 200 entries at depth 8 and 2^depth entries below that, e.g. 16 at depth 4.
    if (colourType == 3) plan.paletteSize = depth == 8 ? 200 : (1u << depth);
    return plan;
}

Plan Interlaced(Plan plan) {
    plan.interlaced = true;
    return plan;
}

Plan Keyed(Plan plan) {
    // The key equals the first pixel, so at least that pixel comes out transparent.
    plan.transparency = KeyOfFirstPixel(plan);
    return plan;
}

Plan WithPaletteAlpha(Plan plan, uint32_t entries) {
    // The alpha values are i * 29 truncated to a byte, so entry 9 gets 261 & 0xFF = 5.
    for (uint32_t i = 0; i < entries; ++i) plan.transparency.push_back(uint8_t(i * 29));
    return plan;
}

Plan WithResolution(Plan plan, uint32_t perMetre) {
    plan.perMetre = perMetre;
    return plan;
}

Plan WithChunk(Plan plan, const std::string& type, const Bytes& body) {
    plan.extra.push_back({type, body});
    return plan;
}

// An iCCP body: a name, compression 0 and a deflated profile that is no real profile.
Bytes Profile() {
    // The profile is 200 identical bytes, so it deflates but is no valid profile.
    const Bytes junk(200, 0x42);
    Bytes packed(compressBound(static_cast<uLong>(junk.size())));
    uLongf size = static_cast<uLongf>(packed.size());
    compress2(packed.data(), &size, junk.data(), static_cast<uLong>(junk.size()), 9);
    const char name[] = "display";  // with its terminating zero
    // sizeof counts the terminating zero, so the body begins with the name and its zero.
    Bytes body(name, name + sizeof name);
    // This is the compression method byte, 0.
    body.push_back(0);
    // Only the size bytes that compress2 reported are copied, not the whole compressBound buffer.
    body.insert(body.end(), packed.begin(), packed.begin() + size);
    return body;
}

// Builds the trace label, so a failing plan can be recognised from its size, type, depth, filter
// and the extras it carries.
std::string Describe(const Plan& p) {
    std::ostringstream text;
    text << p.width << "x" << p.height << " type " << int(p.colourType) << " depth "
         << int(p.depth) << " filter " << p.filter << (p.interlaced ? " interlaced" : "")
         << (p.transparency.empty() ? "" : " tRNS") << (p.perMetre ? " pHYs" : "");
    for (const auto& chunk : p.extra) text << " " << chunk.first;
    return text.str();
}

}  // namespace

// Every plan here is valid PNG, so the library must decode each one itself and match GDI+ pixel
// for pixel.
TEST_F(PngLoading, EveryKindOfImageDecodesAsGdiplusShowsIt) {
    using PngWriter::kEachFilter;
    const Plan plans[] = {
        // Grey at every depth, odd widths, every filter.
        Image(1, 1, 0, 1), Image(3, 5, 0, 1, 1), Image(7, 3, 0, 2, 2), Image(33, 9, 0, 4, 3),
        Image(33, 9, 0, 8, 4), Image(7, 7, 0, 16, kEachFilter),
        // True colour, grey with alpha, RGBA, at 8 and 16 bits.
        Image(33, 17, 2, 8, kEachFilter), Image(7, 5, 2, 16, kEachFilter),
        Image(3, 9, 4, 8, kEachFilter), Image(33, 4, 4, 16, kEachFilter),
        Image(1, 7, 6, 8, 1), Image(33, 9, 6, 8, kEachFilter), Image(7, 3, 6, 16, 4),
        // Palettes at every depth, full and partial alpha.
        Image(33, 3, 3, 1), Image(7, 5, 3, 2, 3), Image(3, 3, 3, 4, kEachFilter),
        Image(33, 9, 3, 8, kEachFilter), WithPaletteAlpha(Image(33, 9, 3, 8, 2), 200),
        WithPaletteAlpha(Image(7, 7, 3, 4, 1), 5),
        // A transparent grey or colour.
        Keyed(Image(7, 5, 0, 1)), Keyed(Image(7, 5, 0, 4)), Keyed(Image(33, 5, 0, 8)),
        Keyed(Image(7, 5, 0, 16)), Keyed(Image(33, 5, 2, 8)), Keyed(Image(7, 5, 2, 16)),
        // Resolutions.
        WithResolution(Image(3, 3, 6, 8), 3780), WithResolution(Image(3, 3, 2, 8), 2835),
        WithResolution(Image(3, 3, 0, 8), 5906),
        // Adam7, including images smaller than its first passes.
        Interlaced(Image(1, 1, 6, 8)), Interlaced(Image(3, 2, 2, 8, 1)),
        Interlaced(Image(33, 17, 6, 8, kEachFilter)), Interlaced(Image(9, 9, 0, 2, 4)),
        Interlaced(Image(7, 11, 3, 4, kEachFilter)), Interlaced(Image(7, 11, 4, 16, 3)),
        // Ancillary chunks GDI+ does not apply.
        WithChunk(Image(7, 3, 6, 8), "tEXt", {'T', 'i', 't', 'l', 'e', 0, 'x'}),
        WithChunk(Image(7, 3, 6, 8), "sRGB", {0}),
        // Gamma 1/2.2, 1.0 and 0.2: GDI+ leaves the samples as they are.
        WithChunk(Image(7, 3, 2, 8), "gAMA", {0, 0, 0xB1, 0x8F}),
        WithChunk(Image(7, 3, 6, 16), "gAMA", {0, 0x01, 0x86, 0xA0}),
        WithChunk(Image(7, 3, 6, 8), "gAMA", {0, 0, 0x4E, 0x20}),
        WithChunk(Image(7, 3, 3, 8), "bKGD", {5}),
        WithChunk(Image(7, 3, 6, 8), "iCCP", Profile()),
    };
    for (const Plan& plan : plans) {
        ExpectBytesAsGdiplus(PngWriter::Encode(plan), true, Describe(plan));
    }
}

// Every skin file must be decoded by the library itself, as in the module test, which loads the
// same folder.
TEST_F(PngLoading, EverySkinDecodesAsGdiplusShowsIt) {
    const std::wstring folder = TestSupport::OutDir() + L"skins\\theme1\\";
    WIN32_FIND_DATAW found = {};
    HANDLE search = ::FindFirstFileW((folder + L"*.png").c_str(), &found);
    // An empty or missing skin folder fails here and does not pass silently.
    ASSERT_NE(INVALID_HANDLE_VALUE, search);
    do {
        const std::wstring name = found.cFileName;
        ExpectAsGdiplus(folder + name, true, std::string(name.begin(), name.end()));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// The strip is 100 x 20 and holds four frames, each 25 pixels wide. Each frame is sampled at row
// 10, column frame * 25 + 12: frame 2 is index 10 * 100 + 62 = 1062.
TEST_F(PngLoading, ResourcesAreDecodedByTheLibraryToo) {
    std::unique_ptr<Gdiplus::Image> strip(MRender::LoadImageFromIDResource(
        VelaFixtures::kStripPng, L"PNG", ::GetModuleHandleW(nullptr)));
    const Look look = LookAt(strip.get());
    ASSERT_TRUE(look.loaded);
    EXPECT_TRUE(look.ours);
    ASSERT_EQ(100u * 20u, look.argb.size());
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(VelaFixtures::kStripFrames[frame], look.argb[10 * 100 + frame * 25 + 12]);
    }
}

// Every damaged file must be refused by the library and passed on to GDI+, and the result must
// then equal GDI+'s own.
TEST_F(PngLoading, DamagedFilesGoToGdiplusWhichDecides) {
    const Plan good = WithPaletteAlpha(Image(33, 9, 3, 8, PngWriter::kEachFilter), 3);
    const Bytes png = PngWriter::Encode(good);

    // Cut at every chunk boundary and inside every chunk.
    for (size_t start : PngWriter::ChunkStarts(png)) {
        // Each chunk is cut at its start, after its 4-byte length, and 2 bytes into its body (past
        // length and type).
        for (size_t cut : {start, start + 4, start + 10}) {
            ExpectBytesAsGdiplus(Bytes(png.begin(), png.begin() + cut), false,
                                 "cut at " + std::to_string(cut));
        }
    }

    const std::vector<size_t> starts = PngWriter::ChunkStarts(png);
    // Index 3 of the six starts is the first IDAT; its first byte is the top byte of its length,
    // which the changed cases below set.
    const size_t firstData = starts[starts.size() - 3];  // IDAT, IDAT, IEND
    auto changed = [&](size_t at, uint8_t value) {
        Bytes copy = png;
        copy[at] = value;
        return copy;
    };
    // Builds a minimal PNG with the given header. Its single IDAT is a zlib stream that inflates
    // to nothing.
    auto header = [](uint32_t w, uint32_t h, uint8_t colourType = 6, uint8_t depth = 8) {
        Bytes body;
        PngWriter::Put32(body, w);
        PngWriter::Put32(body, h);
        // These are depth and colour type, then compression, filter and interlace method, all 0.
        body.insert(body.end(), {depth, colourType, 0, 0, 0});
        Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        for (const Bytes& chunk : {PngWriter::Chunk("IHDR", body),
                                   PngWriter::Chunk("IDAT", {0x78, 0x9C, 0x03, 0, 0, 0, 0, 1}),
                                   PngWriter::Chunk("IEND", {})}) {
            file.insert(file.end(), chunk.begin(), chunk.end());
        }
        return file;
    };
    Plan shortData = good, longData = good, badFilter = good, pastPalette = good;
    shortData.rawSizeChange = -1;
    longData.rawSizeChange = 7;
    // Filter 6 lies outside PNG's five filter types, 0 to 4.
    badFilter.filter = 5 + 1;
    pastPalette.indexPastPalette = true;
    // Depth 4 allows indices up to 15 but the palette has only 9 entries, so indices point past
    // it.
    Plan shortPalette = Image(7, 3, 3, 4);
    shortPalette.paletteSize = 9;
    shortPalette.indexPastPalette = true;

    // The file of the given chunks of png, in that order.
    auto chunks = [&](std::initializer_list<size_t> order) {
        // Copies the 8-byte signature, then the chunks in the order given. Indices may repeat or
        // be left out. A chunk ends where the next one starts, or at the end of the file.
        Bytes file(png.begin(), png.begin() + 8);
        for (size_t index : order) {
            const size_t end = index + 1 < starts.size() ? starts[index + 1] : png.size();
            file.insert(file.end(), png.begin() + starts[index], png.begin() + end);
        }
        return file;
    };
    // The case list below indexes chunks by position, so it relies on exactly this chunk order.
    ASSERT_EQ(6u, starts.size());  // IHDR PLTE tRNS IDAT IDAT IEND
    const struct {
        const char* name;
        Bytes bytes;
        bool lastUndefined;
    } cases[] = {
        {"no header", chunks({1, 2, 3, 4, 5}), false},
        {"a second header", chunks({0, 1, 2, 0, 3, 4, 5}), false},
        {"the palette after the data", chunks({0, 2, 3, 4, 1, 5}), false},
        {"transparency before the palette", chunks({0, 2, 1, 3, 4, 5}), false},
        {"no palette", chunks({0, 3, 4, 5}), false},
        {"data chunks apart", chunks({0, 1, 2, 3, 2, 4, 5}), false},
        {"length past the end", changed(firstData, 0x7F), false},
        {"length over 2^31", changed(firstData, 0xFF), false},
        {"unknown colour type", header(1, 1, 7), false},
        {"16-bit palette", header(1, 1, 3, 16), false},
        {"a chunk type that is not letters", changed(starts[1] + 4, '1'), false},
        {"huge width", header(20000, 1), false},
        {"huge height", header(1, 20000), false},
        {"too many pixels", header(16384, 16384), false},
        {"zero width", header(0, 5), false},
        {"zero height", header(5, 0), false},
        {"data inflating short", PngWriter::Encode(shortData), false},
        {"data inflating long", PngWriter::Encode(longData), false},
        {"unknown row filter", PngWriter::Encode(badFilter), false},
        {"palette index past the palette", PngWriter::Encode(pastPalette), true},
        {"palette index past a short palette", PngWriter::Encode(shortPalette), true},
        {"no image data", PngWriter::Encode(WithChunk(Image(1, 1, 6, 8), "IEND", {})), false},
        {"an unknown critical chunk", PngWriter::Encode(WithChunk(Image(3, 3, 6, 8), "ABCD", {1})), false},
    };
    for (const auto& c : cases) ExpectBytesAsGdiplus(c.bytes, false, c.name, c.lastUndefined);
}

// Every chunk's CRC is damaged in turn, yet the library must still decode the file itself. Then
// the pHYs unit is cleared.
TEST_F(PngLoading, WrongCrcsAndAspectOnlyResolutionsDecodeAsGdiplusShowsThem) {
    // GDI+ checks no CRC, and shows a pHYs of unit 0 (an aspect ratio) at 96 dpi.
    const Bytes png = PngWriter::Encode(WithResolution(Image(7, 5, 6, 8), 5906));
    const std::vector<size_t> starts = PngWriter::ChunkStarts(png);  // IHDR pHYs IDAT IDAT IEND
    for (size_t chunk = 0; chunk < starts.size(); ++chunk) {
        Bytes damaged = png;
        const size_t end = chunk + 1 < starts.size() ? starts[chunk + 1] : png.size();
        // The last byte of a chunk is the last byte of its CRC.
        damaged[end - 1] ^= 0x5A;
        ExpectBytesAsGdiplus(damaged, true, "CRC of chunk " + std::to_string(chunk));
    }
    Bytes aspect = png;
    // Past pHYs's start, 8 bytes skip its length and type and 8 more skip the two per-unit values,
    // which lands on the unit byte.
    aspect[starts[1] + 8 + 8] = 0;
    ExpectBytesAsGdiplus(aspect, true, "pHYs of unit 0");
}

TEST_F(PngLoading, OtherImagesStillGoToGdiplus) {
    // A 2 x 1 BMP of 24 bits: blue, then red.
    Bytes bmp = {'B', 'M'};
    auto put32 = [&bmp](uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp.push_back(uint8_t(v >> (8 * i)));
    };
    // The file size is 62: a 14-byte file header, a 40-byte info header, and one row of two 3-byte
    // pixels padded to 8 bytes.
    put32(14 + 40 + 8);
    put32(0);
    // Pixel data starts right after the two headers, at 54.
    put32(14 + 40);
    put32(40);
    put32(2);
    put32(1);
    // Written little-endian, this puts planes = 1 in the low 16 bits and 24 bits per pixel in the
    // high 16.
    put32(1 | (24 << 16));  // planes, bits per pixel
    // Compression, image size, both resolutions and both colour counts are all zero.
    for (int i = 0; i < 6; ++i) put32(0);
    // Pixels are stored as BGR: blue, then red, then two padding bytes that align the row to 4.
    bmp.insert(bmp.end(), {0xFF, 0, 0, 0, 0, 0xFF, 0, 0});
    ExpectBytesAsGdiplus(bmp, false, "a BMP");

    // A missing file gives null.
    EXPECT_EQ(nullptr, MRender::LoadImageFromFile(TestSupport::OutDir() + L"no-such-image.png"));
    std::unique_ptr<Gdiplus::Image> garbage(MRender::LoadImageFromIDResource(
        VelaFixtures::kNotAnImage, L"PNG", ::GetModuleHandleW(nullptr)));
    // Bytes that are no image still give an object, one with zero width.
    ASSERT_NE(nullptr, garbage);
    EXPECT_EQ(0u, garbage->GetWidth());
}

// Bits 0 and 7 of every byte after the signature are flipped one at a time. decodedByUs is
// std::nullopt because a flip may or may not make the library refuse the file.
TEST_F(PngLoading, AFlippedBitAnywhereShowsAsGdiplusShowsIt) {
    // Whether the library takes the damaged file or leaves it to GDI+, the result is GDI+'s.
    const Plan plans[] = {WithResolution(Image(5, 3, 6, 8, 4), 3780), WithPaletteAlpha(Image(5, 3, 3, 4, 1), 3),
                          Interlaced(Image(5, 5, 2, 16, 2))};
    for (const Plan& plan : plans) {
        const Bytes png = PngWriter::Encode(plan);
        for (size_t at = 8; at < png.size(); ++at) {
            for (uint8_t bit : {0x01, 0x80}) {
                Bytes copy = png;
                copy[at] ^= bit;
                ExpectBytesAsGdiplus(copy, std::nullopt,
                                     Describe(plan) + ", byte " + std::to_string(at) + " ^ " +
                                         std::to_string(bit));
            }
        }
    }
}
