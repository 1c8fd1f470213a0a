// PngWriter: small PNG files made in the test, every colour type, depth, row filter and
// interlace, with zlib; and the chunk surgery that damages them.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace PngWriter {

using Bytes = std::vector<uint8_t>;

struct Plan {
    uint32_t width = 1, height = 1;
    uint8_t depth = 8, colourType = 6;
    bool interlaced = false;
    int filter = 0;                // 0-4; kEachFilter cycles them row by row; others are bad
    uint32_t paletteSize = 0;      // PLTE entries for colour type 3
    Bytes transparency;            // tRNS contents; none when empty
    uint32_t perMetre = 0;         // pHYs on both axes (unit metre); none when 0
    std::vector<std::pair<std::string, Bytes>> extra;  // chunks before the image data
    int rawSizeChange = 0;         // bytes added (or dropped) after the last row
    bool indexPastPalette = false; // the last pixel uses the first index past the palette
};
constexpr int kEachFilter = 5;

inline void Put32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

inline Bytes Chunk(const std::string& type, const Bytes& body) {
    Bytes out;
    Put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, crc32(0, out.data() + 4, static_cast<uInt>(body.size() + 4)));
    return out;
}

inline int Channels(uint8_t colourType) {
    return colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
}

// The sample (x, y, channel) at its own depth: a busy pattern that uses every bit.
inline uint32_t Sample(const Plan& plan, uint32_t x, uint32_t y, int c) {
    const uint32_t mix = (x * 2654435761u) ^ (y * 40503u) ^ (uint32_t(c) * 2246822519u);
    const uint32_t value = mix ^ (mix >> 13) ^ (mix >> 7);
    if (plan.colourType == 3) {
        const bool last = x == plan.width - 1 && y == plan.height - 1;
        if (plan.indexPastPalette && last) return plan.paletteSize;
        return value % plan.paletteSize;
    }
    return plan.depth == 16 ? value & 0xFFFF : value & ((1u << plan.depth) - 1);
}

inline uint8_t Predict(int filter, int left, int above, int corner) {
    switch (filter) {
    case 1: return uint8_t(left);
    case 2: return uint8_t(above);
    case 3: return uint8_t((left + above) / 2);
    case 4: {
        const int p = left + above - corner;
        const int pa = std::abs(p - left), pb = std::abs(p - above), pc = std::abs(p - corner);
        return uint8_t(pa <= pb && pa <= pc ? left : pb <= pc ? above : corner);
    }
    default: return 0;
    }
}

// One pass's rows (all pixels when not interlaced), filtered, each after its filter byte.
inline void PassRows(const Plan& plan, uint32_t x0, uint32_t y0, uint32_t dx, uint32_t dy,
                     int& rowIndex, Bytes& out) {
    const uint32_t w = plan.width > x0 ? (plan.width - x0 + dx - 1) / dx : 0;
    const uint32_t h = plan.height > y0 ? (plan.height - y0 + dy - 1) / dy : 0;
    if (w == 0 || h == 0) return;
    const int channels = Channels(plan.colourType);
    const size_t bpp = std::max<size_t>(1, size_t(channels) * plan.depth / 8);
    Bytes prior((size_t(w) * channels * plan.depth + 7) / 8, 0);
    for (uint32_t j = 0; j < h; ++j) {
        Bytes row(prior.size(), 0);
        size_t bit = 0;
        for (uint32_t i = 0; i < w; ++i) {
            for (int c = 0; c < channels; ++c) {
                const uint32_t v = Sample(plan, x0 + i * dx, y0 + j * dy, c);
                if (plan.depth == 16) {
                    row[bit / 8] = uint8_t(v >> 8);
                    row[bit / 8 + 1] = uint8_t(v);
                } else if (plan.depth == 8) {
                    row[bit / 8] = uint8_t(v);
                } else {
                    row[bit / 8] |= uint8_t(v << (8 - plan.depth - bit % 8));
                }
                bit += plan.depth;
            }
        }
        const int filter = plan.filter == kEachFilter ? rowIndex % 5 : plan.filter;
        ++rowIndex;
        out.push_back(uint8_t(filter));
        for (size_t k = 0; k < row.size(); ++k) {
            const int left = k >= bpp ? row[k - bpp] : 0;
            const int corner = k >= bpp ? prior[k - bpp] : 0;
            out.push_back(uint8_t(row[k] - Predict(filter, left, prior[k], corner)));
        }
        prior = row;
    }
}

inline Bytes Encode(const Plan& plan) {
    Bytes raw;
    int rowIndex = 0;
    if (plan.interlaced) {
        static const uint32_t passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8},
                                              {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2},
                                              {0, 1, 1, 2}};
        for (const auto& p : passes) PassRows(plan, p[0], p[1], p[2], p[3], rowIndex, raw);
    } else {
        PassRows(plan, 0, 0, 1, 1, rowIndex, raw);
    }
    if (plan.rawSizeChange < 0) raw.resize(raw.size() - size_t(-plan.rawSizeChange));
    if (plan.rawSizeChange > 0) raw.insert(raw.end(), size_t(plan.rawSizeChange), 0);

    Bytes packed(compressBound(static_cast<uLong>(raw.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9);
    packed.resize(packedSize);

    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto append = [&png](const Bytes& chunk) { png.insert(png.end(), chunk.begin(), chunk.end()); };
    Bytes header;
    Put32(header, plan.width);
    Put32(header, plan.height);
    header.insert(header.end(), {plan.depth, plan.colourType, 0, 0, uint8_t(plan.interlaced)});
    append(Chunk("IHDR", header));
    for (const auto& chunk : plan.extra) append(Chunk(chunk.first, chunk.second));
    if (plan.perMetre != 0) {
        Bytes phys;
        Put32(phys, plan.perMetre);
        Put32(phys, plan.perMetre);
        phys.push_back(1);
        append(Chunk("pHYs", phys));
    }
    if (plan.paletteSize > 0) {
        Bytes palette;
        for (uint32_t i = 0; i < plan.paletteSize; ++i) {
            palette.insert(palette.end(), {uint8_t(i * 37), uint8_t(255 - i * 11), uint8_t(i * 5 + 3)});
        }
        append(Chunk("PLTE", palette));
    }
    if (!plan.transparency.empty()) append(Chunk("tRNS", plan.transparency));
    // Two data chunks, so the decoder has to join them.
    const size_t half = packed.size() / 2;
    append(Chunk("IDAT", Bytes(packed.begin(), packed.begin() + half)));
    append(Chunk("IDAT", Bytes(packed.begin() + half, packed.end())));
    append(Chunk("IEND", {}));
    return png;
}

// Where each chunk starts (after the signature), and where the file ends.
inline std::vector<size_t> ChunkStarts(const Bytes& png) {
    std::vector<size_t> starts;
    for (size_t at = 8; at + 12 <= png.size();) {
        starts.push_back(at);
        at += 12 + ((size_t(png[at]) << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3]);
    }
    return starts;
}

}  // namespace PngWriter
