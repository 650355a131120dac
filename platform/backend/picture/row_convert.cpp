// Row conversion: a copy where the formats agree (of the channels' bits only), the widening of
// 16-bit screens in SIMD, a table for other 8- and 16-bit sources, the channel masks for the rest.
#include "platform/backend/picture/row_convert.h"

#include "platform/core/lanes.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace plat {
namespace {

uint32_t Load16(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8;
}

uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void Store(uint8_t* p, uint32_t v, int bytes) {
    if (bytes == 4) {
        std::memcpy(p, &v, 4);
    } else if (bytes == 1) {
        *p = static_cast<uint8_t>(v);
    } else {
        const uint16_t low = static_cast<uint16_t>(v);
        std::memcpy(p, &low, 2);
    }
}

template <bool SixBitGreen> void WidenScalar(const uint8_t* from, uint8_t* to, int count) {
    for (int i = 0; i < count; ++i) {
        const uint32_t p = Load16(from + 2 * i);
        const uint32_t r = SixBitGreen ? p >> 11 : (p >> 10) & 0x1F;
        const uint32_t g = SixBitGreen ? (p >> 5) & 0x3F : (p >> 5) & 0x1F;
        const uint32_t b = p & 0x1F;
        const uint32_t g8 = SixBitGreen ? (g << 2 | g >> 4) : (g << 3 | g >> 2);
        const uint32_t v = (r << 3 | r >> 2) << 16 | g8 << 8 | (b << 3 | b >> 2);
        std::memcpy(to + 4 * i, &v, 4);
    }
}

// Eight pixels a step in 16-bit lanes: each channel replicated to 8 bits, then green and blue
// paired in one lane and interleaved with red into 32-bit pixels. Returns the pixels done.
template <bool SixBitGreen> int WidenLanes(const uint8_t* from, uint8_t* to, int count) {
    using namespace lanes;
    const Bits five = set1_epi16(0x1F);
    const Bits six = set1_epi16(0x3F);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const Bits p = loadu_si128(from + 2 * i);
        Bits r = SixBitGreen ? srli_epi16(p, 11) : and_si128(srli_epi16(p, 10), five);
        Bits g = and_si128(srli_epi16(p, 5), SixBitGreen ? six : five);
        Bits b = and_si128(p, five);
        r = or_si128(slli_epi16(r, 3), srli_epi16(r, 2));
        g = SixBitGreen ? or_si128(slli_epi16(g, 2), srli_epi16(g, 4))
                        : or_si128(slli_epi16(g, 3), srli_epi16(g, 2));
        b = or_si128(slli_epi16(b, 3), srli_epi16(b, 2));
        const Bits gb = or_si128(slli_epi16(g, 8), b);
        storeu_si128(to + 4 * i, unpacklo_epi16(gb, r));
        storeu_si128(to + 4 * i + 16, unpackhi_epi16(gb, r));
    }
    return i;
}

template <bool SixBitGreen> void Widen(const uint8_t* from, uint8_t* to, int count) {
    const int done = WidenLanes<SixBitGreen>(from, to, count);
    WidenScalar<SixBitGreen>(from + 2 * done, to + 4 * done, count - done);
}

// An 8-bit channel in a mask of the window's: truncated to a narrower channel (as colours
// become pixels everywhere in the project), its top bits repeated in a wider one.
uint32_t Pack(uint8_t channel, uint32_t mask) {
    if (mask == 0)
        return 0;
    const int width = std::min(std::popcount(mask), 16);
    const uint32_t c = channel;
    const uint32_t v = width <= 8 ? c >> (8 - width) : c << (width - 8) | c >> (16 - width);
    return v << std::countr_zero(mask) & mask;
}

bool SameMasks(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b) {
    return a.dwRGBBitCount == b.dwRGBBitCount && a.dwRBitMask == b.dwRBitMask &&
           a.dwGBitMask == b.dwGBitMask && a.dwBBitMask == b.dwBBitMask &&
           (a.dwFlags & DDPF_PALETTEINDEXED8) == (b.dwFlags & DDPF_PALETTEINDEXED8);
}

bool Is(const DDPIXELFORMAT& f, const WindowFormat& w) {
    return !(f.dwFlags & DDPF_PALETTEINDEXED8) && w.bytes >= 2 && BytesPerPixel(f) == w.bytes &&
           f.dwRBitMask == w.r && f.dwGBitMask == w.g && f.dwBBitMask == w.b;
}

uint32_t InWindow(Rgb8 c, const WindowFormat& to) {
    return Pack(c.r, to.r) | Pack(c.g, to.g) | Pack(c.b, to.b);
}

} // namespace

void WidenRgb16(const uint8_t* from, uint8_t* to, int count, bool sixBitGreen) {
    if (sixBitGreen)
        Widen<true>(from, to, count);
    else
        Widen<false>(from, to, count);
}

// A palette changes from frame to frame, so an 8-bit table is built at every preparation;
// a 16-bit one only when the formats change.
void RowConverter::BuildTable(const PALETTEENTRY* palette) {
    const bool indexed = m_from.dwFlags & DDPF_PALETTEINDEXED8;
    if (!indexed && !m_table.empty() && SameMasks(m_from, m_tableFrom) && m_to == m_tableTo)
        return;
    const uint32_t count = m_fromBytes == 1 ? 256 : 65536;
    m_table.resize(count);
    for (uint32_t pixel = 0; pixel < count; ++pixel)
        m_table[pixel] = InWindow(PixelToRgb8(pixel, m_from, palette), m_to);
    m_tableFrom = indexed ? DDPIXELFORMAT{} : m_from;
    m_tableTo = m_to;
}

bool RowConverter::Prepare(const DDPIXELFORMAT& from, const PALETTEENTRY* palette,
                           const WindowFormat& to) {
    const int bytes = BytesPerPixel(from);
    if ((to.bytes != 1 && to.bytes != 2 && to.bytes != 4) ||
        (bytes != 1 && bytes != 2 && bytes != 4))
        return false;
    m_from = from;
    m_to = to;
    m_fromBytes = bytes;
    if (Is(from, to))
        m_way =
            (to.r | to.g | to.b) == (bytes == 2 ? 0xFFFFu : 0xFFFFFFFFu) ? Way::Copy : Way::Masked;
    else if (to == kXrgb8888 && Is(from, kRgb565))
        m_way = Way::Widen565;
    else if (to == kXrgb8888 && Is(from, kRgb555))
        m_way = Way::Widen555;
    else if (bytes <= 2)
        m_way = Way::Table;
    else
        m_way = Way::ByMasks;
    if (m_way == Way::Table)
        BuildTable(palette);
    return true;
}

void RowConverter::Convert(const uint8_t* from, uint8_t* to, int count) const {
    switch (m_way) {
    case Way::Copy:
        std::memcpy(to, from, static_cast<size_t>(count) * m_to.bytes);
        break;
    case Way::Masked: // the bits beside the channels are the window's, and left clear
        for (int i = 0; i < count; ++i) {
            const int at = i * m_to.bytes;
            const uint32_t v = m_to.bytes == 2 ? Load16(from + at) : Load32(from + at);
            Store(to + at, v & (m_to.r | m_to.g | m_to.b), m_to.bytes);
        }
        break;
    case Way::Widen565:
        Widen<true>(from, to, count);
        break;
    case Way::Widen555:
        Widen<false>(from, to, count);
        break;
    case Way::Table:
        for (int i = 0; i < count; ++i) {
            const uint32_t pixel = m_fromBytes == 1 ? from[i] : Load16(from + 2 * i);
            Store(to + i * m_to.bytes, m_table[pixel], m_to.bytes);
        }
        break;
    case Way::ByMasks:
        for (int i = 0; i < count; ++i)
            Store(to + i * m_to.bytes, InWindow(PixelToRgb8(Load32(from + 4 * i), m_from), m_to),
                  m_to.bytes);
        break;
    }
}

} // namespace plat
