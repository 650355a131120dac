// Small one-colour triangles, the particles of the screen saver, on 16-bit colour with a
// 16-bit depth buffer or none: each row of their box in groups of eight pixels, with exact
// edge functions in 16 bits and the depth test and both writes without a branch a pixel.
#pragma once

#include "platform/raster/screen_vertex.h"

namespace plat::raster {

struct PixelSetup;

// The pixels a triangle may cover: its bounding box within the scissor, ends included.
struct PixelBox {
    int left, top, right, bottom;
    bool Empty() const { return left > right || top > bottom; }
};

// Vertices at most this many sub-pixels apart in x and in y keep every edge function of the
// box, divided by kSubpixelScale, inside 16 bits: the farthest the path takes.
inline constexpr int32_t kSmallTriangleExtent = 32 * kSubpixelScale;

// Draws a triangle with positive DoubleArea into the scissor of setup: those this path does
// not take (vertices of different diffuse colours or farther than kSmallTriangleExtent
// apart, depth outside the buffer's range within the box or spread over 256 units of it or
// more, groups of eight that would reach past the end of a buffer row) through RasterizeRows.
using SmallTriangleFunction = void (*)(const PixelSetup& setup, const ScreenVertex& v0,
                                       const ScreenVertex& v1, const ScreenVertex& v2);

// The function for the draws of setup, or null when its pixel stage is not one this path
// takes (other formats, depth layouts, texture or specular).
SmallTriangleFunction SmallTrianglesFor(const PixelSetup& setup);

// The row walk, which draws any triangle with positive DoubleArea into its box, not empty.
void RasterizeRows(const PixelSetup& setup, const ScreenVertex& v0, const ScreenVertex& v1,
                   const ScreenVertex& v2, PixelBox box);

} // namespace plat::raster
