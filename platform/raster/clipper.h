// Clipping in clip space: Direct3D's 0 <= z <= w and the guard band around the viewport.
#pragma once

#include "platform/raster/clip_vertex.h"

#include <cstdint>

namespace plat::raster {

inline constexpr int kClipPlanes = 6;
inline constexpr int kMaxClippedVertices = 3 + kClipPlanes;

// The planes v lies outside of (NaN counts as outside every one), in ClipTriangle's order:
// near, far, left, right, bottom, top; each "not inside" so that NaN is outside.
inline uint32_t Outcode(const ClipVertex& v, float guardX, float guardY) {
    float gx = guardX * v.w, gy = guardY * v.w;
    return static_cast<uint32_t>(!(v.z >= 0.0f)) |
           static_cast<uint32_t>(!(v.w - v.z >= 0.0f)) << 1 |
           static_cast<uint32_t>(!(v.x + gx >= 0.0f)) << 2 |
           static_cast<uint32_t>(!(gx - v.x >= 0.0f)) << 3 |
           static_cast<uint32_t>(!(v.y + gy >= 0.0f)) << 4 |
           static_cast<uint32_t>(!(gy - v.y >= 0.0f)) << 5;
}

// Clips the triangle against the planes of mask; returns the vertex count of the convex
// polygon written to out (at most kMaxClippedVertices, fewer than 3 when nothing is left).
// Its outcodes are not kept.
int ClipTriangle(const ClipVertex triangle[3], uint32_t mask, float guardX, float guardY,
                 ClipVertex out[kMaxClippedVertices]);

} // namespace plat::raster
