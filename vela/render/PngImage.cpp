/*
 * Decodes a PNG held in memory into 32-bit BGRA pixels with straight alpha. Parse walks the
 * chunks, checks the header and keeps the palette, transparency key and resolution. It records
 * each IDAT chunk as a pointer into the caller's bytes, so those bytes must outlive any later
 * DecodeTo. DecodeTo inflates all IDAT chunks with zlib into one buffer, sized from the header,
 * undoes each row's filter pass by pass and converts the rows into the caller's pixel rows at the
 * given stride. A failed Parse leaves m_width at zero, and DecodeTo then refuses.
 */
#include "render/PngImage.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>

namespace Vela {
namespace {

// The eight bytes every PNG file begins with.
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Packs a four-letter chunk name big-endian, so Tag("IHDR") equals Big32 of the type bytes and can
// serve as a switch case.
constexpr uint32_t Tag(const char (&name)[5]) {
    return (uint32_t(uint8_t(name[0])) << 24) | (uint32_t(uint8_t(name[1])) << 16) |
           (uint32_t(uint8_t(name[2])) << 8) | uint32_t(uint8_t(name[3]));
}

uint32_t Big32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint16_t Big16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// Chunk type bytes must be ASCII letters; anything else means the chunk boundaries are wrong.
bool IsLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A 16-bit sample keeps its high byte, as GDI+ shows such files.
uint8_t Narrow16(uint16_t v) { return static_cast<uint8_t>(v >> 8); }

// The seven Adam7 passes: first column and row, column and row steps. A plain image is one
// pass of every pixel.
struct Pass {
    // First column and row of the pass, then the column and row steps.
    uint32_t x0, y0, dx, dy;
};
constexpr Pass kPlain[] = {{0, 0, 1, 1}};
constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                           {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// Counts the positions start, start + step, … below side: side 10, start 4, step 8 gives (10 - 4 +
// 7) / 8 = 1; a side of 3 with start 4 gives 0, an empty pass.
uint32_t PassSide(uint32_t side, uint32_t start, uint32_t step) {
    return side > start ? (side - start + step - 1) / step : 0;
}

// Predicts from left (a), above (b) and upper-left (c), picking whichever lies closest to a + b -
// c, with ties going to a, then b: a = 10, b = 20, c = 15 gives p = 15 and returns c.
uint8_t Paeth(uint8_t a, uint8_t b, uint8_t c) {
    const int p = a + b - c;
    const int pa = p > a ? p - a : a - p;
    const int pb = p > b ? p - b : b - p;
    const int pc = p > c ? p - c : c - p;
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes one row's filter in place; `prior` is the pass's row above (zeros for its first).
bool Unfilter(uint8_t filter, uint8_t* row, const uint8_t* prior, size_t size, size_t bpp) {
    switch (filter) {
    case 0:
        return true;
    case 1:
        // Sub: the first bpp bytes have no left neighbour and stay as stored.
        for (size_t i = bpp; i < size; ++i) row[i] = uint8_t(row[i] + row[i - bpp]);
        return true;
    case 2:
        for (size_t i = 0; i < size; ++i) row[i] = uint8_t(row[i] + prior[i]);
        return true;
    case 3:
        for (size_t i = 0; i < size; ++i) {
            const unsigned left = i >= bpp ? row[i - bpp] : 0;
            // Average adds in unsigned before halving, so left 200 and above 100 give 150 rather
            // than wrapping at 8 bits.
            row[i] = uint8_t(row[i] + ((left + prior[i]) >> 1));
        }
        return true;
    case 4:
        for (size_t i = 0; i < size; ++i) {
            const uint8_t left = i >= bpp ? row[i - bpp] : 0;
            const uint8_t corner = i >= bpp ? prior[i - bpp] : 0;
            row[i] = uint8_t(row[i] + Paeth(left, prior[i], corner));
        }
        return true;
    // Filter types above 4 do not exist; the row, and the whole decode, is refused.
    default:
        return false;
    }
}

// inflateEnd for every path out of Inflate.
struct InflateScope {
    z_stream* stream;
    // Ends the stream even when Inflate returns early.
    ~InflateScope() { inflateEnd(stream); }
};

}  // namespace

bool PngImage::HasSignature(const uint8_t* data, size_t size) {
    return data != nullptr && size >= sizeof kSignature &&
           std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

// Chunks are accepted in PNG order: IHDR first; PLTE, tRNS and pHYs before the image data; IDAT in
// one unbroken run; then IEND. Bytes after IEND are ignored.
bool PngImage::Parse(const uint8_t* data, size_t size) {
    *this = PngImage();
    if (!HasSignature(data, size)) return false;
    size_t at = sizeof kSignature;
    bool dataSeen = false, dataEnded = false, paletteSeen = false, keySeen = false,
         resolutionSeen = false;
    for (;;) {
        // Length, type, contents, CRC: every chunk must fit in what is left.
        if (size - at < 12) return false;
        const uint32_t length = Big32(data + at);
        // The 12 bytes of length, type and CRC were checked to remain, so size - at - 12 cannot
        // wrap; a length of 100 with 50 bytes left fails.
        if (length > 0x7FFFFFFFu || length > size - at - 12) return false;
        const uint8_t* type = data + at + 4;
        const uint8_t* body = type + 4;
        if (!std::all_of(type, type + 4, IsLetter)) return false;
        // The CRC is not checked: GDI+ shows a file whose CRCs are wrong as if they were right.
        at += 12 + size_t(length);
        const uint32_t tag = Big32(type);

        // m_width stays zero until ReadHeader succeeds, since it rejects a zero width, so this
        // branch makes IHDR the first chunk.
        if (m_width == 0) {
            if (tag != Tag("IHDR") || !ReadHeader(body, length)) return false;
            continue;
        }
        if (tag == Tag("IDAT")) {
            if (dataEnded) return false;  // image data comes in consecutive chunks
            dataSeen = true;
            // Empty IDAT chunks still count as data but add nothing to inflate.
            if (length > 0) m_data.push_back({body, length});
            continue;
        }
        // Any other chunk after the first IDAT closes the run, so a later IDAT fails above.
        dataEnded = dataSeen;
        switch (tag) {
        case Tag("IEND"):
            // Success needs image data, an empty IEND and, for palette images, a PLTE.
            return dataSeen && length == 0 && (m_colourType != 3 || paletteSeen);
        case Tag("PLTE"):
            // Only one palette, before any data and before tRNS, since tRNS alpha is stored into
            // palette entries.
            if (dataSeen || paletteSeen || keySeen || !ReadPalette(body, length)) return false;
            paletteSeen = true;
            break;
        case Tag("tRNS"):
            if (dataSeen || keySeen || !ReadTransparency(body, length)) return false;
            keySeen = true;
            break;
        case Tag("pHYs"):
            if (dataSeen || resolutionSeen || !ReadResolution(body, length)) return false;
            resolutionSeen = true;
            break;
        default:
            // Another critical chunk (a capital first letter), or a second header, is one
            // this decoder does not know; ancillary ones change nothing GDI+ shows.
            if ((type[0] & 0x20) == 0) return false;
            break;
        }
    }
}

bool PngImage::ReadHeader(const uint8_t* chunk, uint32_t length) {
    if (length != 13) return false;
    const uint32_t width = Big32(chunk);
    const uint32_t height = Big32(chunk + 4);
    const uint8_t depth = chunk[8];
    const uint8_t colourType = chunk[9];
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;
    // Worked in 64 bits so that the product of two large sides cannot wrap before the comparison.
    if (uint64_t(width) * height * 4 > kMaxPixelBytes) return false;
    bool depthAllowed = false;
    switch (colourType) {
    case 0:
        depthAllowed = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        break;
    case 3:
        depthAllowed = depth == 1 || depth == 2 || depth == 4 || depth == 8;
        break;
    case 2:
    case 4:
    case 6:
        depthAllowed = depth == 8 || depth == 16;
        break;
    default:
        break;
    }
    // Compression and filter method 0 are the only ones; interlace 0 or Adam7.
    if (!depthAllowed || chunk[10] != 0 || chunk[11] != 0 || chunk[12] > 1) return false;
    m_width = width;
    m_height = height;
    m_depth = depth;
    m_colourType = colourType;
    m_interlaced = chunk[12] == 1;
    return true;
}

bool PngImage::ReadPalette(const uint8_t* chunk, uint32_t length) {
    if (m_colourType == 0 || m_colourType == 4) return false;  // no palette with grey
    if (length == 0 || length % 3 != 0 || length / 3 > 256) return false;
    const uint32_t entries = length / 3;
    if (m_colourType != 3) return true;  // a suggestion for true-colour images, not used
    // A depth of 1 allows 2 entries, a depth of 4 allows 16.
    if (entries > (1u << m_depth)) return false;
    for (uint32_t i = 0; i < entries; ++i) {
        // Entries are stored blue, green, red, alpha, the order ConvertRow writes pixels in.
        m_palette[i][0] = chunk[3 * i + 2];
        m_palette[i][1] = chunk[3 * i + 1];
        m_palette[i][2] = chunk[3 * i];
        // Opaque until a tRNS chunk lowers it.
        m_palette[i][3] = 0xFF;
    }
    m_paletteSize = entries;
    return true;
}

bool PngImage::ReadTransparency(const uint8_t* chunk, uint32_t length) {
    // The key must be a sample value the image can hold: 256 values at depth 8, 4 at depth 2.
    const uint32_t limit = m_depth == 16 ? 0x10000u : (1u << m_depth);
    switch (m_colourType) {
    case 0:
        if (length != 2 || Big16(chunk) >= limit) return false;
        m_key[0] = Big16(chunk);
        break;
    case 2:
        if (length != 6) return false;
        for (int i = 0; i < 3; ++i) {
            m_key[i] = Big16(chunk + 2 * i);
            if (m_key[i] >= limit) return false;
        }
        break;
    case 3:
        // Alpha for the first palette entries; it must follow the palette.
        if (length == 0 || length > m_paletteSize) return false;
        for (uint32_t i = 0; i < length; ++i) m_palette[i][3] = chunk[i];
        return true;
    default:
        return false;  // images with an alpha channel carry no tRNS
    }
    m_hasKey = true;
    return true;
}

bool PngImage::ReadResolution(const uint8_t* chunk, uint32_t length) {
    // Unit 1 is the metre; unit 0, an aspect ratio alone, gives no resolution (GDI+ shows
    // such a file at 96 dpi, as one without pHYs). Other units are left to GDI+.
    if (length != 9 || chunk[8] > 1) return false;
    // Unit 0 is accepted, but m_hasResolution stays false.
    if (chunk[8] == 0) return true;
    m_perMetreX = Big32(chunk);
    m_perMetreY = Big32(chunk + 4);
    // Zero dots per metre would give a zero resolution, so such a chunk fails the parse.
    if (m_perMetreX == 0 || m_perMetreY == 0) return false;
    m_hasResolution = true;
    return true;
}

int PngImage::Channels() const {
    switch (m_colourType) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

size_t PngImage::RowBytes(uint32_t width) const {
    // Rounds bits up to whole bytes: width 5, one channel at depth 2 is 10 bits, so 2 bytes.
    return (size_t(width) * Channels() * m_depth + 7) / 8;
}

bool PngImage::Inflate(uint8_t* out, size_t size) const {
    z_stream stream = {};
    if (inflateInit(&stream) != Z_OK) return false;
    InflateScope scope{&stream};
    stream.next_out = out;
    // The output holds exactly the size the header implies; a stream that wants to write more
    // stops with an error, not Z_OK.
    stream.avail_out = static_cast<uInt>(size);
    bool ended = false;
    for (const Span& span : m_data) {
        // Anything after the end of the stream is more data than the header implies.
        if (ended) return false;
        stream.next_in = const_cast<Bytef*>(span.data);
        stream.avail_in = span.size;
        while (stream.avail_in > 0) {
            const int result = inflate(&stream, Z_NO_FLUSH);
            if (result == Z_STREAM_END) {
                ended = true;
                // Bytes left in the same chunk after the stream's end are refused as well.
                if (stream.avail_in > 0) return false;
                break;
            }
            if (result != Z_OK) return false;  // damaged, or longer than the image
        }
    }
    // A stream that ends early leaves total_out short and fails here.
    return ended && stream.total_out == size;
}

bool PngImage::ConvertRow(const uint8_t* row, uint32_t count, uint8_t* out,
                          size_t step) const {
    const unsigned depth = m_depth;
    const unsigned channels = static_cast<unsigned>(Channels());
    // The sample at index `i` of the row, at its own depth.
    auto sample = [&](size_t i) -> unsigned {
        if (depth == 16) return Big16(row + 2 * i);
        if (depth == 8) return row[i];
        const size_t bit = i * depth;
        // Samples pack from the high bits: depth 2, i = 5 is bit 10, so byte 1, shifted right by 8
        // - 2 - 2 = 4.
        return (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
    };
    auto byte = [&](unsigned v) -> uint8_t {
        if (depth == 16) return Narrow16(static_cast<uint16_t>(v));
        // Scales to 0–255: depth 1 multiplies by 255, depth 2 by 85, depth 4 by 17, depth 8 by 1,
        // so sample 3 at depth 2 becomes 255.
        return static_cast<uint8_t>(v * (255u / ((1u << depth) - 1)));
    };
    for (uint32_t x = 0; x < count; ++x, out += step) {
        const size_t first = size_t(x) * channels;
        switch (m_colourType) {
        case 0: {
            const unsigned grey = sample(first);
            out[0] = out[1] = out[2] = byte(grey);
            // The key is compared with the raw sample, before scaling.
            out[3] = m_hasKey && grey == m_key[0] ? 0 : 0xFF;
            break;
        }
        case 2: {
            const unsigned r = sample(first), g = sample(first + 1), b = sample(first + 2);
            out[0] = byte(b);
            out[1] = byte(g);
            out[2] = byte(r);
            out[3] = m_hasKey && r == m_key[0] && g == m_key[1] && b == m_key[2] ? 0 : 0xFF;
            break;
        }
        case 3: {
            const unsigned index = sample(first);
            // An index past the palette's entries fails the decode, rather than reading unset
            // entries.
            if (index >= m_paletteSize) return false;
            std::memcpy(out, m_palette[index], 4);
            break;
        }
        case 4:
            out[0] = out[1] = out[2] = byte(sample(first));
            out[3] = byte(sample(first + 1));
            break;
        default:
            // Colour type 6: red, green, blue, alpha, written out as blue, green, red, alpha.
            out[0] = byte(sample(first + 2));
            out[1] = byte(sample(first + 1));
            out[2] = byte(sample(first));
            out[3] = byte(sample(first + 3));
            break;
        }
    }
    return true;
}

bool PngImage::DecodeTo(uint8_t* pixels, ptrdiff_t stride) const {
    if (m_width == 0 || pixels == nullptr) return false;
    const Pass* passes = m_interlaced ? kAdam7 : kPlain;
    const size_t passCount = m_interlaced ? std::size(kAdam7) : std::size(kPlain);

    // The inflated size the header implies: each pass's rows, each with its filter byte.
    uint64_t total = 0;
    for (size_t p = 0; p < passCount; ++p) {
        const uint32_t w = PassSide(m_width, passes[p].x0, passes[p].dx);
        const uint32_t h = PassSide(m_height, passes[p].y0, passes[p].dy);
        // Passes with no columns or no rows have no rows in the stream at all, not even filter
        // bytes.
        if (w > 0 && h > 0) total += uint64_t(h) * (1 + RowBytes(w));
    }
    if (total > SIZE_MAX / 2) return false;
    std::unique_ptr<uint8_t[]> raw(new (std::nothrow) uint8_t[size_t(total)]);
    // Zero-filled, it serves as the row above each pass's first row; full width covers the widest
    // pass.
    std::unique_ptr<uint8_t[]> zeros(new (std::nothrow) uint8_t[RowBytes(m_width)]());
    if (!raw || !zeros || !Inflate(raw.get(), size_t(total))) return false;

    // Bytes per whole pixel for the filters, at least 1: RGBA at depth 16 gives 8, grey at depth 2
    // gives 1.
    const size_t bpp = std::max<size_t>(1, size_t(Channels()) * m_depth / 8);
    uint8_t* row = raw.get();
    for (size_t p = 0; p < passCount; ++p) {
        const Pass& pass = passes[p];
        const uint32_t w = PassSide(m_width, pass.x0, pass.dx);
        const uint32_t h = PassSide(m_height, pass.y0, pass.dy);
        if (w == 0 || h == 0) continue;
        const size_t rowBytes = RowBytes(w);
        const uint8_t* prior = zeros.get();
        for (uint32_t y = 0; y < h; ++y, row += 1 + rowBytes) {
            if (!Unfilter(row[0], row + 1, prior, rowBytes, bpp)) return false;
            // Pass rows land on their image rows: pass 3 ({0, 4, 4, 8}) puts its row y = 1 on
            // image row 4 + 8 = 12, column 0.
            uint8_t* out = pixels + ptrdiff_t(pass.y0 + y * pass.dy) * stride + pass.x0 * 4;
            // Consecutive pixels of a pass are pass.dx image columns apart, 4 bytes each.
            if (!ConvertRow(row + 1, w, out, pass.dx * 4)) return false;
            prior = row + 1;
        }
    }
    return true;
}

}  // namespace Vela
