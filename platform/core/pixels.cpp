// Pixel formats, pixel buffers and colour conversion.
#include "platform/core/pixels.h"
#include "platform/core/lanes.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

namespace plat {

DDPIXELFORMAT RgbFormat(DWORD bits, DWORD r, DWORD g, DWORD b) {
    DDPIXELFORMAT f{};
    f.dwSize = sizeof f;
    f.dwFlags = DDPF_RGB;
    f.dwRGBBitCount = bits;
    f.dwRBitMask = r;
    f.dwGBitMask = g;
    f.dwBBitMask = b;
    return f;
}

DDPIXELFORMAT DepthFormat(DWORD bits, DWORD depthMask, DWORD stencilMask) {
    DDPIXELFORMAT f{};
    f.dwSize = sizeof f;
    f.dwFlags = DDPF_ZBUFFER | (stencilMask ? DDPF_STENCILBUFFER : 0);
    f.dwZBufferBitDepth = bits;
    f.dwStencilBitDepth = static_cast<DWORD>(std::popcount(stencilMask));
    f.dwZBitMask = depthMask;
    f.dwStencilBitMask = stencilMask;
    return f;
}

namespace {

// Truncates an 8-bit channel into the mask's bit range.
uint32_t PackChannel(uint32_t value8, uint32_t mask) {
    if (!mask)
        return 0;
    int shift = std::countr_zero(mask);
    int width = std::popcount(mask);
    uint32_t v = width >= 8 ? value8 << (width - 8) : value8 >> (8 - width);
    return (v << shift) & mask;
}

// A channel of width bits (1 to 8) widened to 8 bits by repeating its bits below it, for
// every value: the conversions look channels up instead of looping over their bits.
struct ExpandTables {
    uint8_t value[9][256] = {};
    constexpr ExpandTables() {
        for (int width = 1; width <= 8; ++width)
            for (uint32_t v = 0; v < (1u << width); ++v) {
                uint32_t out = 0;
                for (int filled = 0; filled < 8;) {
                    int take = 8 - filled < width ? 8 - filled : width;
                    out = (out << take) | (v >> (width - take));
                    filled += take;
                }
                value[width][v] = static_cast<uint8_t>(out);
            }
    }
};
constexpr ExpandTables kExpand;

// Where a channel sits in a pixel and how it becomes 8 bits.
class ChannelReader {
public:
    explicit ChannelReader(uint32_t mask)
        : m_mask(mask), m_shift(mask ? std::countr_zero(mask) : 0), m_width(std::popcount(mask)) {}
    uint8_t operator()(uint32_t pixel) const {
        uint32_t v = (pixel & m_mask) >> m_shift;
        return m_width >= 8 ? static_cast<uint8_t>(v >> (m_width - 8)) : kExpand.value[m_width][v];
    }

private:
    uint32_t m_mask;
    int m_shift;
    int m_width;
};

// A palette index's colour; black without a palette.
Rgb8 FromPalette(uint32_t pixel, const PALETTEENTRY* palette) {
    if (!palette)
        return {0, 0, 0};
    const PALETTEENTRY& e = palette[pixel & 0xFF];
    return {e.peRed, e.peGreen, e.peBlue};
}

// The channels of a format known at compile time: shifts and widths become constants.
template <uint32_t R, uint32_t G, uint32_t B> struct FixedRgbReader {
    template <uint32_t Mask> static uint8_t Channel(uint32_t pixel) {
        constexpr int kShift = std::countr_zero(Mask), kWidth = std::popcount(Mask);
        const uint32_t v = (pixel & Mask) >> kShift;
        if constexpr (kWidth >= 8)
            return static_cast<uint8_t>(v >> (kWidth - 8));
        else
            return kExpand.value[kWidth][v];
    }
    Rgb8 operator()(uint32_t pixel) const {
        return {Channel<R>(pixel), Channel<G>(pixel), Channel<B>(pixel)};
    }
};

bool HasMasks(const DDPIXELFORMAT& format, const DDPIXELFORMAT& known) {
    return format.dwRGBBitCount == known.dwRGBBitCount && format.dwRBitMask == known.dwRBitMask &&
           format.dwGBitMask == known.dwGBitMask && format.dwBBitMask == known.dwBBitMask;
}

// A pixel format's three channels.
struct RgbReader {
    explicit RgbReader(const DDPIXELFORMAT& format)
        : r(format.dwRBitMask), g(format.dwGBitMask), b(format.dwBBitMask) {}
    Rgb8 operator()(uint32_t pixel) const { return {r(pixel), g(pixel), b(pixel)}; }
    ChannelReader r, g, b;
};

// The rows of buffer converted pixel by pixel, words of Bytes bytes read as they lie.
template <int Bytes, class Convert>
void ConvertRows(const PixelBuffer& buffer, const Convert& how, uint8_t* out) {
    // A copy of its own, which the byte stores below cannot touch, stays in registers.
    const Convert convert = how;
    for (int y = 0; y < buffer.height; ++y) {
        const uint8_t* row = buffer.Row(y);
        for (int x = 0; x < buffer.width; ++x, out += 3) {
            uint32_t pixel = 0;
            if constexpr (Bytes == 3)
                pixel =
                    static_cast<uint32_t>(row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16);
            else if constexpr (Bytes == 2)
                pixel = static_cast<uint32_t>(row[2 * x] | row[2 * x + 1] << 8);
            else if constexpr (Bytes == 4)
                std::memcpy(&pixel, row + 4 * x, sizeof pixel);
            else
                pixel = row[x];
            const Rgb8 c = convert(pixel);
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
        }
    }
}

// Fills n bytes from dst on with copies of the pixel's bytes. Pixels of 2 and 4 bytes repeat
// within 16 bytes and take 16-byte stores, the last one overlapping the one before; other
// sizes copy a pattern that is read from the nearest cache.
class PatternFill {
public:
    // At most span bytes of pattern are made, and no more than a 16-byte store covers when
    // those stores do the rest: small fills stay cheap.
    PatternFill(uint32_t pixel, int bytes, size_t span) {
        const size_t pixelBytes = static_cast<size_t>(bytes);
        m_wide = bytes == 2 || bytes == 4;
        m_vector =
            lanes::set1_epi32(static_cast<int>(bytes == 2 ? (pixel & 0xFFFF) * 0x10001u : pixel));
        const size_t most = m_wide ? sizeof(lanes::Bits) : sizeof m_pattern;
        m_bytes = std::min(span, most - most % pixelBytes);
        for (size_t i = 0; i < m_bytes; ++i)
            m_pattern[i] = static_cast<uint8_t>(pixel >> (8 * (i % pixelBytes)));
        m_uniform =
            std::all_of(m_pattern, m_pattern + bytes, [&](uint8_t b) { return b == m_pattern[0]; });
    }
    // n is a multiple of the pixel's bytes.
    void Fill(uint8_t* dst, size_t n) const {
        constexpr size_t kWidth = sizeof(lanes::Bits);
        // The library's fill wins on long runs, the stores here on short ones such as tiles.
        if (m_uniform && (!m_wide || n >= kLongFill)) {
            std::memset(dst, m_pattern[0], n);
            return;
        }
        if (m_wide && n >= kWidth) {
            size_t done = 0;
#pragma GCC unroll 4
            for (; done + kWidth <= n; done += kWidth)
                lanes::storeu_si128(reinterpret_cast<lanes::Bits*>(dst + done), m_vector);
            // 16 bytes hold whole pixels: the last store starts on a pixel too.
            if (done < n)
                lanes::storeu_si128(reinterpret_cast<lanes::Bits*>(dst + n - kWidth), m_vector);
            return;
        }
        for (size_t done = 0; done < n; done += m_bytes)
            std::memcpy(dst + done, m_pattern, std::min(m_bytes, n - done));
    }
    // Fills rows of n bytes each, pitch apart. Short rows of pairs of 16-byte stores, such as
    // those of a run of tiles (a tile's row of 2- or 4-byte pixels is 32 or 64 bytes), take
    // the stores alone, without the choice of Fill on each row.
    void FillRows(uint8_t* dst, ptrdiff_t pitch, int rows, size_t n) const {
        constexpr size_t kWidth = sizeof(lanes::Bits);
        if (m_wide && n % (2 * kWidth) == 0 && n < kLongFill) {
            for (int y = 0; y < rows; ++y, dst += pitch)
                for (size_t done = 0; done < n; done += 2 * kWidth) {
                    lanes::storeu_si128(reinterpret_cast<lanes::Bits*>(dst + done), m_vector);
                    lanes::storeu_si128(reinterpret_cast<lanes::Bits*>(dst + done + kWidth),
                                        m_vector);
                }
            return;
        }
        for (int y = 0; y < rows; ++y, dst += pitch)
            Fill(dst, n);
    }

private:
    static constexpr size_t kLongFill = 256;

    uint8_t m_pattern[1536]; // a multiple of 1, 2, 3 and 4 bytes
    size_t m_bytes;
    lanes::Bits m_vector; // the pixel's bytes over and over, when wide
    bool m_uniform;
    bool m_wide;
};

} // namespace

DDPIXELFORMAT Format8Palettized() {
    DDPIXELFORMAT f{};
    f.dwSize = sizeof f;
    f.dwFlags = DDPF_RGB | DDPF_PALETTEINDEXED8;
    f.dwRGBBitCount = 8;
    return f;
}
DDPIXELFORMAT Format565() {
    return RgbFormat(16, 0xF800, 0x07E0, 0x001F);
}
DDPIXELFORMAT Format555() {
    return RgbFormat(16, 0x7C00, 0x03E0, 0x001F);
}
DDPIXELFORMAT Format32() {
    return RgbFormat(32, 0x00FF0000, 0x0000FF00, 0x000000FF);
}

DDPIXELFORMAT FormatForBits(int bits, bool rgb555) {
    switch (bits) {
    case 8:
        return Format8Palettized();
    case 16:
        return rgb555 ? Format555() : Format565();
    default:
        return Format32();
    }
}

int BytesPerPixel(const DDPIXELFORMAT& format) {
    int bits = static_cast<int>(format.dwRGBBitCount);
    return bits <= 8 ? 1 : (bits + 7) / 8;
}

void PixelBuffer::Allocate(int w, int h, const DDPIXELFORMAT& fmt) {
    width = w < 0 ? 0 : w;
    height = h < 0 ? 0 : h;
    format = fmt;
    pitch = (width * BytesPerPixel(fmt) + 3) & ~3;
    bytes.assign(static_cast<size_t>(pitch) * static_cast<size_t>(height), 0);
}

void PixelBuffer::CopyArea(const PixelBuffer& source, const RECT& r) {
    Allocate(r.right - r.left, r.bottom - r.top, source.format);
    const size_t pixelBytes = static_cast<size_t>(BytesPerPixel(source.format));
    const size_t rowBytes = static_cast<size_t>(width) * pixelBytes;
    for (int y = 0; y < height; ++y)
        std::memcpy(Row(y), source.Row(r.top + y) + static_cast<size_t>(r.left) * pixelBytes,
                    rowBytes);
}

uint32_t PixelBuffer::Get(int x, int y) const {
    const uint8_t* p = Row(y);
    switch (BytesPerPixel(format)) {
    case 1:
        return p[x];
    case 2:
        return static_cast<uint32_t>(p[2 * x] | p[2 * x + 1] << 8);
    case 3:
        return static_cast<uint32_t>(p[3 * x] | p[3 * x + 1] << 8 | p[3 * x + 2] << 16);
    default:
        return static_cast<uint32_t>(p[4 * x]) | static_cast<uint32_t>(p[4 * x + 1]) << 8 |
               static_cast<uint32_t>(p[4 * x + 2]) << 16 |
               static_cast<uint32_t>(p[4 * x + 3]) << 24;
    }
}

void PixelBuffer::Put(int x, int y, uint32_t pixel) {
    uint8_t* p = Row(y);
    int n = BytesPerPixel(format);
    for (int i = 0; i < n; ++i)
        p[n * x + i] = static_cast<uint8_t>(pixel >> (8 * i));
}

uint32_t ColorToPixel(COLORREF color, const DDPIXELFORMAT& format, const PALETTEENTRY* palette) {
    uint32_t r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    if (format.dwFlags & DDPF_PALETTEINDEXED8) {
        if (!palette)
            return 0;
        uint32_t best = 0;
        int bestDistance = INT_MAX;
        for (int i = 0; i < 256; ++i) {
            int dr = palette[i].peRed - static_cast<int>(r);
            int dg = palette[i].peGreen - static_cast<int>(g);
            int db = palette[i].peBlue - static_cast<int>(b);
            int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = static_cast<uint32_t>(i);
            }
        }
        return best;
    }
    return PackChannel(r, format.dwRBitMask) | PackChannel(g, format.dwGBitMask) |
           PackChannel(b, format.dwBBitMask);
}

Rgb8 PixelToRgb8(uint32_t pixel, const DDPIXELFORMAT& format, const PALETTEENTRY* palette) {
    if (format.dwFlags & DDPF_PALETTEINDEXED8)
        return FromPalette(pixel, palette);
    return RgbReader(format)(pixel);
}

std::vector<uint8_t> ToRgb8(const PixelBuffer& buffer, const PALETTEENTRY* palette) {
    std::vector<uint8_t> out(static_cast<size_t>(buffer.width) * buffer.height * 3);
    if (buffer.format.dwFlags & DDPF_PALETTEINDEXED8) {
        ConvertRows<1>(
            buffer, [palette](uint32_t pixel) { return FromPalette(pixel, palette); }, out.data());
        return out;
    }
    // The screen's formats, which image files and windows convert frame after frame.
    if (HasMasks(buffer.format, Format565())) {
        ConvertRows<2>(buffer, FixedRgbReader<0xF800, 0x07E0, 0x001F>(), out.data());
        return out;
    }
    if (HasMasks(buffer.format, Format555())) {
        ConvertRows<2>(buffer, FixedRgbReader<0x7C00, 0x03E0, 0x001F>(), out.data());
        return out;
    }
    if (HasMasks(buffer.format, Format32())) {
        ConvertRows<4>(buffer, FixedRgbReader<0xFF0000, 0xFF00, 0xFF>(), out.data());
        return out;
    }
    const RgbReader convert(buffer.format);
    switch (BytesPerPixel(buffer.format)) {
    case 1:
        ConvertRows<1>(buffer, convert, out.data());
        break;
    case 2:
        ConvertRows<2>(buffer, convert, out.data());
        break;
    case 3:
        ConvertRows<3>(buffer, convert, out.data());
        break;
    default:
        ConvertRows<4>(buffer, convert, out.data());
        break;
    }
    return out;
}

void FillDrawn(PixelBuffer& buffer, const DrawnTiles& drawn, uint32_t pixel) {
    const int bytes = BytesPerPixel(buffer.format);
    const PatternFill fill(pixel, bytes, static_cast<size_t>(DrawnTiles::kWidth * bytes));
    drawn.ForEachRun([&](int x0, int y0, int x1, int y1) {
        const size_t rowBytes = static_cast<size_t>(x1 - x0) * static_cast<size_t>(bytes);
        fill.FillRows(buffer.Row(y0) + static_cast<size_t>(x0) * static_cast<size_t>(bytes),
                      buffer.pitch, y1 - y0, rowBytes);
    });
}

void FillRect(PixelBuffer& buffer, int x0, int y0, int x1, int y1, uint32_t pixel) {
    if (x0 >= x1 || y0 >= y1)
        return;
    const int bytes = BytesPerPixel(buffer.format);
    const size_t rowBytes = static_cast<size_t>(x1 - x0) * static_cast<size_t>(bytes);
    const PatternFill fill(pixel, bytes, rowBytes);
    uint8_t* first = buffer.Row(y0) + static_cast<size_t>(x0) * static_cast<size_t>(bytes);
    if (rowBytes == static_cast<size_t>(buffer.pitch)) {
        fill.Fill(first, rowBytes * static_cast<size_t>(y1 - y0));
        return;
    }
    for (int y = y0; y < y1; ++y, first += buffer.pitch)
        fill.Fill(first, rowBytes);
}

} // namespace plat
