// Changes found by comparing each row with the copy (whole rows of sky are the same), then, in
// a row that differs, each tile of it not yet found changed.
#include "platform/backend/picture/picture.h"

#include <algorithm>
#include <cstring>

namespace plat {
namespace {

bool RowsFit(const PixelBuffer& b) {
    if (b.width <= 0 || b.height <= 0 || b.pitch < b.width * BytesPerPixel(b.format))
        return false;
    return b.bytes.size() / static_cast<size_t>(b.pitch) >= static_cast<size_t>(b.height);
}

bool SameFormat(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b) {
    return a.dwRGBBitCount == b.dwRGBBitCount && a.dwRBitMask == b.dwRBitMask &&
           a.dwGBitMask == b.dwGBitMask && a.dwBBitMask == b.dwBBitMask &&
           (a.dwFlags & DDPF_PALETTEINDEXED8) == (b.dwFlags & DDPF_PALETTEINDEXED8);
}

// Whether two runs of bytes are equal: the runs are short (a row of a tile), where a call to
// memcmp costs more than the comparison.
bool Same(const uint8_t* a, const uint8_t* b, size_t n) {
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        uint64_t x[2], y[2];
        std::memcpy(x, a + i, 16);
        std::memcpy(y, b + i, 16);
        if ((x[0] ^ y[0]) | (x[1] ^ y[1]))
            return false;
    }
    return std::memcmp(a + i, b + i, n - i) == 0;
}

bool Indexed(const PixelBuffer& b) {
    return b.format.dwFlags & DDPF_PALETTEINDEXED8;
}

// Whether any of the columns of drawn tiles under the pixels x0 <= x < x1 is set.
bool AnyColumn(const std::vector<uint64_t>& columns, int x0, int x1) {
    for (int c = x0 / DrawnTiles::kWidth; c <= (x1 - 1) / DrawnTiles::kWidth; ++c)
        if (columns[static_cast<size_t>(c) / 64] >> (c % 64) & 1)
            return true;
    return false;
}

// Calls f(first, end) for each run first <= t < end of set flags.
template <class F> void ForEachRun(const std::vector<uint8_t>& flags, F f) {
    const int count = static_cast<int>(flags.size());
    for (int t = 0; t < count;) {
        if (!flags[t]) {
            ++t;
            continue;
        }
        const int first = t;
        while (t < count && flags[t])
            ++t;
        f(first, t);
    }
}

} // namespace

bool Picture::SameKind(const PixelBuffer& source, const PALETTEENTRY* palette,
                       const RECT& r) const {
    if (Empty() || !SameFormat(source.format, m_pixels.format) || r.left != m_region.left ||
        r.top != m_region.top || r.right != m_region.right || r.bottom != m_region.bottom)
        return false;
    if (!Indexed(source))
        return true;
    return palette ? std::memcmp(palette, m_palette.data(), sizeof m_palette) == 0
                   : std::all_of(m_palette.begin(), m_palette.end(), [](const PALETTEENTRY& e) {
                         return e.peRed == 0 && e.peGreen == 0 && e.peBlue == 0 && e.peFlags == 0;
                     });
}

void Picture::TakeAll(const PixelBuffer& source, const PALETTEENTRY* palette, const RECT& r) {
    m_pixels.CopyArea(source, r);
    m_region = r;
    m_indexed = Indexed(source);
    m_palette = {};
    if (m_indexed && palette)
        std::copy(palette, palette + m_palette.size(), m_palette.begin());
}

// The tiles of a band that may differ: with the fills of both frames known (fill), pixels
// outside the tiles either frame drew hold the fill's value in both, so only the tiles either
// drew may; without, all. The number of them.
int Picture::MayDiffer(const RECT& r, int top, int bottom, const KnownFill* fill) {
    const int tiles = static_cast<int>(m_unsure.size());
    if (!fill) {
        std::fill(m_unsure.begin(), m_unsure.end(), uint8_t{1});
        return tiles;
    }
    m_columns.assign(static_cast<size_t>(fill->drawn.Words()), 0);
    fill->drawn.DrawnColumns(r.top + top, r.top + bottom, m_columns.data());
    m_fill.drawn.DrawnColumns(r.top + top, r.top + bottom, m_columns.data());
    int unsure = 0;
    for (int t = 0; t < tiles; ++t) {
        const int x0 = r.left + t * kTileWidth;
        m_unsure[t] = AnyColumn(m_columns, x0, std::min<int>(x0 + kTileWidth, r.right));
        unsure += m_unsure[t];
    }
    return unsure;
}

// One band of tile rows: the tiles that differ are marked, copied, and told as runs. Each row
// is compared a run of tiles that may differ at a time (a whole row without a fill), and only
// a run that differs tile by tile.
void Picture::TakeBand(const PixelBuffer& source, const RECT& r, int top, const KnownFill* fill,
                       std::vector<RECT>* changed) {
    const int bytes = BytesPerPixel(m_pixels.format);
    const size_t rowBytes = static_cast<size_t>(m_pixels.width) * bytes;
    const size_t tileBytes = static_cast<size_t>(kTileWidth) * bytes;
    const int bottom = std::min(top + kTileHeight, m_pixels.height);
    const int unsure = MayDiffer(r, top, bottom, fill);
    if (unsure == 0)
        return;
    std::fill(m_marked.begin(), m_marked.end(), uint8_t{0});
    int marked = 0;
    for (int y = top; y < bottom && marked < unsure; ++y) {
        const uint8_t* now = source.Row(r.top + y) + static_cast<size_t>(r.left) * bytes;
        const uint8_t* held = m_pixels.Row(y);
        ForEachRun(m_unsure, [&](int first, int end) {
            const size_t from = first * tileBytes, to = std::min(end * tileBytes, rowBytes);
            if (std::memcmp(now + from, held + from, to - from) == 0)
                return;
            for (int u = first; u < end; ++u) {
                const size_t at = u * tileBytes;
                if (!m_marked[u] &&
                    !Same(now + at, held + at, std::min(tileBytes, rowBytes - at))) {
                    m_marked[u] = 1;
                    ++marked;
                }
            }
        });
    }
    ForEachRun(m_marked, [&](int first, int end) {
        const int left = first * kTileWidth;
        const int right = std::min(end * kTileWidth, m_pixels.width);
        for (int y = top; y < bottom; ++y)
            std::memcpy(m_pixels.Row(y) + static_cast<size_t>(left) * bytes,
                        source.Row(r.top + y) + static_cast<size_t>(r.left + left) * bytes,
                        static_cast<size_t>(right - left) * bytes);
        changed->push_back(RECT{left, top, right, bottom});
    });
}

bool Picture::Take(const PixelBuffer& source, const PALETTEENTRY* palette, const KnownFill* fill,
                   const RECT& region, std::vector<RECT>* changed) {
    changed->clear();
    if (!RowsFit(source))
        return false;
    const RECT r{std::max<LONG>(region.left, 0), std::max<LONG>(region.top, 0),
                 std::min<LONG>(region.right, source.width),
                 std::min<LONG>(region.bottom, source.height)};
    if (r.left >= r.right || r.top >= r.bottom)
        return false;
    const bool known = fill && fill->known && fill->drawn.Sized(source.width, source.height);
    if (!SameKind(source, palette, r)) {
        TakeAll(source, palette, r);
        changed->push_back(Whole());
    } else {
        const bool bothKnown = known && m_fill.known && m_fill.value == fill->value &&
                               m_fill.drawn.SameSize(fill->drawn);
        const int tiles = (m_pixels.width + kTileWidth - 1) / kTileWidth;
        m_marked.resize(tiles);
        m_unsure.resize(tiles);
        for (int top = 0; top < m_pixels.height; top += kTileHeight)
            TakeBand(source, r, top, bothKnown ? fill : nullptr, changed);
    }
    if (known)
        m_fill = *fill;
    else
        m_fill.known = false;
    return true;
}

} // namespace plat
