// Scan conversion: per-row spans from the exact edge functions, walked from row to row
// without division; attribute planes in fixed point; pixel loops made for each colour
// format, depth-buffer width and how much shading a pixel needs.
#include "platform/raster/rasterizer.h"

#include "platform/raster/depth_test.h"
#include "platform/raster/pixel_pack.h"
#include "platform/raster/planes.h"
#include "platform/raster/small_triangle.h"
#include "platform/raster/triangle_bounds.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace plat::raster {

namespace {

constexpr double kColorScale = kOne;

// q = floor(n / d) and r = n - q d for d > 0 and |n|, d below 2^52, which the set-up's values
// are by far: the quotient of a double division (which the processor overlaps, where it would
// wait for integer ones) is within one of it, and the remainder corrects it.
void FloorDivMod(int64_t n, int64_t d, int64_t& q, int64_t& r) {
    q = static_cast<int64_t>(static_cast<double>(n) / static_cast<double>(d));
    r = n - q * d;
    if (r < 0) {
        --q;
        r += d;
    } else if (r >= d) {
        ++q;
        r -= d;
    }
}

// One edge p -> q of a triangle with positive area: pixel centres (px, py) inside have
// E = a * px + b(py) >= 0, with one subtracted from b on edges that are neither top nor left
// (a centre exactly on such an edge is outside). Row by row the edge bounds px from the left
// (a > 0), from the right (a < 0), or admits a whole row or none (a = 0).
class EdgeWalk {
public:
    EdgeWalk(const ScreenVertex& p, const ScreenVertex& q, int row) {
        int64_t dx = q.x - p.x, dy = q.y - p.y;
        bool topLeft = dy < 0 || (dy == 0 && dx > 0);
        int64_t a = -kSubpixelScale * dy;
        int64_t b =
            dx * (static_cast<int64_t>(row) * kSubpixelScale - p.y) + dy * p.x - (topLeft ? 0 : 1);
        int64_t bStep = kSubpixelScale * dx;
        if (a == 0) {
            m_side = Side::Whole;
            m_b = b;
            m_bStep = bStep;
            return;
        }
        // Left: px >= ceil(-b / a) = floor((a - 1 - b) / a). Right: px <= floor(b / -a).
        m_side = a > 0 ? Side::Left : Side::Right;
        m_d = a > 0 ? a : -a;
        int64_t m = a > 0 ? a - 1 - b : b;
        int64_t step = a > 0 ? -bStep : bStep;
        FloorDivMod(m, m_d, m_q, m_r);
        FloorDivMod(step, m_d, m_dq, m_dr);
    }

    // Narrows [left, right] to this edge's part of the current row.
    [[gnu::always_inline]] void Clip(int64_t& left, int64_t& right) const {
        switch (m_side) {
        case Side::Left:
            left = std::max(left, m_q);
            break;
        case Side::Right:
            right = std::min(right, m_q);
            break;
        case Side::Whole:
            if (m_b < 0)
                right = left - 1;
            break;
        }
    }

    [[gnu::always_inline]] void NextRow() {
        m_b += m_bStep;
        // The remainder's carry is as likely as not: no branch for it.
        m_r += m_dr;
        const int64_t carry = m_r >= m_d;
        m_q += m_dq + carry;
        m_r -= m_d & -carry;
    }

private:
    enum class Side { Left, Right, Whole } m_side;
    int64_t m_q = 0, m_r = 0, m_d = 1, m_dq = 0, m_dr = 0; // bound = floor(m / d) = q
    int64_t m_b = 0, m_bStep = 0;                          // Whole: the row's E
};

struct Gradients {
    int ox, oy;            // the origin of the planes: the triangle's top-left pixel
    FixedPlane z;          // depth units with kDepthFractionBits fraction bits
    FixedPlane diffuse[3]; // 1 << kColorBits = 1.0
    FixedPlane specular[3];
    FloatPlane uow, vow, oow;
};

// Interpolated values of the current pixel.
struct Values {
    int64_t z;
    int64_t diffuse[3];
    int64_t specular[3];
    float uow, vow, oow;
};

inline void FetchArg(const ColorArg& arg, const uint32_t* diffuse, const uint32_t* texel,
                     const uint32_t* specular, uint32_t out[3]) {
    const uint32_t* from = arg.kind == ColorArg::Kind::Diffuse    ? diffuse
                           : arg.kind == ColorArg::Kind::Texture  ? texel
                           : arg.kind == ColorArg::Kind::Specular ? specular
                                                                  : arg.constant;
    std::copy(from, from + 3, out);
}

// The colour after stage 0 and specular, channels in 1 << kColorBits units.
inline void Shade(const PixelSetup& s, const Values& v, bool linear, uint32_t rgb[3]) {
    uint32_t specular[3] = {};
    for (int i = 0; i < 3; ++i) {
        rgb[i] = ClampColor(v.diffuse[i]);
        specular[i] = ClampColor(v.specular[i]);
    }
    const Combiner& c = s.combiner;
    if (c.op != Combiner::Op::Diffuse) {
        uint32_t texel[3] = {};
        if (c.usesTexture) {
            float w = 1.0f / v.oow;
            s.sampler.Sample(v.uow * w, v.vow * w, linear, texel);
        }
        uint32_t a[3], b[3];
        FetchArg(c.a, rgb, texel, specular, a);
        if (c.op == Combiner::Op::Select) {
            std::copy(a, a + 3, rgb);
        } else {
            FetchArg(c.b, rgb, texel, specular, b);
            for (int i = 0; i < 3; ++i)
                rgb[i] = static_cast<uint32_t>((static_cast<uint64_t>(a[i]) * b[i]) >> kColorBits);
        }
    }
    if (s.addSpecular)
        for (int i = 0; i < 3; ++i)
            rgb[i] = std::min(rgb[i] + specular[i], kOne);
}

// How much work a pixel's colour takes: one colour for the whole triangle (four dithered
// pixels a row), interpolated diffuse only, or the whole of Shade.
enum class Shading { Constant, Gouraud, Full };

// What the spans of one triangle share, copied out of the set-up so that the pixel loops
// keep it in registers.
template <ColorFormat F, DepthMode M> struct Span {
    using Pixel = typename FormatBits<F>::Pixel;
    static constexpr int kDepthBytes = DepthTraits<M>::kBytes;

    explicit Span(const PixelSetup& s, int top)
        : depth(s), color(s.color->Row(top)), colorPitch(s.color->pitch),
          zbuffer(kDepthBytes ? s.depth->Row(top) : nullptr),
          zPitch(kDepthBytes ? s.depth->pitch : 0) {}

    void NextRow() {
        color += colorPitch;
        if constexpr (kDepthBytes != 0)
            zbuffer += zPitch;
    }

    DepthTest<M> depth;
    uint8_t* color; // the current row
    ptrdiff_t colorPitch;
    uint8_t* zbuffer; // the current row
    ptrdiff_t zPitch;
};

// One span of a row, x0 to x1 inclusive, of one colour; z is the depth at x0.
template <ColorFormat F, DepthMode M, bool Clamp>
inline void DrawConstantSpan(const Span<F, M>& span, const uint32_t pixels[4], int x0, int x1,
                             int64_t z, int64_t dz) {
    using Pixel = typename Span<F, M>::Pixel;
    uint8_t* dst = span.color + static_cast<ptrdiff_t>(x0) * sizeof(Pixel);
    uint8_t* zp = span.zbuffer + static_cast<ptrdiff_t>(x0) * Span<F, M>::kDepthBytes;
    for (int x = x0; x <= x1; ++x, dst += sizeof(Pixel), zp += Span<F, M>::kDepthBytes, z += dz)
        if (span.depth.template Passes<Clamp>(zp, z))
            StoreBits<Pixel>(dst, static_cast<Pixel>(pixels[x & 3]));
}

// One span of row y, x0 to x1 inclusive, with interpolated colours.
template <ColorFormat F, DepthMode M, Shading S>
inline void DrawShadedSpan(const PixelSetup& s, const Gradients& g, const Span<F, M>& span, int y,
                           int x0, int x1, bool linear) {
    using Pixel = typename Span<F, M>::Pixel;
    const int64_t rx = x0 - g.ox, ry = y - g.oy;
    uint8_t* dst = span.color + static_cast<ptrdiff_t>(x0) * sizeof(Pixel);
    uint8_t* zp = span.zbuffer + static_cast<ptrdiff_t>(x0) * Span<F, M>::kDepthBytes;
    const uint32_t* offsets = s.dither[y & 3];
    Values v{};
    v.z = g.z.At(rx, ry);
    for (int i = 0; i < 3; ++i)
        v.diffuse[i] = g.diffuse[i].At(rx, ry);
    if constexpr (S == Shading::Full) {
        for (int i = 0; i < 3; ++i)
            v.specular[i] = g.specular[i].At(rx, ry);
        v.uow = g.uow.At(static_cast<float>(rx), static_cast<float>(ry));
        v.vow = g.vow.At(static_cast<float>(rx), static_cast<float>(ry));
        v.oow = g.oow.At(static_cast<float>(rx), static_cast<float>(ry));
    }
    for (int x = x0; x <= x1; ++x, dst += sizeof(Pixel), zp += Span<F, M>::kDepthBytes) {
        if (span.depth.Passes(zp, v.z)) {
            uint32_t rgb[3];
            if constexpr (S == Shading::Full) {
                Shade(s, v, linear, rgb);
            } else {
                for (int i = 0; i < 3; ++i)
                    rgb[i] = ClampColor(v.diffuse[i]);
            }
            StoreBits<Pixel>(dst, static_cast<Pixel>(Pack<F>(s, rgb, offsets[x & 3])));
        }
        v.z += g.z.dx;
        for (int i = 0; i < 3; ++i)
            v.diffuse[i] += g.diffuse[i].dx;
        if constexpr (S == Shading::Full) {
            for (int i = 0; i < 3; ++i)
                v.specular[i] += g.specular[i].dx;
            v.uow += g.uow.dx;
            v.vow += g.vow.dx;
            v.oow += g.oow.dx;
        }
    }
}

// The rows of a triangle, top to bottom, each clipped by the three edges.
template <ColorFormat F, DepthMode M, Shading S>
void DrawRows(const PixelSetup& s, const Gradients& g, const ScreenVertex& v0,
              const ScreenVertex& v1, const ScreenVertex& v2, const PixelBox& box, bool linear) {
    const int top = box.top, bottom = box.bottom;
    const uint32_t(*constant)[4] = nullptr;
    if constexpr (S == Shading::Constant)
        constant = ConstantPixels<F>(s, v0.diffuse);
    Span<F, M> span(s, top);
    // Depth within the buffer's range all over the box, as for most triangles, needs no clamp.
    const bool inRange = span.depth.InRange(g.z, box.right - box.left, box.bottom - box.top);
    EdgeWalk e0(v0, v1, top), e1(v1, v2, top), e2(v2, v0, top);
    const int64_t scissorLeft = s.scissor.x0, scissorRight = s.scissor.x1 - 1;
    // The depth at the planes' origin column of the current row.
    int64_t zRow = g.z.base;
    for (int y = top; y <= bottom; ++y, span.NextRow(), zRow += g.z.dy) {
        int64_t x0 = scissorLeft, x1 = scissorRight;
        e0.Clip(x0, x1);
        e1.Clip(x0, x1);
        e2.Clip(x0, x1);
        e0.NextRow();
        e1.NextRow();
        e2.NextRow();
        if (x0 > x1)
            continue;
        // Small triangles are bound by the memory of their rows: ask for the next row early.
        if (y < bottom) {
            __builtin_prefetch(
                span.color + span.colorPitch + x0 * sizeof(typename Span<F, M>::Pixel), 1);
            if constexpr (Span<F, M>::kDepthBytes != 0)
                __builtin_prefetch(span.zbuffer + span.zPitch + x0 * Span<F, M>::kDepthBytes, 1);
        }
        if constexpr (S == Shading::Constant) {
            const int64_t z = zRow + g.z.dx * (x0 - g.ox);
            if (inRange)
                DrawConstantSpan<F, M, false>(span, constant[y & 3], static_cast<int>(x0),
                                              static_cast<int>(x1), z, g.z.dx);
            else
                DrawConstantSpan<F, M, true>(span, constant[y & 3], static_cast<int>(x0),
                                             static_cast<int>(x1), z, g.z.dx);
        } else
            DrawShadedSpan<F, M, S>(s, g, span, y, static_cast<int>(x0), static_cast<int>(x1),
                                    linear);
    }
}

using RowsFunction = void (*)(const PixelSetup&, const Gradients&, const ScreenVertex&,
                              const ScreenVertex&, const ScreenVertex&, const PixelBox&, bool);

template <ColorFormat F, DepthMode M> RowsFunction RowsFor(Shading shading) {
    switch (shading) {
    case Shading::Constant:
        return DrawRows<F, M, Shading::Constant>;
    case Shading::Gouraud:
        return DrawRows<F, M, Shading::Gouraud>;
    default:
        return DrawRows<F, M, Shading::Full>;
    }
}

template <ColorFormat F> RowsFunction RowsFor(DepthMode depth, Shading shading) {
    switch (depth) {
    case DepthMode::Word16:
        return RowsFor<F, DepthMode::Word16>(shading);
    case DepthMode::Masked16:
        return RowsFor<F, DepthMode::Masked16>(shading);
    case DepthMode::Word32:
        return RowsFor<F, DepthMode::Word32>(shading);
    case DepthMode::Masked32:
        return RowsFor<F, DepthMode::Masked32>(shading);
    default:
        return RowsFor<F, DepthMode::None>(shading);
    }
}

RowsFunction RowsFor(const PixelSetup& s, Shading shading) {
    const DepthMode depth = DepthModeOf(s);
    switch (s.format) {
    case ColorFormat::Rgb565:
        return RowsFor<ColorFormat::Rgb565>(depth, shading);
    case ColorFormat::Rgb555:
        return RowsFor<ColorFormat::Rgb555>(depth, shading);
    default:
        return RowsFor<ColorFormat::Xrgb8888>(depth, shading);
    }
}

bool NeedsFullShading(const PixelSetup& s) {
    return s.combiner.op != Combiner::Op::Diffuse || s.addSpecular;
}

Gradients MakeGradients(const PixelSetup& s, const ScreenVertex& v0, const ScreenVertex& v1,
                        const ScreenVertex& v2, int ox, int oy, Shading shading) {
    // Every plane is set once: clearing the whole record first would cost more than a small
    // triangle's pixels.
    PlaneBuilder pb(v0, v1, v2, ox, oy);
    Gradients g;
    g.ox = ox;
    g.oy = oy;
    g.z = s.depth ? DepthPlane(pb, v0, v1, v2, s.depthLayout.max) : FixedPlane{0, 0, 0};
    // One colour needs no plane: the rows take the first vertex's.
    for (int i = 0; i < 3; ++i)
        g.diffuse[i] = shading == Shading::Constant
                           ? FixedPlane{0, 0, 0}
                           : pb.Fixed(v0.diffuse[i], v1.diffuse[i], v2.diffuse[i], kColorScale);
    for (int i = 0; i < 3; ++i)
        g.specular[i] = s.interpolateSpecular
                            ? pb.Fixed(v0.specular[i], v1.specular[i], v2.specular[i], kColorScale)
                            : FixedPlane{0, 0, 0};
    const bool textured = s.combiner.usesTexture;
    g.uow = textured ? pb.Float(v0.uow, v1.uow, v2.uow) : FloatPlane{0, 0, 0};
    g.vow = textured ? pb.Float(v0.vow, v1.vow, v2.vow) : FloatPlane{0, 0, 0};
    g.oow = textured ? pb.Float(v0.oow, v1.oow, v2.oow) : FloatPlane{0, 0, 0};
    return g;
}

// Whether the texture is minified: more than one texel per pixel over the triangle.
bool Minified(const PixelSetup& s, const ScreenVertex& v0, const ScreenVertex& v1,
              const ScreenVertex& v2) {
    double u[3], t[3];
    const ScreenVertex* v[3] = {&v0, &v1, &v2};
    for (int i = 0; i < 3; ++i) {
        u[i] = v[i]->uow / v[i]->oow;
        t[i] = v[i]->vow / v[i]->oow;
    }
    double texels = ((u[1] - u[0]) * (t[2] - t[0]) - (u[2] - u[0]) * (t[1] - t[0])) *
                    s.sampler.Width() * s.sampler.Height();
    double pixels = static_cast<double>(DoubleArea(v0, v1, v2)) / (kSubpixelScale * kSubpixelScale);
    return (texels < 0 ? -texels : texels) > pixels;
}

} // namespace

// Out of line, so that the small triangles need no room for its planes.
[[gnu::noinline]] void RasterizeRows(const PixelSetup& s, const ScreenVertex& v0,
                                     const ScreenVertex& v1, const ScreenVertex& v2, PixelBox box) {
    MarkDrawn(s, box);
    Shading shading = NeedsFullShading(s)       ? Shading::Full
                      : SameDiffuse(v0, v1, v2) ? Shading::Constant
                                                : Shading::Gouraud;
    Gradients g = MakeGradients(s, v0, v1, v2, box.left, box.top, shading);
    bool linear =
        s.combiner.usesTexture && (Minified(s, v0, v1, v2) ? s.minifyLinear : s.magnifyLinear);
    RowsFor(s, shading)(s, g, v0, v1, v2, box, linear);
}

void RasterizeTriangle(const PixelSetup& s, const ScreenVertex& v0, const ScreenVertex& v1,
                       const ScreenVertex& v2) {
    if (s.smallTriangles) {
        s.smallTriangles(s, v0, v1, v2);
        return;
    }
    const PixelBox box = PixelsWithin(BoundsOf(v0, v1, v2), s.scissor);
    if (!box.Empty())
        RasterizeRows(s, v0, v1, v2, box);
}

} // namespace plat::raster
