// What the rest of the platform (GDI, Direct3D, the backends) may know of a DirectDraw
// surface: its pixel memory and its attachments. The system's code never includes this.
#pragma once

#include <ddraw.h>

#include "platform/core/pixels.h"
#include "platform/core/surface_write.h"

namespace plat::ddraw {

// The pixels of a surface made by this platform's DirectDraw, to read now; null for a null or
// foreign pointer. A lost surface keeps its buffer (its content is undefined until restored).
const PixelBuffer* SurfacePixels(IDirectDrawSurface7* surface);
// The same surface's memory, which lives as long as the surface: every writer outside
// DirectDraw writes it through a SurfaceWrite, and its write count tells whether anyone wrote
// it since. Null for a null or foreign pointer.
SurfaceMemory* SurfaceMemoryOf(IDirectDrawSurface7* surface);
// The first attached surface with DDSCAPS_ZBUFFER, without a new reference; null for none.
IDirectDrawSurface7* AttachedZBuffer(IDirectDrawSurface7* surface);
// The caps the surface really got (DDSCAPS_SYSTEMMEMORY or DDSCAPS_VIDEOMEMORY among them).
DWORD SurfaceCaps(IDirectDrawSurface7* surface);
bool SurfaceIsLost(IDirectDrawSurface7* surface);

// The same surface as the platform's own object; null for a null or foreign pointer. A holder
// of a reference may keep it, and the calls of every draw below spare the type test.
class Surface;
Surface* OwnSurface(IDirectDrawSurface7* surface);
bool SurfaceIsLost(const Surface& surface);
SurfaceMemory& SurfaceMemoryOf(Surface& surface);

} // namespace plat::ddraw
