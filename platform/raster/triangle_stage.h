// The triangle stage: flat shading, clipping, projection to the viewport with snapping to
// 28.4 fixed point, and back-face culling, in front of the rasterizer.
#pragma once

#include "platform/raster/clip_vertex.h"
#include "platform/raster/pixel_setup.h"
#include "platform/raster/raster.h"

namespace plat::raster {

struct TriangleSetup {
    // Screen x, y and z = clip x, y and z / w x scale + offset (the fourth lanes 0).
    float scale[4], offset[4];
    float guardX, guardY;
    DWORD cullMode;
    bool flat;
    bool perspectiveTexture;
};

TriangleSetup PrepareTriangles(const State& state, float guardX, float guardY);

// Draws the triangle a, b, c (in that order for culling and flat shading).
void DrawTriangle(const TriangleSetup& setup, const PixelSetup& pixels, const ClipVertex& a,
                  const ClipVertex& b, const ClipVertex& c);

} // namespace plat::raster
