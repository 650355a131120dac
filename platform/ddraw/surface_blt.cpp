// Blt and BltFast: copies between surfaces, colour fills, colour keys, stretching and
// clipping.
#include "platform/core/calls.h"
#include "platform/ddraw/blit.h"
#include "platform/ddraw/clipper.h"
#include "platform/ddraw/rects.h"
#include "platform/ddraw/surface.h"
#include "platform/ddraw/trace_text.h"

#include <cstdint>

namespace plat::ddraw {

namespace {

// Checks and carries out block transfers onto a surface. Blt and BltFast each validate flags,
// surfaces and rectangles in their own way, then meet in CopyFrom, which either hands the source's
// memory to the primary or copies pixel by pixel rules of key and clip. Colour fills stay in Blt
// and need no source. Pixels are written through a SurfaceWrite on m_memory, except in a
// hand-over, which swaps the buffers instead.
const DWORD kBltFlags = DDBLT_COLORFILL | DDBLT_DDFX | DDBLT_KEYSRC | DDBLT_KEYDEST | DDBLT_WAIT;
const DWORD kBltFastFlags = DDBLTFAST_SRCCOLORKEY | DDBLTFAST_DESTCOLORKEY | DDBLTFAST_WAIT;
// Tearing cannot happen on this screen, so the request is met by doing nothing.
const DWORD kBltEffects = DDBLTFX_NOTEARING;

} // namespace

// Relies on the callers for usable surfaces and checked rectangles. destRect sets the position and
// scale, clip the part of it that may be written; no format conversion is done, so both formats
// must match.
HRESULT Surface::CopyFrom(const RECT& destRect, const RECT& clip, Surface& src, const RECT& srcRect,
                          bool sourceKey, bool destKey) {
    if (!SameFormat(m_pixels.format, src.m_pixels.format))
        return DDERR_INVALIDPIXELFORMAT;
    BlitKeys keys;
    if (sourceKey) {
        if (!src.m_srcKey)
            return DDERR_NOCOLORKEY;
        // Bits outside the pixel format are dropped from the key, as a stored pixel can never have
        // them and the comparison would always fail.
        keys.source = src.m_srcKey->dwColorSpaceLowValue & PixelMask(src.m_pixels.format);
    }
    if (destKey) {
        if (!m_destKey)
            return DDERR_NOCOLORKEY;
        keys.dest = m_destKey->dwColorSpaceLowValue & PixelMask(m_pixels.format);
    }
    const RECT whole = WholeRect(m_pixels);
    // Only a copy that replaces every pixel may become a hand-over: a key or a smaller clip would
    // have to keep some of the old destination pixels. LendTo itself checks that the sizes agree.
    const bool wholeCopy = !sourceKey && !destKey && SameRect(destRect, whole) &&
                           SameRect(clip, whole) && SameRect(srcRect, WholeRect(src.m_pixels));
    // A hand-over reports the change itself.
    if (wholeCopy && src.LendTo(*this))
        return DD_OK;
    // A source whose buffer is lent out must take its pixels back before they are read.
    src.Touch();
    SurfaceWrite write(m_memory);
    CopyPixels(write.Pixels(), destRect, clip, src.m_pixels, srcRect, keys);
    return DD_OK;
}

HRESULT Surface::Blt(LPRECT destRect, LPDIRECTDRAWSURFACE7 source, LPRECT srcRect, DWORD flags,
                     LPDDBLTFX fx) {
    // The rectangles' text only for the trace: Blt runs several times a frame.
    const bool tracing = Tracing();
    if (Enter("IDirectDrawSurface7::Blt", "dest=%s src=%p srcRect=%s flags=0x%X fx=%p",
              tracing ? RectText(destRect).c_str() : "", static_cast<void*>(source),
              tracing ? RectText(srcRect).c_str() : "", flags, static_cast<void*>(fx)))
        return DDERR_GENERIC;
    if (flags & ~kBltFlags)
        return DDERR_INVALIDPARAMS;
    const bool fill = (flags & DDBLT_COLORFILL) != 0;
    // Both flags make the code below read fx, so the record is checked for either one.
    if ((flags & (DDBLT_COLORFILL | DDBLT_DDFX)) && (!fx || fx->dwSize != sizeof(DDBLTFX)))
        return DDERR_INVALIDPARAMS;
    if ((flags & DDBLT_DDFX) && (fx->dwDDFX & ~kBltEffects))
        return DDERR_UNSUPPORTED;
    // A fill ignores the source pointer, even an invalid one; from here on a null src means a
    // fill.
    Surface* src = fill ? nullptr : From(source);
    if (!fill && !src)
        return DDERR_INVALIDPARAMS;
    if (HRESULT hr = Usable(); hr != DD_OK)
        return hr;
    if (src)
        if (HRESULT hr = src->Usable(); hr != DD_OK)
            return hr;

    const RECT from = src ? (srcRect ? *srcRect : WholeRect(src->m_pixels)) : RECT{};
    if (src && !RectInside(from, src->m_pixels))
        return DDERR_INVALIDRECT;
    const RECT to = destRect ? *destRect : WholeRect(m_pixels);
    RECT clip = to;
    if (m_clipper) {
        // An empty or reversed rectangle is refused before the intersection, since an empty result
        // there counts as success.
        if (!ProperRect(to))
            return DDERR_INVALIDRECT;
        std::optional<RECT> visible = m_clipper->VisibleRect();
        if (!visible)
            return DDERR_NOHWND;
        // With a clipper the destination may hang over the edge: (-10,0,90,50) on a fully visible
        // 640x480 surface gives the clip (0,0,90,50). The rectangle in to stays whole, so the
        // scale and source offset are still worked out from it.
        clip = Intersect(Intersect(to, *visible), WholeRect(m_pixels));
        if (!ProperRect(clip))
            return DD_OK; // wholly outside the visible area: nothing to draw
    } else if (!RectInside(to, m_pixels)) {
        return DDERR_INVALIDRECT;
    }

    if (fill) {
        // The second argument is true when the fill covers the whole surface, so none of the old
        // content survives.
        SurfaceWrite write(m_memory, SameRect(clip, WholeRect(m_pixels)));
        FillPixels(write.Pixels(), clip, fx->dwFillColor & PixelMask(m_pixels.format));
        return DD_OK;
    }
    return CopyFrom(to, clip, *src, from, flags & DDBLT_KEYSRC, flags & DDBLT_KEYDEST);
}

HRESULT Surface::BltFast(DWORD x, DWORD y, LPDIRECTDRAWSURFACE7 source, LPRECT srcRect,
                         DWORD trans) {
    if (Enter("IDirectDrawSurface7::BltFast", "x=%u y=%u src=%p srcRect=%s trans=0x%X", x, y,
              static_cast<void*>(source), Tracing() ? RectText(srcRect).c_str() : "", trans))
        return DDERR_GENERIC;
    const DWORD keys = trans & (DDBLTFAST_SRCCOLORKEY | DDBLTFAST_DESTCOLORKEY);
    // Unlike Blt, which accepts both keys together, one call here takes at most one key.
    if ((trans & ~kBltFastFlags) || keys == (DDBLTFAST_SRCCOLORKEY | DDBLTFAST_DESTCOLORKEY))
        return DDERR_INVALIDPARAMS;
    Surface* src = From(source);
    if (!src)
        return DDERR_INVALIDPARAMS;
    if (HRESULT hr = Usable(); hr != DD_OK)
        return hr;
    if (HRESULT hr = src->Usable(); hr != DD_OK)
        return hr;
    const RECT from = srcRect ? *srcRect : WholeRect(src->m_pixels);
    if (!RectInside(from, src->m_pixels))
        return DDERR_INVALIDRECT;
    // BltFast neither clips nor stretches: the block must land wholly inside.
    const int64_t right = static_cast<int64_t>(x) + (from.right - from.left);
    const int64_t bottom = static_cast<int64_t>(y) + (from.bottom - from.top);
    // The sums are 64-bit so that a huge x cannot wrap: 0xFFFFFFF0 plus a width of 32 would be 16
    // in 32 bits and pass, but is 4294967312 here and fails.
    if (right > m_pixels.width || bottom > m_pixels.height)
        return DDERR_INVALIDRECT;
    const RECT to{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(right),
                  static_cast<LONG>(bottom)};
    // The destination doubles as the clip, as it is already known to lie inside.
    return CopyFrom(to, to, *src, from, keys == DDBLTFAST_SRCCOLORKEY,
                    keys == DDBLTFAST_DESTCOLORKEY);
}

} // namespace plat::ddraw
