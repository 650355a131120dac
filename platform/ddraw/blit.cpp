// Copy, stretch, colour-key and fill loops over 8-, 16- and 32-bit pixels.
#include "platform/ddraw/blit.h"

#include "platform/ddraw/rects.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace plat::ddraw {

namespace {

// Moves rectangles of pixels between buffers with loops compiled once per pixel size. CopyPixels
// first detaches a source that is also the destination, ForPixelSize then picks the loop by the
// destination's pixel size, and Copy takes the cheapest path the arguments allow: one block, whole
// rows, or pixel by pixel. Both buffers must have the same pixel size, since only the
// destination's is looked at. Nothing here clamps coordinates. Pixels are loaded and stored
// through memcpy, so rows need no particular alignment.
template <class P> P Load(const uint8_t* row, int64_t x) {
    P value;
    std::memcpy(&value, row + x * static_cast<int64_t>(sizeof(P)), sizeof(P));
    return value;
}

template <class P> void Store(uint8_t* row, int64_t x, P value) {
    std::memcpy(row + x * static_cast<int64_t>(sizeof(P)), &value, sizeof(P));
}

// The source coordinate whose pixel centre is nearest to the centre of destination pixel i
// of n, for a source span of m pixels; exact for equal spans.
inline int64_t Nearest(int64_t i, int64_t n, int64_t m) {
    // Doubling keeps the half-pixel centres in integers. With n=4 and m=2, i=0..3 gives 0, 0, 1,
    // 1; with n equal to m the result is i. For 0 <= i < n the result stays below m. A negative i
    // would round towards zero, so i must come from inside the destination span.
    return ((2 * i + 1) * m) / (2 * n);
}

template <class P>
void Copy(PixelBuffer& dest, const RECT& destRect, const RECT& clip, const PixelBuffer& src,
          const RECT& srcRect, const BlitKeys& keys) {
    // Widened before subtracting: destRect may reach far outside the buffer, and the difference of
    // two 32-bit edges can overflow.
    const int64_t dw = static_cast<int64_t>(destRect.right) - destRect.left;
    const int64_t dh = static_cast<int64_t>(destRect.bottom) - destRect.top;
    const int64_t sw = static_cast<int64_t>(srcRect.right) - srcRect.left;
    const int64_t sh = static_cast<int64_t>(srcRect.bottom) - srcRect.top;
    const int cw = clip.right - clip.left;
    const bool stretchX = sw != dw;
    const bool keyed = keys.source || keys.dest;

    std::vector<int64_t> columns;
    if (stretchX) {
        // The columns are the same for each row, so the division is done once per column.
        // Positions count from destRect.left and not from the clip, so clipping does not shift the
        // picture: for 2 pixels stretched to 4 and clipped to the right half, the table is 1, 1.
        columns.resize(static_cast<size_t>(cw));
        for (int i = 0; i < cw; ++i)
            columns[static_cast<size_t>(i)] =
                srcRect.left + Nearest(clip.left + i - static_cast<int64_t>(destRect.left), dw, sw);
    }
    // Turns a destination column into its source column when widths are equal: with destRect.left
    // 100 and srcRect.left 20 it is -80, and column 105 reads 25.
    const int64_t shiftX = srcRect.left - static_cast<int64_t>(destRect.left);
    // The 0 is only a filler: the loop tests whether a key is set before it compares.
    const P srcKey = static_cast<P>(keys.source.value_or(0));
    const P destKey = static_cast<P>(keys.dest.value_or(0));

    // Rows that follow each other without a gap in both buffers move as one block.
    const size_t rowBytes = static_cast<size_t>(cw) * sizeof(P);
    // A clipped row as long as the pitch must begin at column 0 in both buffers, which is why the
    // block copy adds no column offset.
    if (!keyed && !stretchX && sh == dh && rowBytes == static_cast<size_t>(dest.pitch) &&
        dest.pitch == src.pitch) {
        const int64_t sy = srcRect.top + (clip.top - static_cast<int64_t>(destRect.top));
        std::memcpy(dest.Row(clip.top), src.Row(static_cast<int>(sy)),
                    rowBytes * static_cast<size_t>(clip.bottom - clip.top));
        return;
    }
    for (int y = clip.top; y < clip.bottom; ++y) {
        const int64_t sy = srcRect.top + Nearest(y - static_cast<int64_t>(destRect.top), dh, sh);
        const uint8_t* s = src.Row(static_cast<int>(sy));
        uint8_t* d = dest.Row(y);
        if (!keyed && !stretchX) {
            // memcpy needs areas that do not overlap; CopyPixels sees to that when source and
            // destination are the same buffer.
            std::memcpy(d + static_cast<int64_t>(clip.left) * sizeof(P),
                        s + (clip.left + shiftX) * static_cast<int64_t>(sizeof(P)),
                        static_cast<size_t>(cw) * sizeof(P));
            continue;
        }
        for (int i = 0; i < cw; ++i) {
            const int64_t x = clip.left + i;
            const P pixel = Load<P>(s, stretchX ? columns[static_cast<size_t>(i)] : x + shiftX);
            // With both keys set a pixel must pass both tests: the source pixel differs from its
            // key and the destination pixel equals its own.
            if (keys.source && pixel == srcKey)
                continue;
            if (keys.dest && Load<P>(d, x) != destKey)
                continue;
            Store<P>(d, x, pixel);
        }
    }
}

template <template <class> class Op, class... Args> void ForPixelSize(int bytes, Args&&... args) {
    switch (bytes) {
    case 1:
        Op<uint8_t>::Run(args...);
        break;
    case 2:
        Op<uint16_t>::Run(args...);
        break;
    case 4:
        Op<uint32_t>::Run(args...);
        break;
    default:
        break; // no surface is made with other sizes
    }
}

// Wraps Copy in a class, because a function template cannot be passed as the template argument
// ForPixelSize takes.
template <class P> struct CopyOp {
    static void Run(PixelBuffer& dest, const RECT& destRect, const RECT& clip,
                    const PixelBuffer& src, const RECT& srcRect, const BlitKeys& keys) {
        Copy<P>(dest, destRect, clip, src, srcRect, keys);
    }
};

} // namespace

bool SameFormat(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b) {
    // Flags outside these kinds do not make formats differ. In DDPIXELFORMAT the depth and stencil
    // fields share storage with the RGB ones, so the comparisons below cover depth formats too.
    const DWORD kinds = DDPF_RGB | DDPF_PALETTEINDEXED8 | DDPF_ZBUFFER;
    return (a.dwFlags & kinds) == (b.dwFlags & kinds) && a.dwRGBBitCount == b.dwRGBBitCount &&
           a.dwRBitMask == b.dwRBitMask && a.dwGBitMask == b.dwGBitMask &&
           a.dwBBitMask == b.dwBBitMask;
}

uint32_t PixelMask(const DDPIXELFORMAT& format) {
    const DWORD bits = format.dwRGBBitCount;
    // Shifting a 32-bit value by 32 is undefined, so full-width formats are handled apart. 16 bits
    // give 0xFFFF.
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
}

void CopyPixels(PixelBuffer& dest, const RECT& destRect, const RECT& clip, const PixelBuffer& src,
                const RECT& srcRect, const BlitKeys& keys) {
    if (&src == &dest) {
        // Within one surface the areas may overlap: read from a copy of the source area.
        PixelBuffer area;
        area.CopyArea(src, srcRect);
        // The copy is a different object, so this recursion goes one level deep. Its whole
        // rectangle has the size of srcRect, which keeps the scale unchanged.
        CopyPixels(dest, destRect, clip, area, WholeRect(area), keys);
        return;
    }
    ForPixelSize<CopyOp>(BytesPerPixel(dest.format), dest, destRect, clip, src, srcRect, keys);
}

void FillPixels(PixelBuffer& dest, const RECT& rect, uint32_t pixel) {
    FillRect(dest, rect.left, rect.top, rect.right, rect.bottom, pixel);
}

} // namespace plat::ddraw
