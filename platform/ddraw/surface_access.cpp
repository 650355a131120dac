// The surface internals other platform services may use.
#include "platform/ddraw/surface_access.h"

#include "platform/ddraw/surface.h"

namespace plat::ddraw {

PixelBuffer* SurfacePixels(IDirectDrawSurface7* surface) {
    Surface* s = Surface::From(surface);
    if (!s)
        return nullptr;
    s->Touch();
    return &s->Pixels();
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
    return s && SurfaceIsLost(*s);
}

void SurfaceChanged(IDirectDrawSurface7* surface) {
    if (Surface* s = Surface::From(surface))
        SurfaceChanged(*s);
}

Surface* OwnSurface(IDirectDrawSurface7* surface) {
    return Surface::From(surface);
}

bool SurfaceIsLost(const Surface& surface) {
    return surface.Lost();
}

uint64_t SurfaceChanged(Surface& surface) {
    surface.Changed();
    return surface.Writes().Look();
}

void SurfaceWillChange(Surface& surface, bool whole) {
    surface.Touch(whole);
}

WriteCount& SurfaceWrites(Surface& surface) {
    return surface.Writes();
}

KnownFill& SurfaceFill(Surface& surface) {
    return surface.Fill();
}

} // namespace plat::ddraw
