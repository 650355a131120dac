// Clipping in clip space: Direct3D's 0 <= z <= w and the guard band around the viewport.
#pragma once

#include "platform/raster/clip_vertex.h"

#include <cstdint>

namespace plat::raster {

inline constexpr int kClipPlanes = 6;
inline constexpr int kMaxClippedVertices = 3 + kClipPlanes;

// The planes v lies outside of (NaN counts as outside every one).
uint32_t Outcode(const ClipVertex& v, float guardX, float guardY);

// Clips the triangle against the planes of mask; returns the vertex count of the convex
// polygon written to out (at most kMaxClippedVertices, fewer than 3 when nothing is left).
// Its outcodes are not kept.
int ClipTriangle(const ClipVertex triangle[3], uint32_t mask, float guardX, float guardY,
                 ClipVertex out[kMaxClippedVertices]);

} // namespace plat::raster
