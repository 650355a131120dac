// Scan conversion: per-row spans from exact edge functions, attribute planes, pixel loops
// specialised by colour format and depth-buffer width.
#include "platform/raster/rasterizer.h"

#include <algorithm>
#include <cstring>

namespace plat::raster {

namespace {

constexpr uint32_t kOne = 1u << kColorBits;
constexpr double kColorScale = kOne;
constexpr double kDepthScale = static_cast<double>(1ll << kDepthFractionBits);

int64_t FloorDiv(int64_t n, int64_t d) { // d > 0
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}
int64_t CeilDiv(int64_t n, int64_t d) {
    return -FloorDiv(-n, d);
}

// A double as fixed point, bounded so that stepping it along a span cannot overflow.
int64_t ToFixed(double value, double limit) {
    return static_cast<int64_t>(value > -limit ? (value < limit ? value : limit) : -limit);
}
constexpr double kValueLimit = static_cast<double>(1ll << 58);
constexpr double kStepLimit = static_cast<double>(1ll << 40);

// The edge from p to q as E(px, py) = a * px + b(py), E >= 0 inside (top-left rule applied).
struct Edge {
    int64_t a;
    int64_t b;     // at the current row
    int64_t bStep; // from one row to the next
};

Edge MakeEdge(const ScreenVertex& p, const ScreenVertex& q, int row) {
    int64_t dx = q.x - p.x, dy = q.y - p.y;
    // A pixel centre exactly on an edge belongs to the triangle only on a left or top edge.
    bool topLeft = dy < 0 || (dy == 0 && dx > 0);
    Edge e;
    e.a = -kSubpixelScale * dy;
    e.b = dx * (static_cast<int64_t>(row) * kSubpixelScale - p.y) + dy * p.x - (topLeft ? 0 : 1);
    e.bStep = kSubpixelScale * dx;
    return e;
}

// An attribute as a linear function of the pixel position, relative to vertex 0.
struct Plane {
    double base, dx, dy;
    double At(double x, double y) const { return base + dx * x + dy * y; }
};

struct PlaneBuilder {
    double d1x, d1y, d2x, d2y, inverseDet;
    Plane Make(double a0, double a1, double a2) const {
        double e1 = a1 - a0, e2 = a2 - a0;
        return {a0, (e1 * d2y - e2 * d1y) * inverseDet, (e2 * d1x - e1 * d2x) * inverseDet};
    }
};

// Interpolated values at one pixel and their steps to the next one on the right.
struct Values {
    int64_t z;          // depth units with kDepthFractionBits fraction bits
    int64_t diffuse[3]; // 1 << kColorBits = 1.0
    int64_t specular[3];
    float uow, vow, oow;
};

inline void Step(Values& v, const Values& d) {
    v.z += d.z;
    for (int i = 0; i < 3; ++i)
        v.diffuse[i] += d.diffuse[i];
    for (int i = 0; i < 3; ++i)
        v.specular[i] += d.specular[i];
    v.uow += d.uow;
    v.vow += d.vow;
    v.oow += d.oow;
}

inline uint32_t ClampColor(int64_t c) {
    return c < 0 ? 0u : (c > kOne ? kOne : static_cast<uint32_t>(c));
}

inline uint32_t ClampDepth(int64_t z, uint32_t max) {
    return z < 0 ? 0u : (z > max ? max : static_cast<uint32_t>(z));
}

inline void FetchArg(const ColorArg& arg, const uint32_t* diffuse, const uint32_t* texel,
                     const uint32_t* specular, uint32_t out[3]) {
    const uint32_t* from = arg.kind == ColorArg::Kind::Diffuse    ? diffuse
                           : arg.kind == ColorArg::Kind::Texture  ? texel
                           : arg.kind == ColorArg::Kind::Specular ? specular
                                                                  : arg.constant;
    out[0] = from[0];
    out[1] = from[1];
    out[2] = from[2];
}

// The colour of one pixel after stage 0 and specular, channels in 1 << kColorBits units.
inline void Shade(const PixelSetup& s, const Values& v, bool linear, uint32_t rgb[3]) {
    for (int i = 0; i < 3; ++i)
        rgb[i] = ClampColor(v.diffuse[i]);
    uint32_t specular[3] = {};
    if (s.interpolateSpecular)
        for (int i = 0; i < 3; ++i)
            specular[i] = ClampColor(v.specular[i]);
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

template <ColorFormat F> struct FormatBits;
template <> struct FormatBits<ColorFormat::Rgb565> {
    using Pixel = uint16_t;
    static constexpr int shift[3] = {11, 5, 0};
};
template <> struct FormatBits<ColorFormat::Rgb555> {
    using Pixel = uint16_t;
    static constexpr int shift[3] = {10, 5, 0};
};
template <> struct FormatBits<ColorFormat::Xrgb8888> {
    using Pixel = uint32_t;
    static constexpr int shift[3] = {16, 8, 0};
};

template <class T> inline T Load(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class T> inline void Store(uint8_t* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

template <int Bytes> struct DepthWord;
template <> struct DepthWord<2> { using Type = uint16_t; };
template <> struct DepthWord<4> { using Type = uint32_t; };

// One span of a row, x0 to x1 inclusive, starting from the values at x0. DepthBytes 0 means
// no depth test.
template <ColorFormat F, int DepthBytes>
void DrawSpan(const PixelSetup& s, int y, int x0, int x1, Values v, const Values& step,
              bool linear) {
    using Bits = FormatBits<F>;
    using Pixel = typename Bits::Pixel;
    uint8_t* dst = s.color->Row(y) + static_cast<size_t>(x0) * sizeof(Pixel);
    uint8_t* zp = nullptr;
    [[maybe_unused]] const DepthLayout& d = s.depthLayout;
    if constexpr (DepthBytes != 0)
        zp = s.depth->Row(y) + static_cast<size_t>(x0) * DepthBytes;
    const uint32_t* offsets = s.dither[y & 3];
    for (int x = x0; x <= x1; ++x, dst += sizeof(Pixel), Step(v, step)) {
        if constexpr (DepthBytes != 0) {
            using Word = typename DepthWord<DepthBytes>::Type;
            uint32_t z = ClampDepth(v.z >> kDepthFractionBits, d.max) << d.shift;
            uint32_t stored = Load<Word>(zp);
            uint32_t current = stored & d.mask;
            zp += DepthBytes;
            // 0 nearer, 1 equal, 2 farther: the bit of depthPass that decides.
            int relation = (z > current) + (z >= current);
            if (!((s.depthPass >> relation) & 1))
                continue;
            if (s.depthWrite)
                Store<Word>(zp - DepthBytes, static_cast<Word>((stored & ~d.mask) | z));
        }
        uint32_t rgb[3];
        Shade(s, v, linear, rgb);
        uint32_t offset = offsets[x & 3];
        uint32_t pixel = 0;
        for (int i = 0; i < 3; ++i)
            pixel |= ((rgb[i] * s.scale[i] + offset) >> s.shift[i]) << Bits::shift[i];
        Store<Pixel>(dst, static_cast<Pixel>(pixel));
    }
}

using SpanFunction = void (*)(const PixelSetup&, int, int, int, Values, const Values&, bool);

template <ColorFormat F> SpanFunction SpanFor(int depthBytes) {
    switch (depthBytes) {
    case 2:
        return DrawSpan<F, 2>;
    case 4:
        return DrawSpan<F, 4>;
    default:
        return DrawSpan<F, 0>;
    }
}

SpanFunction SpanFor(const PixelSetup& s) {
    int depthBytes = s.depth ? s.depthLayout.bytes : 0;
    switch (s.format) {
    case ColorFormat::Rgb565:
        return SpanFor<ColorFormat::Rgb565>(depthBytes);
    case ColorFormat::Rgb555:
        return SpanFor<ColorFormat::Rgb555>(depthBytes);
    default:
        return SpanFor<ColorFormat::Xrgb8888>(depthBytes);
    }
}

// The value planes of a triangle, relative to vertex 0.
struct Planes {
    Plane z, diffuse[3], specular[3], uow, vow, oow;
};

Planes MakePlanes(const PixelSetup& s, const ScreenVertex& v0, const ScreenVertex& v1,
                  const ScreenVertex& v2) {
    constexpr double kPixel = 1.0 / kSubpixelScale;
    PlaneBuilder pb;
    pb.d1x = (v1.x - v0.x) * kPixel;
    pb.d1y = (v1.y - v0.y) * kPixel;
    pb.d2x = (v2.x - v0.x) * kPixel;
    pb.d2y = (v2.y - v0.y) * kPixel;
    pb.inverseDet = 1.0 / (pb.d1x * pb.d2y - pb.d2x * pb.d1y);
    Planes p{};
    if (s.depth) {
        // Depth in buffer units, offset by one half so that truncation rounds.
        double max = s.depthLayout.max;
        p.z = pb.Make(v0.z * max + 0.5, v1.z * max + 0.5, v2.z * max + 0.5);
    }
    for (int i = 0; i < 3; ++i)
        p.diffuse[i] = pb.Make(v0.diffuse[i], v1.diffuse[i], v2.diffuse[i]);
    if (s.interpolateSpecular)
        for (int i = 0; i < 3; ++i)
            p.specular[i] = pb.Make(v0.specular[i], v1.specular[i], v2.specular[i]);
    if (s.combiner.usesTexture) {
        p.uow = pb.Make(v0.uow, v1.uow, v2.uow);
        p.vow = pb.Make(v0.vow, v1.vow, v2.vow);
        p.oow = pb.Make(v0.oow, v1.oow, v2.oow);
    }
    return p;
}

Values StepsOf(const Planes& p) {
    Values d{};
    d.z = ToFixed(p.z.dx * kDepthScale, kStepLimit);
    for (int i = 0; i < 3; ++i) {
        d.diffuse[i] = ToFixed(p.diffuse[i].dx * kColorScale, kStepLimit);
        d.specular[i] = ToFixed(p.specular[i].dx * kColorScale, kStepLimit);
    }
    d.uow = static_cast<float>(p.uow.dx);
    d.vow = static_cast<float>(p.vow.dx);
    d.oow = static_cast<float>(p.oow.dx);
    return d;
}

Values ValuesAt(const Planes& p, double x, double y) {
    Values v{};
    v.z = ToFixed(p.z.At(x, y) * kDepthScale, kValueLimit);
    for (int i = 0; i < 3; ++i) {
        v.diffuse[i] = ToFixed(p.diffuse[i].At(x, y) * kColorScale, kValueLimit);
        v.specular[i] = ToFixed(p.specular[i].At(x, y) * kColorScale, kValueLimit);
    }
    v.uow = static_cast<float>(p.uow.At(x, y));
    v.vow = static_cast<float>(p.vow.At(x, y));
    v.oow = static_cast<float>(p.oow.At(x, y));
    return v;
}

// Whether the texture is minified: more than one texel per pixel over the triangle.
bool Minified(const PixelSetup& s, const ScreenVertex& v0, const ScreenVertex& v1,
              const ScreenVertex& v2, int64_t doubleArea) {
    double u[3], t[3];
    const ScreenVertex* v[3] = {&v0, &v1, &v2};
    for (int i = 0; i < 3; ++i) {
        u[i] = v[i]->uow / v[i]->oow;
        t[i] = v[i]->vow / v[i]->oow;
    }
    double texels = ((u[1] - u[0]) * (t[2] - t[0]) - (u[2] - u[0]) * (t[1] - t[0])) *
                    s.sampler.Width() * s.sampler.Height();
    double pixels = static_cast<double>(doubleArea) / (kSubpixelScale * kSubpixelScale);
    return texels < 0 ? -texels > pixels : texels > pixels;
}

} // namespace

int64_t DoubleArea(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    return static_cast<int64_t>(b.x - a.x) * (c.y - a.y) -
           static_cast<int64_t>(c.x - a.x) * (b.y - a.y);
}

void RasterizeTriangle(const PixelSetup& s, const ScreenVertex& v0, const ScreenVertex& v1,
                       const ScreenVertex& v2) {
    int32_t minY = std::min({v0.y, v1.y, v2.y});
    int32_t maxY = std::max({v0.y, v1.y, v2.y});
    int top = std::max<int64_t>(s.scissor.y0, CeilDiv(minY, kSubpixelScale));
    int bottom = std::min<int64_t>(s.scissor.y1 - 1, FloorDiv(maxY, kSubpixelScale));
    if (top > bottom)
        return;

    Edge edges[3] = {MakeEdge(v0, v1, top), MakeEdge(v1, v2, top), MakeEdge(v2, v0, top)};
    Planes planes = MakePlanes(s, v0, v1, v2);
    Values step = StepsOf(planes);
    bool linear =
        s.combiner.usesTexture &&
        (Minified(s, v0, v1, v2, DoubleArea(v0, v1, v2)) ? s.minifyLinear : s.magnifyLinear);
    SpanFunction span = SpanFor(s);
    double originX = static_cast<double>(v0.x) / kSubpixelScale;
    double originY = static_cast<double>(v0.y) / kSubpixelScale;

    for (int y = top; y <= bottom; ++y) {
        int64_t left = s.scissor.x0, right = s.scissor.x1 - 1;
        bool empty = false;
        for (Edge& e : edges) {
            if (e.a > 0)
                left = std::max(left, CeilDiv(-e.b, e.a));
            else if (e.a < 0)
                right = std::min(right, FloorDiv(e.b, -e.a));
            else
                empty |= e.b < 0;
            e.b += e.bStep;
        }
        if (empty || left > right)
            continue;
        Values start = ValuesAt(planes, static_cast<double>(left) - originX, y - originY);
        span(s, y, static_cast<int>(left), static_cast<int>(right), start, step, linear);
    }
}

} // namespace plat::raster
