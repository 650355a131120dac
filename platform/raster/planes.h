// Attribute planes of a triangle: values solved once from its three snapped vertices and
// stepped per pixel and per row, in fixed point for colour and depth.
#pragma once

#include "platform/raster/rasterizer.h"

#include <cstdint>

namespace plat::raster {

// A double as fixed point, bounded so that stepping it over the guard band cannot overflow.
inline int64_t ToFixed(double value, double limit) {
    return static_cast<int64_t>(value > -limit ? (value < limit ? value : limit) : -limit);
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

// Builds planes from the values at three snapped vertices, with the origin at pixel (ox, oy).
class PlaneBuilder {
public:
    PlaneBuilder(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2, int ox,
                 int oy) {
        constexpr double kPixel = 1.0 / kSubpixelScale;
        m_d1x = (v1.x - v0.x) * kPixel;
        m_d1y = (v1.y - v0.y) * kPixel;
        m_d2x = (v2.x - v0.x) * kPixel;
        m_d2y = (v2.y - v0.y) * kPixel;
        m_inverseDet = 1.0 / (m_d1x * m_d2y - m_d2x * m_d1y);
        m_originX = ox - v0.x * kPixel;
        m_originY = oy - v0.y * kPixel;
    }
    FixedPlane Fixed(double a0, double a1, double a2, double scale) const {
        double dx, dy, base;
        Solve(a0, a1, a2, dx, dy, base);
        return {ToFixed(base * scale, kValueLimit), ToFixed(dx * scale, kStepLimit),
                ToFixed(dy * scale, kStepLimit)};
    }
    FloatPlane Float(double a0, double a1, double a2) const {
        double dx, dy, base;
        Solve(a0, a1, a2, dx, dy, base);
        return {static_cast<float>(base), static_cast<float>(dx), static_cast<float>(dy)};
    }

private:
    void Solve(double a0, double a1, double a2, double& dx, double& dy, double& base) const {
        double e1 = a1 - a0, e2 = a2 - a0;
        dx = (e1 * m_d2y - e2 * m_d1y) * m_inverseDet;
        dy = (e2 * m_d1x - e1 * m_d2x) * m_inverseDet;
        base = a0 + dx * m_originX + dy * m_originY;
    }

    double m_d1x, m_d1y, m_d2x, m_d2y, m_inverseDet, m_originX, m_originY;
};

// Depth in units of a buffer whose largest value is max, with kDepthFractionBits fraction
// bits, offset by one half so that truncation rounds.
inline FixedPlane DepthPlane(const PlaneBuilder& pb, const ScreenVertex& v0, const ScreenVertex& v1,
                             const ScreenVertex& v2, uint32_t max) {
    constexpr double kScale = static_cast<double>(int64_t{1} << kDepthFractionBits);
    const double m = max;
    return pb.Fixed(v0.z * m + 0.5, v1.z * m + 0.5, v2.z * m + 0.5, kScale);
}

// A colour channel (1.0 = 1 << kColorBits) as fixed point.
inline int64_t FixedColor(float c) {
    return ToFixed(c * static_cast<double>(uint32_t{1} << kColorBits), kValueLimit);
}

} // namespace plat::raster
