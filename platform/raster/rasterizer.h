// Triangle set-up and scan conversion: the top-left fill rule on 28.4 fixed-point positions,
// with pixel centres at integer coordinates, Gouraud colour, depth test and write.
#pragma once

#include "platform/raster/pixel_setup.h"
#include "platform/raster/screen_vertex.h"

#include <cstdint>

namespace plat::raster {

// Twice the signed area in fixed-point units; positive for triangles that run clockwise on
// the screen (y down).
inline int64_t DoubleArea(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    return static_cast<int64_t>(b.x - a.x) * (c.y - a.y) -
           static_cast<int64_t>(c.x - a.x) * (b.y - a.y);
}

// Draws a triangle whose DoubleArea is positive into the scissor of setup.
void RasterizeTriangle(const PixelSetup& setup, const ScreenVertex& v0, const ScreenVertex& v1,
                       const ScreenVertex& v2);

} // namespace plat::raster
