// A vertex after projection and snapping: what the triangle stage hands the rasterizer.
#pragma once

#include "platform/raster/raster_config.h"

#include <cstdint>

namespace plat::raster {

// A vertex in screen space.
struct ScreenVertex {
    int32_t x, y;      // 1 / kSubpixelScale pixels
    float z;           // 0 to 1
    float oow;         // 1 / w, or 1 without perspective-correct texturing
    float diffuse[3];  // 0 to 1
    float specular[3]; // 0 to 1
    float uow, vow;    // texture coordinates times oow
};

} // namespace plat::raster
