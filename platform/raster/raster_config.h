// The limits and fixed precisions of the software pipeline, in one place.
#pragma once

#include <cstdint>

namespace plat::raster {

// Screen positions are snapped to 1/16 pixel (28.4 fixed point) before triangle set-up.
inline constexpr int kSubpixelBits = 4;
inline constexpr int kSubpixelScale = 1 << kSubpixelBits;

// Triangles may reach this many pixels past each side of the viewport before they are clipped
// geometrically; within it they are only scissored, which keeps shared edges exact.
inline constexpr float kGuardBandPixels = 4096.0f;

// Render targets and textures larger than this are refused, which bounds every fixed-point
// coordinate of the set-up.
inline constexpr int kMaxSurfaceSize = 8192;

// One draw call: at most this many vertices and this many primitives (16-bit indices).
inline constexpr uint32_t kMaxVertices = 0xFFFF;
inline constexpr uint32_t kMaxPrimitives = 0xFFFF;

inline constexpr int kMaxActiveLights = 8;
inline constexpr int kMaxTextureStages = 8;      // stage states kept; stage 0 is drawn
inline constexpr int kMaxTextureCoordinates = 8; // coordinate sets a vertex may carry

// State records are indexed by the Direct3D state numbers.
inline constexpr int kRenderStateSlots = 256;
inline constexpr int kTextureStageStateSlots = 32;

// Interpolated colours carry 1.0 as 1 << kColorBits; depth carries kDepthFractionBits below
// the depth buffer's own unit.
inline constexpr int kColorBits = 24;
inline constexpr int kDepthFractionBits = 24;

} // namespace plat::raster
