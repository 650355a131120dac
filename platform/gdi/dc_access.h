// Device contexts over pixel memory owned by another service (DirectDraw surfaces): GDI draws
// straight into the pixels while the DC exists.
#pragma once

#include "platform/core/pixels.h"

#include <windows.h>

namespace plat::gdi {

// A DC that reads and writes pixels; palette (256 entries, copied) gives the colours of an
// 8-bit format and may be null otherwise. pixels must outlive the DC.
HDC CreateSurfaceDC(PixelBuffer* pixels, const PALETTEENTRY* palette);
// Ends a DC made by CreateSurfaceDC; false for any other handle.
bool DeleteSurfaceDC(HDC dc);

} // namespace plat::gdi
