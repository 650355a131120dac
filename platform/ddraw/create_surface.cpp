// CreateSurface: checks a surface description, places the surface in video or system memory
// and makes it.
#include "platform/core/calls.h"
#include "platform/ddraw/blit.h"
#include "platform/ddraw/direct_draw.h"
#include "platform/ddraw/screen_mode.h"
#include "platform/ddraw/surface.h"

#include <new>

namespace plat::ddraw {

namespace {

// Turns a surface description into a SurfaceRequest and then into a Surface. After the general
// checks the path splits: the primary surface takes its size and format from the display, other
// surfaces from the description. Video memory is reserved only after the description has passed
// its checks, so the one step that can fail with a reservation held is making the surface, and the
// handler there gives the memory back.
const DWORD kDescFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT |
                         DDSD_TEXTURESTAGE | DDSD_CKSRCBLT | DDSD_CKDESTBLT;
// These bits are taken out of the caller's caps and replaced by the placement the surface really
// got.
const DWORD kPlacementCaps = DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;
const DWORD kKindCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_OFFSCREENPLAIN | DDSCAPS_TEXTURE |
                        DDSCAPS_3DDEVICE | DDSCAPS_ZBUFFER;
const DWORD kKnownCaps = kKindCaps | kPlacementCaps | DDSCAPS_WRITEONLY;
const DWORD kTextureStages = 8;
const int kMaxSurfaceSize = 16384;
// 256 MiB. The limit on the sides alone would let through a 16384 x 16384 surface at 32 bits,
// which needs 1 GiB.
const size_t kMaxSurfaceBytes = size_t{256} << 20;

HRESULT CheckCaps(DWORD caps) {
    // Unknown bits are refused, not ignored. System and video memory exclude each other, and local
    // video memory has to be asked for together with video memory.
    if ((caps & ~kKnownCaps) || (caps & DDSCAPS_SYSTEMMEMORY && caps & DDSCAPS_VIDEOMEMORY) ||
        (caps & DDSCAPS_LOCALVIDMEM && !(caps & DDSCAPS_VIDEOMEMORY)))
        return DDERR_INVALIDCAPS;
    // DDSCAPS_3DDEVICE is left out of this list, so the primary surface can also be a render
    // target.
    if (caps & DDSCAPS_PRIMARYSURFACE &&
        caps & (DDSCAPS_OFFSCREENPLAIN | DDSCAPS_TEXTURE | DDSCAPS_ZBUFFER | DDSCAPS_SYSTEMMEMORY))
        return DDERR_INVALIDCAPS;
    if (caps & DDSCAPS_ZBUFFER &&
        caps & (DDSCAPS_OFFSCREENPLAIN | DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE))
        return DDERR_INVALIDCAPS;
    return DD_OK;
}

bool OfferedColourFormat(const DDPIXELFORMAT& f) {
    // The flags must match exactly, because SameFormat looks only at the kind bits and would let
    // other flags through.
    for (const DDPIXELFORMAT& offered : {Format8Palettized(), Format565(), Format555(), Format32()})
        if (f.dwFlags == offered.dwFlags && SameFormat(f, offered))
            return true;
    return false;
}

bool OfferedDepthFormat(const DDPIXELFORMAT& f) {
    // Stencil is the only flag allowed beside depth. The depth mask must not be zero, but its bits
    // are not compared with the depth.
    return (f.dwFlags & DDPF_ZBUFFER) && !(f.dwFlags & ~(DDPF_ZBUFFER | DDPF_STENCILBUFFER)) &&
           (f.dwZBufferBitDepth == 16 || f.dwZBufferBitDepth == 32) && f.dwZBitMask != 0;
}

// The pixel format an off-screen surface gets: the one asked for, or the display's.
HRESULT ChooseFormat(const DDSURFACEDESC2& desc, bool depth, DDPIXELFORMAT& format) {
    if (!(desc.dwFlags & DDSD_PIXELFORMAT)) {
        if (depth)
            return DDERR_INVALIDPIXELFORMAT; // a Z-buffer has no display format to fall back to
        format = CurrentFormat();
        return DD_OK;
    }
    format = desc.ddpfPixelFormat;
    if (format.dwSize != sizeof(DDPIXELFORMAT))
        return DDERR_INVALIDPARAMS;
    return (depth ? OfferedDepthFormat(format) : OfferedColourFormat(format))
               ? DD_OK
               : DDERR_INVALIDPIXELFORMAT;
}

} // namespace

HRESULT DirectDraw::CreateSurface(LPDDSURFACEDESC2 desc, LPDIRECTDRAWSURFACE7* surface,
                                  IUnknown* outer) {
    if (Enter("IDirectDraw7::CreateSurface", "flags=0x%X caps=0x%X size=%ux%u",
              desc ? desc->dwFlags : 0, desc ? desc->ddsCaps.dwCaps : 0, desc ? desc->dwWidth : 0,
              desc ? desc->dwHeight : 0))
        return DDERR_GENERIC;
    if (!surface)
        return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    // Flags outside kDescFlags are refused so that a field the caller filled in is not silently
    // ignored. Aggregation through outer is not offered.
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2) || outer || (desc->dwFlags & ~kDescFlags))
        return DDERR_INVALIDPARAMS;
    // Without DDSD_CAPS the field has no meaning and counts as 0, which ends up as a plain
    // off-screen surface below.
    const DWORD caps = (desc->dwFlags & DDSD_CAPS) ? desc->ddsCaps.dwCaps : 0;
    if (HRESULT hr = CheckCaps(caps); hr != DD_OK)
        return hr;

    SurfaceRequest request;
    if (desc->dwFlags & DDSD_CKSRCBLT)
        request.srcKey = desc->ddckCKSrcBlt;
    if (desc->dwFlags & DDSD_CKDESTBLT)
        request.destKey = desc->ddckCKDestBlt;
    if (desc->dwFlags & DDSD_TEXTURESTAGE) {
        if (!(caps & DDSCAPS_TEXTURE) || desc->dwTextureStage >= kTextureStages)
            return DDERR_INVALIDPARAMS;
        request.textureStage = desc->dwTextureStage;
    }

    if (caps & DDSCAPS_PRIMARYSURFACE) {
        // The screen itself: its size and format are the display mode's.
        if (desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT))
            return DDERR_INVALIDPARAMS;
        if (!m_device->coopFlags)
            return DDERR_NOCOOPERATIVELEVELSET;
        if (m_device->primary)
            return DDERR_PRIMARYSURFACEALREADYEXISTS;
        const DisplayMode mode = CurrentMode();
        request.width = mode.width;
        request.height = mode.height;
        request.format = CurrentFormat();
        request.caps =
            (caps & ~kPlacementCaps) | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM | DDSCAPS_VISIBLE;
    } else {
        // The sizes are compared as unsigned numbers before the casts to int, so 0xFFFFFFFF is
        // refused and cannot turn into -1.
        if ((desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT) ||
            desc->dwWidth < 1 || desc->dwHeight < 1 || desc->dwWidth > kMaxSurfaceSize ||
            desc->dwHeight > kMaxSurfaceSize)
            return DDERR_INVALIDPARAMS;
        if (HRESULT hr = ChooseFormat(*desc, caps & DDSCAPS_ZBUFFER, request.format); hr != DD_OK)
            return hr;
        request.width = static_cast<int>(desc->dwWidth);
        request.height = static_cast<int>(desc->dwHeight);
        const size_t bytes = static_cast<size_t>(PitchFor(request.width, request.format)) *
                             static_cast<size_t>(request.height);
        if (bytes > kMaxSurfaceBytes)
            return DDERR_OUTOFMEMORY;
        // Asked-for video memory must fit; without a request, video memory when it fits.
        bool video = false;
        if (!(caps & DDSCAPS_SYSTEMMEMORY)) {
            video = m_device->videoMemory->Reserve(bytes);
            if (!video && (caps & DDSCAPS_VIDEOMEMORY))
                return DDERR_OUTOFVIDEOMEMORY;
        }
        // Records what was reserved, so that the same amount can be released later; 0 for system
        // memory.
        request.videoBytes = video ? bytes : 0;
        request.caps = (caps & ~kPlacementCaps) |
                       (video ? DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM : DDSCAPS_SYSTEMMEMORY);
        // Tests the caller's caps: a request that names only a placement, write-only access or
        // nothing becomes a plain off-screen surface.
        if (!(caps & kKindCaps))
            request.caps |= DDSCAPS_OFFSCREENPLAIN;
    }

    try {
        *surface = new Surface(m_device, request);
    } catch (const std::bad_alloc&) {
        // A constructor that throws leaves no object whose destructor could return the memory, so
        // the reservation is given back here.
        m_device->videoMemory->Release(request.videoBytes);
        return DDERR_OUTOFMEMORY;
    }
    return DD_OK;
}

} // namespace plat::ddraw
