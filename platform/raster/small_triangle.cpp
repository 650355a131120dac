// Eight-pixel groups of small one-colour triangles in SSE2, which every x86-64 processor has.
#include "platform/raster/small_triangle.h"

#include "platform/raster/depth_test.h"
#include "platform/raster/pixel_pack.h"
#include "platform/raster/planes.h"

#include <emmintrin.h>

#include <algorithm>

namespace plat::raster {

namespace {

constexpr int kLanes = 8;

// How the depth test decides: no depth buffer, nearer or equal passes (the default), or any
// set of relations.
enum class DepthKind { None, LessEqual, Any };

// Eight 32-bit lanes in two registers.
struct Lanes {
    __m128i lo, hi;
};

inline Lanes Add(const Lanes& a, __m128i b) {
    return {_mm_add_epi32(a.lo, b), _mm_add_epi32(a.hi, b)};
}

// v + 0, v + d, v + 2d, ... v + 7d.
inline Lanes Ramp(int32_t v, int32_t d) {
    const __m128i step = _mm_set1_epi32(d);
    const __m128i lo = _mm_add_epi32(
        _mm_set1_epi32(v),
        _mm_add_epi32(_mm_add_epi32(_mm_and_si128(step, _mm_setr_epi32(0, -1, -1, -1)),
                                    _mm_and_si128(step, _mm_setr_epi32(0, 0, -1, -1))),
                      _mm_and_si128(step, _mm_setr_epi32(0, 0, 0, -1))));
    return {lo, _mm_add_epi32(lo, _mm_slli_epi32(step, 2))};
}

inline __m128i Select(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

inline __m128i Load(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store(uint8_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// An edge function on the eight pixel centres of a group from pixel (x, y) on: the row
// walk's values, non-negative inside with the top-left rule's bias; and its steps.
struct Edge {
    Lanes values;
    int32_t rowStep, groupStep;
};

inline Edge MakeEdge(const ScreenVertex& p, const ScreenVertex& q, int x, int y) {
    // The box's corner lies within the vertices' extent of p, so that every factor is small.
    const int32_t dx = q.x - p.x, dy = q.y - p.y;
    const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
    const int32_t a = -kSubpixelScale * dy;
    const int32_t e =
        dx * (y * kSubpixelScale - p.y) + dy * (p.x - x * kSubpixelScale) - (topLeft ? 0 : 1);
    return {Ramp(e, a), kSubpixelScale * dx, kLanes * a};
}

// All ones in the 16-bit lanes whose pixel centre lies outside one of the edges.
inline __m128i Outside(const Lanes& e0, const Lanes& e1, const Lanes& e2) {
    const __m128i lo = _mm_or_si128(_mm_or_si128(e0.lo, e1.lo), e2.lo);
    const __m128i hi = _mm_or_si128(_mm_or_si128(e0.hi, e1.hi), e2.hi);
    return _mm_packs_epi32(_mm_srai_epi32(lo, 31), _mm_srai_epi32(hi, 31));
}

// The depth of eight pixels in 16-bit lanes less 0x8000, so that signed comparisons order
// the unsigned words: from a plane value z (kDepthFractionBits fraction bits) stepping by
// dz, as whole units and fractions apart; eight fractions stay below 2^27.
class DepthLanes {
public:
    explicit DepthLanes(int64_t dz)
        : m_units(Ramp(0, static_cast<int32_t>(dz >> kDepthFractionBits))),
          m_fractions(Ramp(0, static_cast<int32_t>(dz & kFraction))) {}

    __m128i At(int64_t z) const {
        const Lanes fractions =
            Add(m_fractions, _mm_set1_epi32(static_cast<int32_t>(z & kFraction)));
        const Lanes units =
            Add(m_units, _mm_set1_epi32(static_cast<int32_t>((z >> kDepthFractionBits) - 0x8000)));
        return _mm_packs_epi32(
            _mm_add_epi32(units.lo, _mm_srli_epi32(fractions.lo, kDepthFractionBits)),
            _mm_add_epi32(units.hi, _mm_srli_epi32(fractions.hi, kDepthFractionBits)));
    }

private:
    static constexpr int64_t kFraction = (int64_t{1} << kDepthFractionBits) - 1;
    Lanes m_units, m_fractions;
};

// Which of the lanes of candidates pass the depth test against zp (and writes their depth).
template <DepthKind K> class DepthGroup {
public:
    DepthGroup(const PixelSetup& s, const FixedPlane& z)
        : m_lanes(z.dx), m_write(s.depthWrite), m_nearer(All(s.depthPass & 1)),
          m_equal(All(s.depthPass & 2)), m_farther(All(s.depthPass & 4)) {}

    __m128i Test(uint8_t* zp, int64_t z, __m128i candidates) const {
        if constexpr (K == DepthKind::None) {
            return candidates;
        } else {
            const __m128i sign = _mm_set1_epi16(-0x8000);
            const __m128i value = m_lanes.At(z);
            const __m128i stored = _mm_xor_si128(Load(zp), sign);
            const __m128i farther = _mm_cmpgt_epi16(value, stored);
            __m128i written;
            if constexpr (K == DepthKind::LessEqual) {
                written = _mm_andnot_si128(farther, candidates);
            } else {
                const __m128i pass = _mm_or_si128(
                    _mm_or_si128(_mm_and_si128(_mm_cmpgt_epi16(stored, value), m_nearer),
                                 _mm_and_si128(_mm_cmpeq_epi16(stored, value), m_equal)),
                    _mm_and_si128(farther, m_farther));
                written = _mm_and_si128(pass, candidates);
            }
            if (m_write)
                Store(zp, _mm_xor_si128(Select(written, value, stored), sign));
            return written;
        }
    }

private:
    static __m128i All(bool on) { return _mm_set1_epi16(on ? -1 : 0); }

    DepthLanes m_lanes;
    bool m_write;
    __m128i m_nearer, m_equal, m_farther;
};

template <ColorFormat F, DepthKind K>
bool DrawSmall(const PixelSetup& s, const ScreenVertex& v0, const ScreenVertex& v1,
               const ScreenVertex& v2, const PixelBox& box) {
    constexpr bool kDepth = K != DepthKind::None;
    const int width = box.right - box.left + 1;
    const int groups = (width + kLanes - 1) / kLanes;
    const int rowEnd = kDepth ? std::min(s.color->width, s.depth->width) : s.color->width;
    if (box.left + groups * kLanes > rowEnd)
        return false;
    const FixedPlane z = kDepth ? DepthPlane(PlaneBuilder(v0, v1, v2, box.left, box.top), v0, v1,
                                             v2, s.depthLayout.max)
                                : FixedPlane{0, 0, 0};
    if (kDepth && !DepthInRange(z, s.depthLayout.max, 0, 0, width - 1, box.bottom - box.top))
        return false;

    const uint32_t rgb[3] = {ClampColor(FixedColor(v0.diffuse[0])),
                             ClampColor(FixedColor(v0.diffuse[1])),
                             ClampColor(FixedColor(v0.diffuse[2]))};
    ConstantPixels<F>(s, rgb);
    const uint16_t(*repeated)[16] = s.constantPixels.words;
    const int phase = box.left & 3;

    Edge edges[3] = {MakeEdge(v0, v1, box.left, box.top), MakeEdge(v1, v2, box.left, box.top),
                     MakeEdge(v2, v0, box.left, box.top)};
    const __m128i rowStep0 = _mm_set1_epi32(edges[0].rowStep),
                  rowStep1 = _mm_set1_epi32(edges[1].rowStep),
                  rowStep2 = _mm_set1_epi32(edges[2].rowStep);
    Lanes e0 = edges[0].values, e1 = edges[1].values, e2 = edges[2].values;
    const DepthGroup<K> depthGroup(s, z);
    const ptrdiff_t colorPitch = s.color->pitch, depthPitch = kDepth ? s.depth->pitch : 0;
    uint8_t* color = s.color->Row(box.top) + box.left * 2;
    uint8_t* depth = kDepth ? s.depth->Row(box.top) + box.left * 2 : nullptr;
    int64_t zRow = z.base;
    // Lanes past the box lie outside the triangle or the scissor: written back as they were.
    const __m128i laneIndex = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
    const __m128i lastInBox = _mm_cmpgt_epi16(
        _mm_set1_epi16(static_cast<int16_t>(width - (groups - 1) * kLanes)), laneIndex);

    // The eight pixels from byte x of the current rows, of which those in inBox may be written.
    const auto drawGroup = [&](const Lanes& g0, const Lanes& g1, const Lanes& g2, int64_t zGroup,
                               int x, __m128i inBox, __m128i colors) {
        __m128i written = _mm_andnot_si128(Outside(g0, g1, g2), inBox);
        if constexpr (kDepth)
            written = depthGroup.Test(depth + x, zGroup, written);
        Store(color + x, Select(written, colors, Load(color + x)));
    };
    const auto nextRow = [&] {
        e0 = Add(e0, rowStep0);
        e1 = Add(e1, rowStep1);
        e2 = Add(e2, rowStep2);
        zRow += z.dy;
        color += colorPitch;
        if constexpr (kDepth)
            depth += depthPitch;
    };
    const auto rowColors = [&](int y) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(repeated[y & 3] + phase));
    };

    // Boxes of up to eight pixels across, every particle's, take one group a row.
    if (groups == 1) {
        for (int y = box.top; y <= box.bottom; ++y, nextRow())
            drawGroup(e0, e1, e2, zRow, 0, lastInBox, rowColors(y));
        return true;
    }
    const __m128i groupStep0 = _mm_set1_epi32(edges[0].groupStep),
                  groupStep1 = _mm_set1_epi32(edges[1].groupStep),
                  groupStep2 = _mm_set1_epi32(edges[2].groupStep);
    for (int y = box.top; y <= box.bottom; ++y, nextRow()) {
        const __m128i colors = rowColors(y);
        Lanes g0 = e0, g1 = e1, g2 = e2;
        int64_t zGroup = zRow;
        for (int group = 0; group < groups - 1; ++group) {
            drawGroup(g0, g1, g2, zGroup, group * kLanes * 2, _mm_set1_epi16(-1), colors);
            g0 = Add(g0, groupStep0);
            g1 = Add(g1, groupStep1);
            g2 = Add(g2, groupStep2);
            zGroup += kLanes * z.dx;
        }
        drawGroup(g0, g1, g2, zGroup, (groups - 1) * kLanes * 2, lastInBox, colors);
    }
    return true;
}

template <ColorFormat F> SmallTriangleFunction ForDepth(const PixelSetup& s) {
    switch (DepthModeOf(s)) {
    case DepthMode::None:
        return DrawSmall<F, DepthKind::None>;
    case DepthMode::Word16:
        return s.depthPass == 3 ? DrawSmall<F, DepthKind::LessEqual> : DrawSmall<F, DepthKind::Any>;
    default:
        return nullptr;
    }
}

} // namespace

SmallTriangleFunction SmallTrianglesFor(const PixelSetup& s) {
    if (s.combiner.op != Combiner::Op::Diffuse || s.addSpecular)
        return nullptr;
    switch (s.format) {
    case ColorFormat::Rgb565:
        return ForDepth<ColorFormat::Rgb565>(s);
    case ColorFormat::Rgb555:
        return ForDepth<ColorFormat::Rgb555>(s);
    default:
        return nullptr;
    }
}

} // namespace plat::raster
