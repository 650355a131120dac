// Eight-pixel groups of small one-colour triangles in vector lanes.
#include "platform/raster/small_triangle.h"

#include "platform/raster/depth_test.h"
#include "platform/raster/pixel_pack.h"
#include "platform/raster/planes.h"
#include "platform/raster/triangle_bounds.h"
#include "platform/core/lanes.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>

namespace plat::raster {

namespace {

constexpr int kLanes = 8;

// How the depth test decides: no depth buffer, nearer or equal passes and is written (the
// default), or any set of relations, written or not.
enum class DepthKind { None, LessEqual, Any };

// Eight 32-bit lanes in two registers.
struct Lanes {
    lanes::Bits lo, hi;
};

inline Lanes Add(const Lanes& a, lanes::Bits b) {
    return {lanes::add_epi32(a.lo, b), lanes::add_epi32(a.hi, b)};
}

// v + 0, v + d, v + 2d, ... v + 7d, wrapping at 32 bits.
inline Lanes Ramp(int32_t v, int32_t d) {
    const lanes::Bits step = lanes::set1_epi32(d);
    const lanes::Bits lo = lanes::add_epi32(
        lanes::set1_epi32(v),
        lanes::add_epi32(lanes::add_epi32(lanes::and_si128(step, lanes::setr_epi32(0, -1, -1, -1)),
                                          lanes::and_si128(step, lanes::setr_epi32(0, 0, -1, -1))),
                         lanes::and_si128(step, lanes::setr_epi32(0, 0, 0, -1))));
    return {lo, lanes::add_epi32(lo, lanes::slli_epi32(step, 2))};
}

inline lanes::Bits Select(lanes::Bits mask, lanes::Bits yes, lanes::Bits no) {
    return lanes::or_si128(lanes::and_si128(mask, yes), lanes::andnot_si128(mask, no));
}

inline lanes::Bits Load(const uint8_t* p) {
    return lanes::loadu_si128(reinterpret_cast<const lanes::Bits*>(p));
}
inline void Store(uint8_t* p, lanes::Bits v) {
    lanes::storeu_si128(reinterpret_cast<lanes::Bits*>(p), v);
}

// The three edge functions of a triangle on the eight pixel centres of a group, in 16-bit
// lanes: the row walk's values, non-negative inside with the top-left rule's bias, divided
// by kSubpixelScale and rounded down. Pixel centres lie whole pixels apart, so every value of
// an edge differs from the one at the box's corner by a multiple of kSubpixelScale, and the
// quotients keep the signs and step by whole numbers. The loops over the three are unrolled:
// as arrays in memory the edges cost more than the rows they walk.
struct Edges {
    lanes::Bits e[3];

    // All ones in the lanes whose pixel centre lies outside one of the edges.
    lanes::Bits Outside() const {
        return lanes::srai_epi16(lanes::or_si128(lanes::or_si128(e[0], e[1]), e[2]), 15);
    }
    // All lanes outside or in pastBox.
    bool AllOutside(lanes::Bits pastBox) const {
        return lanes::movemask_epi8(lanes::or_si128(Outside(), pastBox)) == 0xFFFF;
    }
    void Step(const Edges& by) {
#pragma GCC unroll 3
        for (int i = 0; i < 3; ++i)
            e[i] = lanes::add_epi16(e[i], by.e[i]);
    }
    void StepBack(const Edges& by) {
#pragma GCC unroll 3
        for (int i = 0; i < 3; ++i)
            e[i] = lanes::sub_epi16(e[i], by.e[i]);
    }
    // n steps at once, wrapping as they would one at a time.
    void Step(const Edges& by, int n) {
        const lanes::Bits times = lanes::set1_epi16(static_cast<int16_t>(n));
#pragma GCC unroll 3
        for (int i = 0; i < 3; ++i)
            e[i] = lanes::add_epi16(e[i], lanes::mullo_epi16(by.e[i], times));
    }
};

// Inside the vertices' box an edge function is at most the box's area (twice that of a
// triangle inside it); lanes past the box stay as they were whatever their values.
static_assert(kSmallTriangleExtent * kSmallTriangleExtent / kSubpixelScale + 1 < 0x8000);

// The edges at the group from pixel (x, y) on, and their steps to the next row and group.
struct EdgeSetup {
    Edges values, rowStep, groupStep;
};

// Lane k of four 32-bit lanes in all of them.
template <int K> inline lanes::Bits Spread(lanes::Bits v) {
    return lanes::shuffle_epi32<K * 0x55>(v);
}

// The low (kHigh: high) word of each 32-bit lane in both of its words.
template <bool kHigh> inline lanes::Bits Twice(lanes::Bits v) {
    constexpr int kOrder =
        kHigh ? lanes::shuffle_order(3, 3, 1, 1) : lanes::shuffle_order(2, 2, 0, 0);
    return lanes::shufflehi_epi16<kOrder>(lanes::shufflelo_epi16<kOrder>(v));
}

// Edge k from its value at the box's corner, its step across (-dy) and its step down (dx),
// each in both words of lane k of corner, across and down.
template <int K>
inline void SetEdge(EdgeSetup& out, lanes::Bits corner, lanes::Bits across, lanes::Bits down) {
    static_assert(kLanes == 1 << 3); // the step to the next group: kLanes steps across
    const lanes::Bits step = Spread<K>(across);
    out.values.e[K] = lanes::add_epi16(
        Spread<K>(corner), lanes::mullo_epi16(step, lanes::setr_epi16(0, 1, 2, 3, 4, 5, 6, 7)));
    out.rowStep.e[K] = Spread<K>(down);
    out.groupStep.e[K] = lanes::slli_epi16(step, 3);
}

// The three edges v0 -> v1, v1 -> v2 and v2 -> v0 in the lanes of one register at a time.
inline EdgeSetup MakeEdges(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2,
                           int x, int y) {
    static_assert(offsetof(ScreenVertex, x) == 0 && offsetof(ScreenVertex, y) == 4);
    const lanes::Bits corner = lanes::slli_epi32(lanes::setr_epi32(x, y, 0, 0), kSubpixelBits);
    // The box's corner less each vertex: 16 bits, as the corner lies within the vertices'
    // extent of each.
    const auto toCorner = [corner](const ScreenVertex& v) {
        return lanes::sub_epi32(corner,
                                lanes::loadl_epi64(reinterpret_cast<const lanes::Bits*>(&v)));
    };
    const lanes::Bits n0 = toCorner(v0), n1 = toCorner(v1), n2 = toCorner(v2);
    // The corner less each edge's start p and end q, (x, y) in the two words of a lane; lane 3
    // repeats edge 0. In these terms the row walk's dx (y - p.y) + dy (p.x - x) at the corner
    // is p.x q.y - p.y q.x, with (dx, dy) = p - q.
    const lanes::Bits p =
        lanes::packs_epi32(lanes::unpacklo_epi64(n0, n1), lanes::unpacklo_epi64(n2, n0));
    const lanes::Bits q = lanes::shuffle_epi32<lanes::shuffle_order(3, 3, 2, 1)>(p);
    constexpr int kSwapWords = lanes::shuffle_order(2, 3, 0, 1);
    const lanes::Bits swapped =
        lanes::shufflehi_epi16<kSwapWords>(lanes::shufflelo_epi16<kSwapWords>(q));
    const lanes::Bits e = lanes::madd_epi16(
        p, lanes::mullo_epi16(swapped, lanes::setr_epi16(1, -1, 1, -1, 1, -1, 1, -1)));
    const lanes::Bits d = lanes::sub_epi16(p, q);
    // As a 32-bit lane, (dx, dy) is dy 65536 + dx mod 65536: the edges that are not top (dy
    // = 0, dx > 0) or left (dy < 0) take less one (all ones).
    const lanes::Bits zero = lanes::setzero_si128();
    const lanes::Bits notTopLeft = lanes::or_si128(lanes::cmpgt_epi32(d, lanes::set1_epi32(0x7FFF)),
                                                   lanes::cmpeq_epi32(d, zero));
    const lanes::Bits quotients = lanes::srai_epi32(lanes::add_epi32(e, notTopLeft), kSubpixelBits);
    EdgeSetup out;
    const lanes::Bits values = Twice<false>(quotients),
                      across = Twice<true>(lanes::sub_epi16(q, p)), down = Twice<false>(d);
    SetEdge<0>(out, values, across, down);
    SetEdge<1>(out, values, across, down);
    SetEdge<2>(out, values, across, down);
    return out;
}

// The largest depth of a whole 16-bit word, which the path takes as a constant.
constexpr uint32_t kWordMax = 0xFFFF;

// Depth values of the box at most this far above a reference of whole units below them all
// take 32-bit lanes of their distance from it, whose units a logical shift gives.
constexpr int64_t kDepthSpread = int64_t{1} << 32;
constexpr int64_t kDepthFraction = (int64_t{1} << kDepthFractionBits) - 1;

// The depth words of a column's groups, from its top group down, and of the next column's:
// a plane's, stepped in 32-bit lanes of its distance from the reference.
class SlopedDepth {
public:
    SlopedDepth(const FixedPlane& z, int64_t reference)
        : m_z(Ramp(static_cast<int32_t>(z.base - reference), static_cast<int32_t>(z.dx))),
          m_rowStep(lanes::set1_epi32(static_cast<int32_t>(z.dy))),
          m_groupStep(lanes::set1_epi32(static_cast<int32_t>(kLanes * z.dx))),
          m_reference(lanes::set1_epi16(static_cast<int16_t>(reference >> kDepthFractionBits))) {}

    lanes::Bits Words() const {
        return lanes::add_epi16(lanes::packs_epi32(lanes::srli_epi32(m_z.lo, kDepthFractionBits),
                                                   lanes::srli_epi32(m_z.hi, kDepthFractionBits)),
                                m_reference);
    }
    void NextRow() { m_z = Add(m_z, m_rowStep); }
    void NextGroup() { m_z = Add(m_z, m_groupStep); }

private:
    Lanes m_z;
    lanes::Bits m_rowStep, m_groupStep, m_reference;
};

// One depth all over the box: the plane of three vertices of one depth, as the particles
// facing the viewer have, is flat.
class FlatDepth {
public:
    explicit FlatDepth(int word) : m_word(lanes::set1_epi16(static_cast<int16_t>(word))) {}

    lanes::Bits Words() const { return m_word; }
    void NextRow() {}
    void NextGroup() {}

private:
    lanes::Bits m_word;
};

// Which of the lanes not outside pass the depth test of their words value against zp (and
// write them).
template <DepthKind K> class DepthGroup {
public:
    explicit DepthGroup(const PixelSetup& s)
        : m_write(s.depthWrite), m_nearer(All(s.depthPass & 1)), m_equal(All(s.depthPass & 2)),
          m_farther(All(s.depthPass & 4)) {}

    lanes::Bits Test(uint8_t* zp, lanes::Bits value, lanes::Bits outside) const {
        if constexpr (K == DepthKind::None) {
            return lanes::andnot_si128(outside, lanes::set1_epi16(-1));
        } else {
            const lanes::Bits stored = Load(zp);
            // Unsigned words: the saturated difference is zero where the first is not greater.
            const lanes::Bits zero = lanes::setzero_si128();
            if constexpr (K == DepthKind::LessEqual) {
                // The farthest depth of all outside, so that the nearer of it and the stored
                // one, c - (c - s saturated), keeps the stored one there and is the test's
                // outcome inside.
                const lanes::Bits candidate = lanes::or_si128(value, outside);
                const lanes::Bits farther = lanes::subs_epu16(candidate, stored);
                Store(zp, lanes::sub_epi16(candidate, farther));
                return lanes::andnot_si128(outside, lanes::cmpeq_epi16(farther, zero));
            } else {
                const lanes::Bits notFarther =
                    lanes::cmpeq_epi16(lanes::subs_epu16(value, stored), zero);
                const lanes::Bits notNearer =
                    lanes::cmpeq_epi16(lanes::subs_epu16(stored, value), zero);
                const lanes::Bits pass = lanes::or_si128(
                    lanes::or_si128(lanes::andnot_si128(notNearer, m_nearer),
                                    lanes::and_si128(lanes::cmpeq_epi16(stored, value), m_equal)),
                    lanes::andnot_si128(notFarther, m_farther));
                const lanes::Bits written = lanes::andnot_si128(outside, pass);
                if (m_write)
                    Store(zp, Select(written, value, stored));
                return written;
            }
        }
    }

private:
    static lanes::Bits All(bool on) { return lanes::set1_epi16(on ? -1 : 0); }

    bool m_write;
    lanes::Bits m_nearer, m_equal, m_farther;
};

// Words 7 - n to 14 - n: all ones in the lanes past n.
constexpr int16_t kPastLanes[15] = {0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1, -1};

// The box's rows in groups of eight pixels, kGroups of them (0: groups) from its left; false,
// with nothing drawn, for a triangle this path does not take.
template <ColorFormat F, DepthKind K, int kGroups>
[[gnu::always_inline]] inline bool DrawGroups(const PixelSetup& s, const ScreenVertex& v0,
                                              const ScreenVertex& v1, const ScreenVertex& v2,
                                              const PixelBox& box) {
    constexpr bool kDepth = K != DepthKind::None;
    const int width = box.right - box.left + 1;
    const int count = kGroups != 0 ? kGroups : (width + kLanes - 1) / kLanes;
    const int rowEnd = kDepth ? std::min(s.color->width, s.depth->width) : s.color->width;
    if (box.left + count * kLanes > rowEnd)
        return false;

    // The colours of a row from the dither phase of the box's left on, and the row of them for
    // the current row as a byte offset, wrapping after the four.
    const uint8_t* repeated =
        reinterpret_cast<const uint8_t*>(s.constantPixels.words[0] + (box.left & 3));
    constexpr int kColorRowBytes = sizeof s.constantPixels.words[0];
    constexpr int kColorRowsBytes = sizeof s.constantPixels.words;
    const ptrdiff_t firstColorRow = (box.top & 3) * kColorRowBytes;
    const int rows = box.bottom - box.top + 1;
    const ptrdiff_t colorPitch = s.color->pitch, depthPitch = kDepth ? s.depth->pitch : 0;
    uint8_t* const color = s.color->Row(box.top) + box.left * 2;
    uint8_t* const depth = kDepth ? s.depth->Row(box.top) + box.left * 2 : nullptr;
    const DepthGroup<K> depthGroup(s);

    // The box a column of groups at a time, from its left, with z the depths of the first
    // column's top group: for the few groups across a particle's box, the rows' values then
    // stay in registers.
    const auto drawColumns = [&](auto z) {
        const EdgeSetup edges = MakeEdges(v0, v1, v2, box.left, box.top);
        // From byte x of the rows on, with e the edges of the top group; lanes in pastBox stay
        // as they were.
        const auto drawColumn = [&](ptrdiff_t x, Edges e, auto zGroup, lanes::Bits pastBox,
                                    auto trimmed) {
            int drawnRows = rows;
            if constexpr (decltype(trimmed)::value) {
                // The last column of a wider box, whose bottom rows a particle's triangle often
                // leaves empty: those cost only their edges, walked up from the last.
                Edges bottom = e;
                bottom.Step(edges.rowStep, rows - 1);
                for (; drawnRows > 0 && bottom.AllOutside(pastBox); --drawnRows)
                    bottom.StepBack(edges.rowStep);
            }
            uint8_t* c = color + x;
            uint8_t* d = kDepth ? depth + x : nullptr;
            ptrdiff_t colorRow = firstColorRow;
            for (int row = drawnRows; row > 0; --row) {
                const lanes::Bits written =
                    depthGroup.Test(d, zGroup.Words(), lanes::or_si128(e.Outside(), pastBox));
                // The stored pixels with the bits in which the colour differs flipped where
                // written.
                const lanes::Bits stored = Load(c);
                Store(c, lanes::xor_si128(
                             stored,
                             lanes::and_si128(lanes::xor_si128(Load(repeated + colorRow), stored),
                                              written)));
                e.Step(edges.rowStep);
                zGroup.NextRow();
                c += colorPitch;
                if constexpr (kDepth)
                    d += depthPitch;
                colorRow = (colorRow + kColorRowBytes) & (kColorRowsBytes - 1);
            }
        };
        Edges e = edges.values;
        for (int group = 0; group < count - 1; ++group) {
            drawColumn(group * kLanes * 2, e, z, lanes::setzero_si128(), std::false_type{});
            e.Step(edges.groupStep);
            z.NextGroup();
        }
        // Lanes past the box lie outside the triangle or the scissor.
        drawColumn((count - 1) * kLanes * 2, e, z,
                   lanes::loadu_si128(reinterpret_cast<const lanes::Bits*>(
                       kPastLanes + 7 - (width - 1 - (count - 1) * kLanes))),
                   std::bool_constant<kGroups != 1>{});
    };

    if constexpr (!kDepth) {
        // The words go unused.
        drawColumns(FlatDepth(0));
    } else if (v0.z == v1.z && v1.z == v2.z) {
        // Solving the plane would give steps of zero and a base of the depth's units times
        // 1 << kDepthFractionBits, in range when these are, whose whole units truncation
        // gives. NaN takes the row walk.
        const double units = DepthUnits(v0, kWordMax);
        if (!(units >= 0 && units < kWordMax + 1.0))
            return false;
        drawColumns(FlatDepth(static_cast<int>(units)));
    } else {
        const FixedPlane z =
            DepthPlane(PlaneBuilder(v0, v1, v2, box.left, box.top), v0, v1, v2, kWordMax);
        const PlaneExtremes range = ExtremesOver(z, width - 1, box.bottom - box.top);
        const int64_t reference = range.low & ~kDepthFraction;
        if (!DepthInRange(range, kWordMax) || range.high - reference >= kDepthSpread)
            return false;
        drawColumns(SlopedDepth(z, reference));
    }
    return true;
}

template <ColorFormat F, DepthKind K>
void DrawSmall(const PixelSetup& s, const ScreenVertex& v0, const ScreenVertex& v1,
               const ScreenVertex& v2) {
    const lanes::Bits bounds = BoundsOf(v0, v1, v2);
    const PixelBox box = PixelsWithin(bounds, s.scissor);
    if (box.Empty())
        return;
    if (Wider(bounds, kSmallTriangleExtent) || !SameDiffuse(v0, v1, v2))
        return RasterizeRows(s, v0, v1, v2, box);
    // Ahead of the checks that may yet hand the triangle to the row walk, which then finds the
    // colour's pixels in place.
    ConstantPixels<F>(s, v0.diffuse);
    // The particles' boxes, one or two groups across, take loops made for them.
    const int groups = (box.right - box.left + kLanes) / kLanes;
    const bool drawn = groups == 1   ? DrawGroups<F, K, 1>(s, v0, v1, v2, box)
                       : groups == 2 ? DrawGroups<F, K, 2>(s, v0, v1, v2, box)
                                     : DrawGroups<F, K, 0>(s, v0, v1, v2, box);
    // The marks after the pixels, once most of the set-up is no longer needed.
    if (drawn)
        MarkDrawn(s, box);
    else
        RasterizeRows(s, v0, v1, v2, box);
}

template <ColorFormat F> SmallTriangleFunction ForDepth(const PixelSetup& s) {
    switch (DepthModeOf(s)) {
    case DepthMode::None:
        return DrawSmall<F, DepthKind::None>;
    case DepthMode::Word16:
        if (s.depthLayout.max != kWordMax)
            return nullptr;
        return s.depthPass == 3 && s.depthWrite ? DrawSmall<F, DepthKind::LessEqual>
                                                : DrawSmall<F, DepthKind::Any>;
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
