// PngImage: a PNG file's pixels decoded by the library itself (internal, not exported).
//
// The skins are PNG files, and GDI+ decodes them through Windows Imaging Component, which
// costs a module that never unloads and keeps a second decoded copy of every image. This
// decoder reads the same files with zlib's inflate into straight-alpha B, G, R, A pixels, the
// memory layout of PixelFormat32bppARGB. Its bytes may come from any file: every length and
// offset is checked, and whatever it does not take (a damaged file, an unusual chunk) it
// refuses, so the caller hands those bytes to GDI+ as before.
//
//     PngImage png;
//     if (png.Parse(bytes, size) && png.DecodeTo(scan0, stride)) { ... }
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vela {

class PngImage {
public:
    // The largest side and the most pixels taken; larger images are refused.
    static constexpr uint32_t kMaxSide = 16384;
    static constexpr uint64_t kMaxPixelBytes = 256ull << 20;

    // True when the bytes begin with the PNG signature.
    static bool HasSignature(const uint8_t* data, size_t size);

    // Reads and checks the chunks. False when the bytes are not a PNG this decoder takes. The
    // bytes must stay alive until DecodeTo returns.
    bool Parse(const uint8_t* data, size_t size);

    int Width() const { return static_cast<int>(m_width); }
    int Height() const { return static_cast<int>(m_height); }
    // Pixels per metre from pHYs; false when the file has none.
    bool HasResolution() const { return m_hasResolution; }
    uint32_t PixelsPerMetreX() const { return m_perMetreX; }
    uint32_t PixelsPerMetreY() const { return m_perMetreY; }

    // Inflates and unfilters the image data into Height() rows of Width() pixels, four bytes
    // each (B, G, R, A, alpha not premultiplied), `stride` bytes apart. False when the data
    // does not decode (its size is not what the header implies, a row filter is unknown, a
    // palette index is out of range); the rows may then hold anything.
    bool DecodeTo(uint8_t* pixels, ptrdiff_t stride) const;

private:
    struct Span {
        const uint8_t* data;
        uint32_t size;
    };
    bool ReadHeader(const uint8_t* chunk, uint32_t length);
    bool ReadPalette(const uint8_t* chunk, uint32_t length);
    bool ReadTransparency(const uint8_t* chunk, uint32_t length);
    bool ReadResolution(const uint8_t* chunk, uint32_t length);
    bool Inflate(uint8_t* out, size_t size) const;
    int Channels() const;
    size_t RowBytes(uint32_t width) const;
    bool ConvertRow(const uint8_t* row, uint32_t count, uint8_t* out, size_t step) const;

    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint8_t m_depth = 0;
    uint8_t m_colourType = 0;
    bool m_interlaced = false;

    uint8_t m_palette[256][4] = {};  // B, G, R, A
    uint32_t m_paletteSize = 0;
    bool m_hasKey = false;
    uint16_t m_key[3] = {};  // the transparent grey or red, green, blue sample

    bool m_hasResolution = false;
    uint32_t m_perMetreX = 0;
    uint32_t m_perMetreY = 0;

    // The image data: the IDAT chunks' contents, in order (not owned: the caller's bytes).
    std::vector<Span> m_data;
};

}  // namespace Vela
