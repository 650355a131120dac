// BitBlt: block copies between DCs, converted into the destination's pixel format.
#include "platform/core/calls.h"
#include "platform/gdi/gdi_object.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Narrows a span of n pixels starting at a (destination) and b (source) to the part that lies
// on both buffers of widths wa and wb; the first pixel's offset goes to skip.
int64_t Overlap(int64_t a, int64_t b, int64_t n, int64_t wa, int64_t wb, int64_t& skip) {
    skip = std::max<int64_t>({0, -a, -b});
    const int64_t end = std::min({n, wa - a, wb - b});
    return end > skip ? end - skip : 0;
}

bool SameLayout(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b) {
    return a.dwFlags == b.dwFlags && a.dwRGBBitCount == b.dwRGBBitCount &&
           a.dwRBitMask == b.dwRBitMask && a.dwGBitMask == b.dwGBitMask &&
           a.dwBBitMask == b.dwBBitMask;
}

void CopyBlock(plat::PixelBuffer& dest, int dx, int dy, const plat::PixelBuffer& src, int sx,
               int sy, int w, int h, const PALETTEENTRY* destColours,
               const PALETTEENTRY* srcColours) {
    const bool sameColours = !destColours || !srcColours ||
                             std::memcmp(destColours, srcColours, 256 * sizeof(PALETTEENTRY)) == 0;
    if (SameLayout(dest.format, src.format) && sameColours) {
        const size_t bytes = static_cast<size_t>(plat::BytesPerPixel(dest.format));
        // Rows in the order that never overwrites a source row still to be read.
        const bool upward = &dest == &src && dy > sy;
        for (int i = 0; i < h; ++i) {
            const int r = upward ? h - 1 - i : i;
            std::memmove(dest.Row(dy + r) + dx * bytes, src.Row(sy + r) + sx * bytes, w * bytes);
        }
        return;
    }
    // Through a colour: each channel truncated into the destination's width. Different
    // formats never share a buffer, so no row can be overwritten before it is read.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = plat::PixelToColor(src.Get(sx + x, sy + y), src.format, srcColours);
            dest.Put(dx + x, dy + y, plat::ColorToPixel(c, dest.format, destColours));
        }
}

} // namespace

EXTERN_C BOOL WINAPI BitBlt(HDC destHandle, int x, int y, int width, int height, HDC srcHandle,
                            int srcX, int srcY, DWORD rop) {
    if (plat::Enter("BitBlt", "%p, %d, %d, %d, %d, %p, %d, %d, 0x%08X",
                    static_cast<void*>(destHandle), x, y, width, height,
                    static_cast<void*>(srcHandle), srcX, srcY, rop))
        return FALSE;
    const plat::gdi::Dc* destDc = plat::gdi::FindDc(destHandle);
    const plat::gdi::Dc* srcDc = plat::gdi::FindDc(srcHandle);
    if (!destDc || !srcDc || rop != SRCCOPY || width < 0 || height < 0)
        return FALSE;
    plat::PixelBuffer* dest = destDc->Pixels();
    const plat::PixelBuffer* src = srcDc->Pixels();
    if (!dest || !src)
        return FALSE;
    int64_t skipX = 0, skipY = 0;
    const int64_t w = Overlap(x, srcX, width, dest->width, src->width, skipX);
    const int64_t h = Overlap(y, srcY, height, dest->height, src->height, skipY);
    if (w > 0 && h > 0)
        CopyBlock(*dest, static_cast<int>(x + skipX), static_cast<int>(y + skipY), *src,
                  static_cast<int>(srcX + skipX), static_cast<int>(srcY + skipY),
                  static_cast<int>(w), static_cast<int>(h), destDc->Colours(), srcDc->Colours());
    return TRUE;
}
