// What the rasterizer looks at in a triangle before it picks a path: the pixels it may cover
// and whether its vertices share one colour.
#pragma once

#include "platform/raster/pixel_setup.h"
#include "platform/raster/screen_vertex.h"
#include "platform/raster/small_triangle.h"
#include "platform/core/lanes.h"

#include <cstddef>
#include <cstdint>

namespace plat::raster {

// The vertices' bounding box in sub-pixels, ends included: least x and y, greatest x and y.
// Doubles hold every position exactly and give the least and greatest of two at once.
inline lanes::Bits BoundsOf(const ScreenVertex& v0, const ScreenVertex& v1,
                            const ScreenVertex& v2) {
    static_assert(offsetof(ScreenVertex, x) == 0 && offsetof(ScreenVertex, y) == 4);
    const auto position = [](const ScreenVertex& v) {
        return lanes::cvtepi32_pd(lanes::loadl_epi64(reinterpret_cast<const lanes::Bits*>(&v)));
    };
    const lanes::Doubles p0 = position(v0), p1 = position(v1), p2 = position(v2);
    return lanes::unpacklo_epi64(lanes::cvttpd_epi32(lanes::min_pd(lanes::min_pd(p0, p1), p2)),
                                 lanes::cvttpd_epi32(lanes::max_pd(lanes::max_pd(p0, p1), p2)));
}

// Whether bounds reach over more than extent sub-pixels in x or in y.
inline bool Wider(lanes::Bits bounds, int32_t extent) {
    const lanes::Bits spans =
        lanes::sub_epi32(lanes::shuffle_epi32<lanes::shuffle_order(3, 2, 3, 2)>(bounds), bounds);
    const lanes::Bits over = lanes::cmpgt_epi32(spans, lanes::set1_epi32(extent));
    return (lanes::movemask_ps(lanes::castsi128_ps(over)) & 3) != 0;
}

// The first and last pixel centres (whole pixels) within the bounds and the scissor.
inline PixelBox PixelsWithin(lanes::Bits bounds, const Scissor& scissor) {
    // Shifts round down.
    constexpr int32_t kBelowPixel = kSubpixelScale - 1;
    const lanes::Bits centres = lanes::srai_epi32(
        lanes::add_epi32(bounds, lanes::setr_epi32(kBelowPixel, kBelowPixel, 0, 0)), kSubpixelBits);
    // The lesser of two values is the complement of the greater of their complements: one max
    // clamps both ends, to the scissor's x0 and y0 and to the complements of x1 - 1 and y1 - 1,
    // -x1 and -y1.
    static_assert(sizeof(Scissor) == 4 * sizeof(int) && sizeof(PixelBox) == 4 * sizeof(int));
    const lanes::Bits flip = lanes::setr_epi32(0, 0, -1, -1);
    const lanes::Bits limits = lanes::sub_epi32(
        lanes::xor_si128(lanes::loadu_si128(reinterpret_cast<const lanes::Bits*>(&scissor)), flip),
        flip);
    const lanes::Bits flipped = lanes::xor_si128(centres, flip);
    const lanes::Bits greater = lanes::cmpgt_epi32(flipped, limits);
    const lanes::Bits clamped =
        lanes::or_si128(lanes::and_si128(greater, flipped), lanes::andnot_si128(greater, limits));
    PixelBox box;
    lanes::storeu_si128(reinterpret_cast<lanes::Bits*>(&box), lanes::xor_si128(clamped, flip));
    return box;
}

// Whether the three vertices have one diffuse colour, as == compares floats: the first
// specular channel, which follows the diffuse ones, is read and ignored.
inline bool SameDiffuse(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2) {
    static_assert(offsetof(ScreenVertex, specular) == offsetof(ScreenVertex, diffuse) + 12);
    const lanes::Floats d0 = lanes::loadu_ps(v0.diffuse);
    const lanes::Floats same = lanes::and_ps(lanes::cmpeq_ps(d0, lanes::loadu_ps(v1.diffuse)),
                                             lanes::cmpeq_ps(d0, lanes::loadu_ps(v2.diffuse)));
    return (lanes::movemask_ps(same) & 7) == 7;
}

} // namespace plat::raster
