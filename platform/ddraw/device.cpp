// Surface loss across the surfaces of one DirectDraw object.
#include "platform/ddraw/device.h"

#include "platform/ddraw/surface.h"

namespace plat::ddraw {

void Device::LoseSurfaces() {
    for (Surface* surface : surfaces)
        if (surface->IsPrimary() || surface->InVideoMemory())
            surface->Lose();
}

} // namespace plat::ddraw
