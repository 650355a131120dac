// BMP decoding with every field and offset checked against the file before use, the headers
// before any pixel is read.
#include "platform/gdi/bmp_reader.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <vector>

namespace plat::gdi {

namespace {

enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

const size_t kFileHeaderSize = 14;
const uint32_t kCoreHeaderSize = 12;
// Every byte the headers and the colour table can occupy: the longest header, the bit-field
// masks after a short one, and 256 four-byte colours.
const size_t kHeadBytes = kFileHeaderSize + 124 + 12 + 256 * 4;
// Pixels are read in parts of about this size.
const size_t kReadBytes = size_t{1} << 20;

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

bool DecodeUncompressed(const BmpSource& file, const Header& h,
                        const std::vector<uint32_t>& palette, PixelBuffer& out) {
    const uint64_t rowBytes = (static_cast<uint64_t>(h.width) * h.bits + 31) / 32 * 4;
    const uint64_t size = file.Size();
    if (h.pixelOffset > size || rowBytes * static_cast<uint64_t>(h.height) > size - h.pixelOffset)
        return false;
    const int rowsPerRead = static_cast<int>(std::max<uint64_t>(1, kReadBytes / rowBytes));
    std::vector<uint8_t> rows(static_cast<size_t>(rowBytes) *
                              static_cast<size_t>(std::min(rowsPerRead, h.height)));
    DDPIXELFORMAT masked{};
    masked.dwRGBBitCount = h.bits;
    masked.dwRBitMask = h.masks[0];
    masked.dwGBitMask = h.masks[1];
    masked.dwBBitMask = h.masks[2];
    out.Allocate(h.width, h.height, Format32());
    for (int r = 0; r < h.height; ++r) {
        const int part = r % rowsPerRead;
        if (part == 0) {
            const int count = std::min(rowsPerRead, h.height - r);
            if (!file.Read(h.pixelOffset + rowBytes * static_cast<uint64_t>(r),
                           static_cast<size_t>(rowBytes) * static_cast<size_t>(count), rows.data()))
                return false;
        }
        const uint8_t* row = rows.data() + static_cast<size_t>(rowBytes) * part;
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

// The bytes of [at, end) of a file in order, read a part at a time.
class Stream {
public:
    Stream(const BmpSource& file, uint64_t at, uint64_t end) : m_file(file), m_at(at), m_end(end) {}

    // The next count bytes (count at most kReadBytes); null when fewer are left or the read
    // fails.
    const uint8_t* Take(size_t count) {
        if (count > m_end - m_at)
            return nullptr;
        if (m_at < m_bufferAt || m_at + count > m_bufferAt + m_buffer.size()) {
            m_buffer.resize(static_cast<size_t>(std::min<uint64_t>(kReadBytes, m_end - m_at)));
            m_bufferAt = m_at;
            if (!m_file.Read(m_at, m_buffer.size(), m_buffer.data()))
                return nullptr;
        }
        const uint8_t* bytes = m_buffer.data() + (m_at - m_bufferAt);
        m_at += count;
        return bytes;
    }
    void Skip(uint64_t count) { m_at += std::min(count, m_end - m_at); }
    bool AtEnd() const { return m_at == m_end; }

private:
    const BmpSource& m_file;
    uint64_t m_at;
    uint64_t m_end;
    uint64_t m_bufferAt = 0;
    std::vector<uint8_t> m_buffer;
};

// Run-length encoded rows, bottom-up. Pixels that the runs skip stay black.
bool DecodeRunLength(const BmpSource& file, const Header& h, const std::vector<uint32_t>& palette,
                     PixelBuffer& out) {
    const uint64_t size = file.Size();
    if (h.pixelOffset >= size)
        return false;
    uint64_t end = size;
    if (h.imageSize) {
        if (h.imageSize > size - h.pixelOffset)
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
    Stream stream(file, h.pixelOffset, end);
    while (const uint8_t* pair = stream.Take(2)) {
        const uint32_t count = pair[0], value = pair[1];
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
            const uint8_t* move = stream.Take(2);
            if (!move)
                return false;
            x += move[0];
            y += move[1];
            if (x > h.width || y > h.height)
                return false;
        } else { // a literal run of value indices, padded to a whole word
            const size_t bytes = four ? (value + 1) / 2 : value;
            const uint8_t* literal = stream.Take(bytes);
            if (!literal)
                return false;
            for (uint32_t i = 0; i < value; ++i) {
                const uint32_t b = literal[four ? i / 2 : i];
                if (!put(four ? (i % 2 ? b & 0x0F : b >> 4) : b))
                    return false;
            }
            stream.Skip(bytes & 1);
        }
    }
    return false; // the data ended without its end-of-bitmap mark
}

} // namespace

bool DecodeBmp(const BmpSource& file, PixelBuffer& image) {
    // Every header check against the file's size comes out the same on its head alone: what
    // they accept lies within it.
    std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(file.Size(), kHeadBytes)));
    if (!file.Read(0, head.size(), head.data()))
        return false;
    const Bytes start{head.data(), head.size()};
    Header h;
    std::vector<uint32_t> palette;
    if (!ReadHeader(start, h) || !ReadPalette(start, h, palette))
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
