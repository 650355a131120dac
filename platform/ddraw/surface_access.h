// What the rest of the platform (GDI, Direct3D, the backends) may know of a DirectDraw
// surface: its pixel memory and its attachments. The system's code never includes this.
#pragma once

#include <ddraw.h>

#include "platform/core/pixels.h"
#include "platform/ddraw/write_count.h"

#include <cstdint>

namespace plat::ddraw {

// The pixel memory of a surface made by this platform's DirectDraw, with the surface's own
// pixels in it; null for a null or foreign pointer. A lost surface keeps its buffer (its
// content is undefined until restored). A holder of the pointer calls SurfaceWillChange before
// each later use: DirectDraw may meanwhile have handed the memory to the primary surface.
PixelBuffer* SurfacePixels(IDirectDrawSurface7* surface);
// The first attached surface with DDSCAPS_ZBUFFER, without a new reference; null for none.
IDirectDrawSurface7* AttachedZBuffer(IDirectDrawSurface7* surface);
// The caps the surface really got (DDSCAPS_SYSTEMMEMORY or DDSCAPS_VIDEOMEMORY among them).
DWORD SurfaceCaps(IDirectDrawSurface7* surface);
bool SurfaceIsLost(IDirectDrawSurface7* surface);
// A writer outside DirectDraw (the rasterizer, GDI) changed the surface's pixels; a primary
// surface is presented again.
void SurfaceChanged(IDirectDrawSurface7* surface);

// The same surface as the platform's own object; null for a null or foreign pointer. A holder
// of a reference may keep it, and the calls of every draw below spare the type test.
class Surface;
Surface* OwnSurface(IDirectDrawSurface7* surface);
bool SurfaceIsLost(const Surface& surface);
// As above; returns the surface's write count after the write.
uint64_t SurfaceChanged(Surface& surface);
// Before a writer outside DirectDraw reads or writes the surface's pixels through the memory
// SurfacePixels gave (whole: overwrites every one of them). A surface whose write count did not
// change since its last use needs no call.
void SurfaceWillChange(Surface& surface, bool whole = false);
// The surface's write count, which lives as long as the surface.
WriteCount& SurfaceWrites(Surface& surface);
// What the Direct3D device that draws to the surface knows its pixels hold: good while the
// write count is the one noted in it, as DirectDraw keeps it when it hands the pixels over.
KnownFill& SurfaceFill(Surface& surface);

} // namespace plat::ddraw
