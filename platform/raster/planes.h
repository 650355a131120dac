// Attribute planes of a triangle: values solved once from its three snapped vertices and
// stepped per pixel and per row, in fixed point for colour and depth.
#pragma once

#include "platform/raster/rasterizer.h"
#include "platform/core/lanes.h"

#include <cstddef>
#include <cstdint>

namespace plat::raster {

// Doubles as fixed point, bounded so that stepping them over the guard band cannot overflow.
// The processor's max and min give their second operand for NaN (-limit): the compiler makes
// branches of the same selects written out.
inline int64_t ToFixed(double value, double limit) {
    const lanes::Doubles low = lanes::max_sd(lanes::set_sd(value), lanes::set_sd(-limit));
    return lanes::cvttsd_si64(lanes::min_sd(low, lanes::set_sd(limit)));
}
inline lanes::Doubles Bounded(lanes::Doubles values, double limit) {
    return lanes::min_pd(lanes::max_pd(values, lanes::set1_pd(-limit)), lanes::set1_pd(limit));
}
inline constexpr double kValueLimit = static_cast<double>(1ll << 56);
inline constexpr double kStepLimit = static_cast<double>(1ll << 40);

// An attribute as base + dx * (x - ox) + dy * (y - oy) at pixel (x, y).
struct FixedPlane {
    int64_t base, dx, dy;
    int64_t At(int64_t x, int64_t y) const { return base + dx * x + dy * y; }
};
struct FloatPlane {
    float base, dx, dy;
    float At(float x, float y) const { return base + dx * x + dy * y; }
};

// Builds planes from the values at three snapped vertices, with the origin at pixel (ox, oy):
// the x and y halves of each step side by side, in the order of operations of solving each
// on its own. Positions stay in sub-pixels: every value then is the one in pixels times a
// power of two, exactly, and the steps come out kSubpixelScale times smaller.
class PlaneBuilder {
public:
    PlaneBuilder(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2, int ox,
                 int oy) {
        const lanes::Bits p0 = Position(v0);
        // (x, y) of v1 - v0 and of v2 - v0.
        const lanes::Doubles d1 = lanes::cvtepi32_pd(lanes::sub_epi32(Position(v1), p0));
        const lanes::Doubles d2 = lanes::cvtepi32_pd(lanes::sub_epi32(Position(v2), p0));
        // d1x d2y - d2x d1y.
        const lanes::Doubles products =
            lanes::mul_pd(lanes::unpacklo_pd(d1, d2), lanes::unpackhi_pd(d2, d1));
        m_inverseDet = lanes::set1_pd(1.0 / lanes::cvtsd_f64(lanes::sub_sd(
                                                products, lanes::unpackhi_pd(products, products))));
        m_across = lanes::shuffle_pd<1>(d2, d1);
        m_down = lanes::shuffle_pd<1>(d1, d2);
        m_origin = lanes::cvtepi32_pd(lanes::sub_epi32(
            lanes::slli_epi32(lanes::setr_epi32(ox, oy, 0, 0), kSubpixelBits), p0));
    }
    FixedPlane Fixed(double a0, double a1, double a2, double scale) const {
        double base;
        const lanes::Doubles steps =
            Bounded(lanes::mul_pd(Solve(a0, a1, a2, base), lanes::set1_pd(scale * kSubpixelScale)),
                    kStepLimit);
        return {ToFixed(base * scale, kValueLimit), lanes::cvttsd_si64(steps),
                lanes::cvttsd_si64(lanes::unpackhi_pd(steps, steps))};
    }
    FloatPlane Float(double a0, double a1, double a2) const {
        double base;
        const lanes::Doubles steps =
            lanes::mul_pd(Solve(a0, a1, a2, base), lanes::set1_pd(kSubpixelScale));
        return {static_cast<float>(base), static_cast<float>(lanes::cvtsd_f64(steps)),
                static_cast<float>(lanes::cvtsd_f64(lanes::unpackhi_pd(steps, steps)))};
    }

private:
    static lanes::Bits Position(const ScreenVertex& v) {
        static_assert(offsetof(ScreenVertex, x) == 0 && offsetof(ScreenVertex, y) == 4);
        return lanes::loadl_epi64(reinterpret_cast<const lanes::Bits*>(&v));
    }

    // The steps (dx, dy) over kSubpixelScale and the value at the origin.
    lanes::Doubles Solve(double a0, double a1, double a2, double& base) const {
        // e1 = a1 - a0, e2 = a2 - a0; dx = (e1 d2y - e2 d1y) / det, dy = (e2 d1x - e1 d2x) / det.
        const lanes::Doubles e = lanes::sub_pd(lanes::setr_pd(a1, a2), lanes::set1_pd(a0));
        const lanes::Doubles steps =
            lanes::mul_pd(lanes::sub_pd(lanes::mul_pd(e, m_across),
                                        lanes::mul_pd(lanes::shuffle_pd<1>(e, e), m_down)),
                          m_inverseDet);
        const lanes::Doubles offsets = lanes::mul_pd(steps, m_origin);
        base =
            a0 + lanes::cvtsd_f64(offsets) + lanes::cvtsd_f64(lanes::unpackhi_pd(offsets, offsets));
        return steps;
    }

    lanes::Doubles m_across, m_down; // (d2y, d1x) and (d1y, d2x) in sub-pixels
    lanes::Doubles m_inverseDet, m_origin;
};

// A vertex's depth in units of a buffer whose largest value is max, offset by one half so
// that truncation rounds.
inline double DepthUnits(const ScreenVertex& v, uint32_t max) {
    return v.z * static_cast<double>(max) + 0.5;
}

// Depth in those units with kDepthFractionBits fraction bits.
inline FixedPlane DepthPlane(const PlaneBuilder& pb, const ScreenVertex& v0, const ScreenVertex& v1,
                             const ScreenVertex& v2, uint32_t max) {
    constexpr double kScale = static_cast<double>(int64_t{1} << kDepthFractionBits);
    return pb.Fixed(DepthUnits(v0, max), DepthUnits(v1, max), DepthUnits(v2, max), kScale);
}

} // namespace plat::raster
