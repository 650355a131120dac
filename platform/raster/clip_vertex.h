// A vertex after transform and lighting, in clip space: what clipping interpolates.
#pragma once

#include <cstdint>

namespace plat::raster {

struct ClipVertex {
    float x, y, z, w;
    float diffuse[3];  // r, g, b from 0 to 1
    float specular[3]; // r, g, b from 0 to 1
    float u, v;        // the stage 0 texture coordinates
    uint32_t outcode;  // one bit for each clip plane the vertex lies outside of
};

} // namespace plat::raster
