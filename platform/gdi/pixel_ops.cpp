// Reading and writing single pixels through a DC, as colours.
#include "platform/core/calls.h"
#include "platform/gdi/gdi_object.h"

namespace {

// The DC's pixels when (x, y) lies on them, else null.
plat::PixelBuffer* PixelsAt(HDC handle, int x, int y, const plat::gdi::Dc*& dc) {
    dc = plat::gdi::FindDc(handle);
    plat::PixelBuffer* pixels = dc ? dc->Pixels() : nullptr;
    return pixels && pixels->Contains(x, y) ? pixels : nullptr;
}

} // namespace

EXTERN_C COLORREF WINAPI GetPixel(HDC handle, int x, int y) {
    if (plat::Enter("GetPixel", "%p, %d, %d", static_cast<void*>(handle), x, y))
        return CLR_INVALID;
    const plat::gdi::Dc* dc = nullptr;
    plat::PixelBuffer* pixels = PixelsAt(handle, x, y, dc);
    if (!pixels)
        return CLR_INVALID;
    return plat::PixelToColor(pixels->Get(x, y), pixels->format, dc->Colours());
}

EXTERN_C COLORREF WINAPI SetPixel(HDC handle, int x, int y, COLORREF color) {
    if (plat::Enter("SetPixel", "%p, %d, %d, 0x%06X", static_cast<void*>(handle), x, y, color))
        return CLR_INVALID;
    const plat::gdi::Dc* dc = nullptr;
    plat::PixelBuffer* pixels = PixelsAt(handle, x, y, dc);
    if (!pixels)
        return CLR_INVALID;
    const uint32_t pixel = plat::ColorToPixel(color & 0x00FFFFFF, pixels->format, dc->Colours());
    pixels->Put(x, y, pixel);
    // The colour the pixel really shows, as the real platform reports it.
    return plat::PixelToColor(pixel, pixels->format, dc->Colours());
}
