// Clipping in clip space: Direct3D's 0 <= z <= w and the guard band around the viewport.
#pragma once

#include "platform/raster/clip_vertex.h"
#include "platform/raster/vector_math.h"
#include "platform/core/lanes.h"

#include <cstdint>

namespace plat::raster {

inline constexpr int kClipPlanes = 6;
inline constexpr int kMaxClippedVertices = 3 + kClipPlanes;

// The planes a vertex at clip position c = (x, y, z, w) lies outside of, in ClipTriangle's
// order: near, far, left, right, bottom, top, with guard = (guardX, guardX, guardY, guardY).
// Each bit is "not d >= 0" for the plane's distance d, so that a NaN distance is outside; the
// distances are ClipTriangle's, four at a time (gx + x is x + gx, gx + -x is gx - x, and
// z - 0 is z as far as the sign test can tell).
inline uint32_t Outcode(Float4 c, Float4 guard) {
    const Float4 zero = {0.0f, 0.0f, 0.0f, 0.0f}, alternate = {1.0f, -1.0f, 1.0f, -1.0f};
    const Float4 sides =
        guard * Broadcast<3>(c) + __builtin_shufflevector(c, c, 0, 0, 1, 1) * alternate;
    const Float4 depth =
        __builtin_shufflevector(c, c, 2, 3, 2, 3) - __builtin_shufflevector(zero, c, 2, 6, 3, 7);
    return static_cast<uint32_t>(lanes::movemask_ps(lanes::cmpnge_ps(depth, zero)) & 3) |
           static_cast<uint32_t>(lanes::movemask_ps(lanes::cmpnge_ps(sides, zero))) << 2;
}

// Clips the triangle against the planes of mask; returns the vertex count of the convex
// polygon written to out (at most kMaxClippedVertices, fewer than 3 when nothing is left).
// Its outcodes are not kept.
int ClipTriangle(const ClipVertex triangle[3], uint32_t mask, float guardX, float guardY,
                 ClipVertex out[kMaxClippedVertices]);

} // namespace plat::raster
