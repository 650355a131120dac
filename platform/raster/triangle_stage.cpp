// Clipping, projection, snapping and culling of one triangle.
#include "platform/raster/triangle_stage.h"

#include "platform/raster/clipper.h"
#include "platform/raster/rasterizer.h"

#include <xmmintrin.h>

#include <cstddef>
#include <cstring>

namespace plat::raster {

namespace {

// Screen space after the guard band stays far inside this; anything else is NaN or infinite.
constexpr float kScreenLimit = 1 << 20;

// x, y, z and w side by side, read and written four at a time.
static_assert(offsetof(ClipVertex, y) == 4 && offsetof(ClipVertex, z) == 8 &&
              offsetof(ClipVertex, w) == 12);
static_assert(offsetof(ScreenVertex, y) == 4 && offsetof(ScreenVertex, z) == 8 &&
              offsetof(ScreenVertex, oow) == 12);

// Projects, snaps and clamps the three vertices of a triangle at once, vertex i in lane i (lane
// 3 repeats vertex 2); false, with out undefined, when one lies behind the eye or off any
// screen: NaN or infinite. Inline: every unclipped triangle takes it.
[[gnu::always_inline]] inline bool ProjectTriangle(const TriangleSetup& s, const ClipVertex& a,
                                                   const ClipVertex& b, const ClipVertex& c,
                                                   ScreenVertex out[3]) {
    __m128 x = _mm_loadu_ps(&a.x), y = _mm_loadu_ps(&b.x), z = _mm_loadu_ps(&c.x), w = z;
    _MM_TRANSPOSE4_PS(x, y, z, w);
    if (_mm_movemask_ps(_mm_cmpgt_ps(w, _mm_setzero_ps())) != 0xF)
        return false;
    const __m128 oow = _mm_div_ps(_mm_set1_ps(1.0f), w);
    const auto screen = [&](__m128 v, int i) {
        return _mm_add_ps(_mm_mul_ps(_mm_mul_ps(v, oow), _mm_set1_ps(s.scale[i])),
                          _mm_set1_ps(s.offset[i]));
    };
    const __m128 sx = screen(x, 0), sy = screen(y, 1), sz = screen(z, 2);
    const __m128 sign = _mm_set1_ps(-0.0f), limit = _mm_set1_ps(kScreenLimit);
    const __m128 inside = _mm_and_ps(_mm_cmplt_ps(_mm_andnot_ps(sign, sx), limit),
                                     _mm_cmplt_ps(_mm_andnot_ps(sign, sy), limit));
    if (_mm_movemask_ps(inside) != 0xF)
        return false;
    const __m128 subpixel = _mm_set1_ps(static_cast<float>(kSubpixelScale));
    __m128 v0 = _mm_castsi128_ps(_mm_cvtps_epi32(_mm_mul_ps(sx, subpixel)));
    __m128 v1 = _mm_castsi128_ps(_mm_cvtps_epi32(_mm_mul_ps(sy, subpixel)));
    __m128 v2 = _mm_min_ps(_mm_max_ps(sz, _mm_setzero_ps()), _mm_set1_ps(1.0f));
    __m128 v3 = s.perspectiveTexture ? oow : _mm_set1_ps(1.0f);
    // Back to one vertex a register: x, y, z and oow.
    _MM_TRANSPOSE4_PS(v0, v1, v2, v3);
    const ClipVertex* in[3] = {&a, &b, &c};
    const __m128 head[3] = {v0, v1, v2};
    for (int i = 0; i < 3; ++i) {
        _mm_storeu_ps(reinterpret_cast<float*>(&out[i]), head[i]);
        std::memcpy(out[i].diffuse, in[i]->diffuse, sizeof in[i]->diffuse);
        std::memcpy(out[i].specular, in[i]->specular, sizeof in[i]->specular);
        const float q = out[i].oow;
        out[i].uow = in[i]->u * q;
        out[i].vow = in[i]->v * q;
    }
    return true;
}

// One vertex of a clipped polygon, as a triangle of it alone.
bool Project(const TriangleSetup& s, const ClipVertex& v, ScreenVertex& out) {
    ScreenVertex p[3];
    if (!ProjectTriangle(s, v, v, v, p))
        return false;
    out = p[0];
    return true;
}

void Rasterize(const TriangleSetup& s, const PixelSetup& pixels, const ScreenVertex& a,
               const ScreenVertex& b, const ScreenVertex& c) {
    int64_t area = DoubleArea(a, b, c);
    if (area == 0)
        return;
    // Positive area runs clockwise on the screen.
    if ((area > 0 && s.cullMode == D3DCULL_CW) || (area < 0 && s.cullMode == D3DCULL_CCW))
        return;
    if (area > 0)
        RasterizeTriangle(pixels, a, b, c);
    else
        RasterizeTriangle(pixels, a, c, b);
}

template <class Vertex> void CopyColors(const Vertex& from, Vertex& to) {
    for (int i = 0; i < 3; ++i) {
        to.diffuse[i] = from.diffuse[i];
        to.specular[i] = from.specular[i];
    }
}

} // namespace

TriangleSetup PrepareTriangles(const State& state, float guardX, float guardY) {
    const D3DVIEWPORT7& vp = state.viewport;
    TriangleSetup s;
    s.scale[0] = static_cast<float>(vp.dwWidth) * 0.5f;
    s.offset[0] = static_cast<float>(vp.dwX) + s.scale[0];
    s.scale[1] = -static_cast<float>(vp.dwHeight) * 0.5f;
    s.offset[1] = static_cast<float>(vp.dwY) - s.scale[1];
    s.scale[2] = vp.dvMaxZ - vp.dvMinZ;
    s.offset[2] = vp.dvMinZ;
    s.scale[3] = s.offset[3] = 0.0f;
    s.guardX = guardX;
    s.guardY = guardY;
    s.cullMode = state.renderState[D3DRENDERSTATE_CULLMODE];
    s.flat = state.renderState[D3DRENDERSTATE_SHADEMODE] == D3DSHADE_FLAT;
    s.perspectiveTexture = state.renderState[D3DRENDERSTATE_TEXTUREPERSPECTIVE] != 0;
    return s;
}

namespace {

// A triangle that crosses planes of the guard band, out of line so that the others need no
// room for its pieces.
[[gnu::noinline]] void DrawClipped(const TriangleSetup& s, const PixelSetup& pixels,
                                   const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
                                   uint32_t planes) {
    ClipVertex v[3] = {a, b, c};
    // Also for the pieces clipping makes.
    if (s.flat) {
        CopyColors(a, v[1]);
        CopyColors(a, v[2]);
    }
    ClipVertex polygon[kMaxClippedVertices];
    int count = ClipTriangle(v, planes, s.guardX, s.guardY, polygon);
    ScreenVertex p[kMaxClippedVertices];
    for (int i = 0; i < count; ++i)
        if (!Project(s, polygon[i], p[i]))
            return;
    for (int i = 2; i < count; ++i)
        Rasterize(s, pixels, p[0], p[i - 1], p[i]);
}

} // namespace

void DrawTriangle(const TriangleSetup& s, const PixelSetup& pixels, const ClipVertex& a,
                  const ClipVertex& b, const ClipVertex& c) {
    if (a.outcode & b.outcode & c.outcode)
        return;
    const uint32_t planes = a.outcode | b.outcode | c.outcode;
    if (planes != 0) {
        DrawClipped(s, pixels, a, b, c, planes);
        return;
    }
    ScreenVertex p[3];
    if (!ProjectTriangle(s, a, b, c, p))
        return;
    // Flat shading takes the first vertex's colours.
    if (s.flat)
        for (int i = 1; i < 3; ++i)
            CopyColors(p[0], p[i]);
    Rasterize(s, pixels, p[0], p[1], p[2]);
}

} // namespace plat::raster
