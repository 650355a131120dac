// The surface internals other platform services may use.
#include "platform/ddraw/surface_access.h"

#include "platform/ddraw/surface.h"

namespace plat::ddraw {

PixelBuffer* SurfacePixels(IDirectDrawSurface7* surface) {
    Surface* s = Surface::From(surface);
    return s ? &s->Pixels() : nullptr;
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
    return s && s->Lost();
}

void SurfaceChanged(IDirectDrawSurface7* surface) {
    if (Surface* s = Surface::From(surface))
        s->Changed();
}

} // namespace plat::ddraw
