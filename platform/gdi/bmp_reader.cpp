// BMP decoding with every field and offset checked against the file before use.
#include "platform/gdi/bmp_reader.h"

#include <bit>
#include <cstdlib>
#include <vector>

namespace plat::gdi {

namespace {

enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

const size_t kFileHeaderSize = 14;
const uint32_t kCoreHeaderSize = 12;

// Little-endian reads that fail instead of running past the end.
struct Bytes {
    const uint8_t* data;
    size_t size;

    bool Has(uint64_t offset, uint64_t count) const {
        return offset <= size && count <= size - offset;
    }
    uint32_t U8(size_t at) const { return data[at]; }
    uint32_t U16(size_t at) const { return data[at] | static_cast<uint32_t>(data[at + 1]) << 8; }
    uint32_t U32(size_t at) const { return U16(at) | U16(at + 2) << 16; }
};

struct Header {
    int width = 0;
    int height = 0; // rows, always positive
    bool topDown = false;
    uint32_t bits = 0;
    uint32_t compression = kRgb;
    uint32_t imageSize = 0;
    uint32_t colours = 0;     // biClrUsed
    uint32_t masks[3] = {};   // red, green, blue
    size_t paletteOffset = 0; // where the colour table starts
    size_t paletteEntrySize = 4;
    size_t pixelOffset = 0;
};

bool ContiguousMask(uint32_t mask, uint32_t bits) {
    if (mask == 0 || (bits < 32 && (mask >> bits) != 0))
        return false;
    const uint32_t shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

bool ReadHeader(const Bytes& file, Header& h) {
    if (!file.Has(0, kFileHeaderSize + 4) || file.U8(0) != 'B' || file.U8(1) != 'M')
        return false;
    h.pixelOffset = file.U32(10);
    const uint32_t headerSize = file.U32(kFileHeaderSize);
    if (!file.Has(kFileHeaderSize, headerSize))
        return false;
    const size_t at = kFileHeaderSize;
    int64_t width = 0, height = 0;
    uint32_t planes = 0;
    if (headerSize == kCoreHeaderSize) {
        width = file.U16(at + 4);
        height = file.U16(at + 6);
        planes = file.U16(at + 8);
        h.bits = file.U16(at + 10);
        h.paletteEntrySize = 3;
    } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 ||
               headerSize == 124) {
        width = static_cast<int32_t>(file.U32(at + 4));
        height = static_cast<int32_t>(file.U32(at + 8));
        planes = file.U16(at + 12);
        h.bits = file.U16(at + 14);
        h.compression = file.U32(at + 16);
        h.imageSize = file.U32(at + 20);
        h.colours = file.U32(at + 32);
    } else {
        return false;
    }
    h.paletteOffset = kFileHeaderSize + headerSize;
    if (h.compression == kBitFields) {
        // The masks end the longer headers; a 40-byte header is followed by them.
        const size_t masksAt = kFileHeaderSize + 40;
        if (headerSize == 40)
            h.paletteOffset += 12;
        if (!file.Has(masksAt, 12))
            return false;
        for (int i = 0; i < 3; ++i)
            h.masks[i] = file.U32(masksAt + 4 * i);
    }

    h.topDown = height < 0;
    height = std::llabs(height);
    if (planes != 1 || width < 1 || height < 1 || width > kMaxBmpDimension ||
        height > kMaxBmpDimension || width * height > kMaxBmpPixels)
        return false;
    h.width = static_cast<int>(width);
    h.height = static_cast<int>(height);

    switch (h.compression) {
    case kRgb:
        if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 16 && h.bits != 24 &&
            h.bits != 32)
            return false;
        break;
    case kRle8:
    case kRle4:
        if (h.bits != (h.compression == kRle8 ? 8u : 4u) || h.topDown)
            return false;
        break;
    case kBitFields:
        if (h.bits != 16 && h.bits != 32)
            return false;
        for (uint32_t m : h.masks)
            if (!ContiguousMask(m, h.bits))
                return false;
        if ((h.masks[0] & h.masks[1]) || (h.masks[0] & h.masks[2]) || (h.masks[1] & h.masks[2]))
            return false;
        break;
    default:
        return false;
    }
    if (h.compression == kRgb && h.bits == 16) {
        h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
    } else if (h.compression == kRgb && h.bits == 32) {
        h.masks[0] = 0xFF0000, h.masks[1] = 0xFF00, h.masks[2] = 0xFF;
    }
    return true;
}

// The colour table of an indexed image, each entry as a 0x00RRGGBB pixel.
bool ReadPalette(const Bytes& file, const Header& h, std::vector<uint32_t>& palette) {
    if (h.bits > 8)
        return h.pixelOffset >= h.paletteOffset;
    const uint32_t most = 1u << h.bits;
    uint32_t count = h.colours ? h.colours : most;
    if (h.paletteEntrySize == 3 && h.pixelOffset > h.paletteOffset) {
        // The core header has no count: the table fills the gap before the pixels.
        const size_t room = (h.pixelOffset - h.paletteOffset) / 3;
        count = room < most ? static_cast<uint32_t>(room) : most;
    }
    if (count > most || count == 0)
        return false;
    const uint64_t end = h.paletteOffset + static_cast<uint64_t>(count) * h.paletteEntrySize;
    if (!file.Has(h.paletteOffset, end - h.paletteOffset) || h.pixelOffset < end)
        return false;
    palette.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t e = h.paletteOffset + i * h.paletteEntrySize;
        palette[i] = file.U8(e + 2) << 16 | file.U8(e + 1) << 8 | file.U8(e);
    }
    return true;
}

// Rows stored bottom-up are turned over as they are written.
int ImageRow(const Header& h, int fileRow) {
    return h.topDown ? fileRow : h.height - 1 - fileRow;
}

bool DecodeUncompressed(const Bytes& file, const Header& h, const std::vector<uint32_t>& palette,
                        PixelBuffer& out) {
    const uint64_t rowBytes = (static_cast<uint64_t>(h.width) * h.bits + 31) / 32 * 4;
    if (!file.Has(h.pixelOffset, rowBytes * static_cast<uint64_t>(h.height)))
        return false;
    DDPIXELFORMAT masked{};
    masked.dwRGBBitCount = h.bits;
    masked.dwRBitMask = h.masks[0];
    masked.dwGBitMask = h.masks[1];
    masked.dwBBitMask = h.masks[2];
    out.Allocate(h.width, h.height, Format32());
    for (int r = 0; r < h.height; ++r) {
        const uint8_t* row = file.data + h.pixelOffset + rowBytes * static_cast<uint64_t>(r);
        const int y = ImageRow(h, r);
        for (int x = 0; x < h.width; ++x) {
            uint32_t pixel = 0;
            switch (h.bits) {
            case 1:
            case 4:
            case 8: {
                const uint32_t bitAt = static_cast<uint32_t>(x) * h.bits;
                const uint32_t index =
                    (row[bitAt / 8] >> (8 - h.bits - bitAt % 8)) & ((1u << h.bits) - 1);
                if (index >= palette.size())
                    return false;
                pixel = palette[index];
                break;
            }
            case 24:
                pixel = row[3 * x + 2] << 16 | row[3 * x + 1] << 8 | row[3 * x];
                break;
            default: {
                const uint8_t* p = row + static_cast<size_t>(x) * (h.bits / 8);
                uint32_t raw = p[0] | p[1] << 8;
                if (h.bits == 32)
                    raw |= static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
                const Rgb8 c = PixelToRgb8(raw, masked);
                pixel = static_cast<uint32_t>(c.r) << 16 | c.g << 8 | c.b;
                break;
            }
            }
            out.Put(x, y, pixel);
        }
    }
    return true;
}

// Run-length encoded rows, bottom-up. Pixels that the runs skip stay black.
bool DecodeRunLength(const Bytes& file, const Header& h, const std::vector<uint32_t>& palette,
                     PixelBuffer& out) {
    if (h.pixelOffset >= file.size)
        return false;
    size_t end = file.size;
    if (h.imageSize) {
        if (!file.Has(h.pixelOffset, h.imageSize))
            return false;
        end = h.pixelOffset + h.imageSize;
    }
    const bool four = h.compression == kRle4;
    out.Allocate(h.width, h.height, Format32());
    int64_t x = 0, y = 0;
    auto put = [&](uint32_t index) {
        if (index >= palette.size() || x >= h.width || y >= h.height)
            return false;
        out.Put(static_cast<int>(x++), ImageRow(h, static_cast<int>(y)), palette[index]);
        return true;
    };
    size_t at = h.pixelOffset;
    while (at + 2 <= end) {
        const uint32_t count = file.U8(at), value = file.U8(at + 1);
        at += 2;
        if (count > 0) {
            // An encoded run: one index, or two alternating ones at four bits.
            for (uint32_t i = 0; i < count; ++i)
                if (!put(four ? (i % 2 ? value & 0x0F : value >> 4) : value))
                    return false;
        } else if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of bitmap
            return true;
        } else if (value == 2) { // move right and up
            if (at + 2 > end)
                return false;
            x += file.U8(at);
            y += file.U8(at + 1);
            at += 2;
            if (x > h.width || y > h.height)
                return false;
        } else { // a literal run of value indices, padded to a whole word
            const size_t bytes = four ? (value + 1) / 2 : value;
            if (at + bytes > end)
                return false;
            for (uint32_t i = 0; i < value; ++i) {
                const uint32_t b = file.U8(at + (four ? i / 2 : i));
                if (!put(four ? (i % 2 ? b & 0x0F : b >> 4) : b))
                    return false;
            }
            at += (bytes + 1) & ~size_t{1};
        }
    }
    return false; // the data ended without its end-of-bitmap mark
}

} // namespace

bool DecodeBmp(const uint8_t* data, size_t size, PixelBuffer& image) {
    if (!data)
        return false;
    const Bytes file{data, size};
    Header h;
    std::vector<uint32_t> palette;
    if (!ReadHeader(file, h) || !ReadPalette(file, h, palette))
        return false;
    PixelBuffer out;
    const bool ok = h.compression == kRle8 || h.compression == kRle4
                        ? DecodeRunLength(file, h, palette, out)
                        : DecodeUncompressed(file, h, palette, out);
    if (!ok)
        return false;
    image = std::move(out);
    return true;
}

} // namespace plat::gdi
