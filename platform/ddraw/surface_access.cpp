// The surface internals other platform services may use.
#include "platform/ddraw/surface_access.h"

#include "platform/ddraw/surface.h"

namespace plat::ddraw {

// Turns DirectDraw interface pointers into the platform's own Surface through Surface::From and
// hands out its parts; a pointer From does not accept gives null, 0 or false.
const PixelBuffer* SurfacePixels(IDirectDrawSurface7* surface) {
    Surface* s = Surface::From(surface);
    if (!s)
        return nullptr;
    // While this surface's buffer is lent to the primary, m_pixels holds other content; Touch
    // brings the right pixels back before they are read.
    s->Touch();
    return &s->Pixels();
}

SurfaceMemory* SurfaceMemoryOf(IDirectDrawSurface7* surface) {
    Surface* s = Surface::From(surface);
    return s ? &s->Memory() : nullptr;
}

IDirectDrawSurface7* AttachedZBuffer(IDirectDrawSurface7* surface) {
    Surface* s = Surface::From(surface);
    return s ? s->ZBuffer() : nullptr;
}

DWORD SurfaceCaps(IDirectDrawSurface7* surface) {
    Surface* s = Surface::From(surface);
    return s ? s->Caps() : 0;
}

bool SurfaceIsLost(IDirectDrawSurface7* surface) {
    Surface* s = Surface::From(surface);
    // False for a pointer From rejects too, so false alone does not mean usable.
    return s && SurfaceIsLost(*s);
}

Surface* OwnSurface(IDirectDrawSurface7* surface) {
    return Surface::From(surface);
}

bool SurfaceIsLost(const Surface& surface) {
    return surface.Lost();
}

SurfaceMemory& SurfaceMemoryOf(Surface& surface) {
    return surface.Memory();
}

} // namespace plat::ddraw
