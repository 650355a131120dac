// What the rasterizer looks at in a triangle before it picks a path: the pixels it may cover
// and whether its vertices share one colour.
#pragma once

#include "platform/raster/pixel_setup.h"
#include "platform/raster/screen_vertex.h"
#include "platform/raster/small_triangle.h"

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

namespace plat::raster {

// The vertices' bounding box in sub-pixels, ends included: least x and y, greatest x and y.
// Doubles hold every position exactly and give the least and greatest of two at once.
inline __m128i BoundsOf(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2) {
    static_assert(offsetof(ScreenVertex, x) == 0 && offsetof(ScreenVertex, y) == 4);
    const auto position = [](const ScreenVertex& v) {
        return _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&v)));
    };
    const __m128d p0 = position(v0), p1 = position(v1), p2 = position(v2);
    return _mm_unpacklo_epi64(_mm_cvttpd_epi32(_mm_min_pd(_mm_min_pd(p0, p1), p2)),
                              _mm_cvttpd_epi32(_mm_max_pd(_mm_max_pd(p0, p1), p2)));
}

// Whether bounds reach over more than extent sub-pixels in x or in y.
inline bool Wider(__m128i bounds, int32_t extent) {
    const __m128i spans = _mm_sub_epi32(_mm_shuffle_epi32(bounds, _MM_SHUFFLE(3, 2, 3, 2)), bounds);
    const __m128i over = _mm_cmpgt_epi32(spans, _mm_set1_epi32(extent));
    return (_mm_movemask_ps(_mm_castsi128_ps(over)) & 3) != 0;
}

// The first and last pixel centres (whole pixels) within the bounds and the scissor.
inline PixelBox PixelsWithin(__m128i bounds, const Scissor& scissor) {
    // Shifts round down.
    constexpr int32_t kBelowPixel = kSubpixelScale - 1;
    const __m128i centres = _mm_srai_epi32(
        _mm_add_epi32(bounds, _mm_setr_epi32(kBelowPixel, kBelowPixel, 0, 0)), kSubpixelBits);
    // The lesser of two values is the complement of the greater of their complements: one max
    // clamps both ends, to the scissor's x0 and y0 and to the complements of x1 - 1 and y1 - 1,
    // -x1 and -y1.
    static_assert(sizeof(Scissor) == 4 * sizeof(int) && sizeof(PixelBox) == 4 * sizeof(int));
    const __m128i flip = _mm_setr_epi32(0, 0, -1, -1);
    const __m128i limits = _mm_sub_epi32(
        _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&scissor)), flip), flip);
    const __m128i flipped = _mm_xor_si128(centres, flip);
    const __m128i greater = _mm_cmpgt_epi32(flipped, limits);
    const __m128i clamped =
        _mm_or_si128(_mm_and_si128(greater, flipped), _mm_andnot_si128(greater, limits));
    PixelBox box;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&box), _mm_xor_si128(clamped, flip));
    return box;
}

// Whether the three vertices have one diffuse colour, as == compares floats: the first
// specular channel, which follows the diffuse ones, is read and ignored.
inline bool SameDiffuse(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2) {
    static_assert(offsetof(ScreenVertex, specular) == offsetof(ScreenVertex, diffuse) + 12);
    const __m128 d0 = _mm_loadu_ps(v0.diffuse);
    const __m128 same = _mm_and_ps(_mm_cmpeq_ps(d0, _mm_loadu_ps(v1.diffuse)),
                                   _mm_cmpeq_ps(d0, _mm_loadu_ps(v2.diffuse)));
    return (_mm_movemask_ps(same) & 7) == 7;
}

} // namespace plat::raster
