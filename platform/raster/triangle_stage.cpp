// Clipping, projection, snapping and culling of one triangle.
#include "platform/raster/triangle_stage.h"

#include "platform/raster/clipper.h"
#include "platform/raster/rasterizer.h"
#include "platform/core/lanes.h"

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
// The colours, then the texture coordinates, from byte 16 on in both.
constexpr size_t kColorsAndCoordinates =
    offsetof(ClipVertex, outcode) - offsetof(ClipVertex, diffuse);
static_assert(offsetof(ClipVertex, diffuse) == offsetof(ScreenVertex, diffuse) &&
              offsetof(ClipVertex, specular) == offsetof(ScreenVertex, specular) &&
              offsetof(ClipVertex, u) == offsetof(ScreenVertex, uow) &&
              offsetof(ClipVertex, v) == offsetof(ScreenVertex, vow) &&
              kColorsAndCoordinates == 32 &&
              sizeof(ScreenVertex) == offsetof(ScreenVertex, vow) + 4);

// Projects, snaps and clamps the three vertices of a triangle at once, vertex i in lane i (lane
// 3 repeats vertex 2); false, with out undefined, when one lies behind the eye or off any
// screen: NaN or infinite. Inline: every unclipped triangle takes it.
[[gnu::always_inline]] inline bool ProjectTriangle(const TriangleSetup& s, const ClipVertex& a,
                                                   const ClipVertex& b, const ClipVertex& c,
                                                   ScreenVertex out[3]) {
    lanes::Floats x = lanes::loadu_ps(&a.x), y = lanes::loadu_ps(&b.x), z = lanes::loadu_ps(&c.x),
                  w = z;
    lanes::transpose4_ps(x, y, z, w);
    if (lanes::movemask_ps(lanes::cmpgt_ps(w, lanes::setzero_ps())) != 0xF)
        return false;
    const lanes::Floats oow = lanes::div_ps(lanes::set1_ps(1.0f), w);
    const auto screen = [&](lanes::Floats v, int i) {
        return lanes::add_ps(lanes::mul_ps(lanes::mul_ps(v, oow), lanes::set1_ps(s.scale[i])),
                             lanes::set1_ps(s.offset[i]));
    };
    const lanes::Floats sx = screen(x, 0), sy = screen(y, 1), sz = screen(z, 2);
    const lanes::Floats sign = lanes::set1_ps(-0.0f), limit = lanes::set1_ps(kScreenLimit);
    const lanes::Floats inside = lanes::and_ps(lanes::cmplt_ps(lanes::andnot_ps(sign, sx), limit),
                                               lanes::cmplt_ps(lanes::andnot_ps(sign, sy), limit));
    if (lanes::movemask_ps(inside) != 0xF)
        return false;
    const lanes::Floats subpixel = lanes::set1_ps(static_cast<float>(kSubpixelScale));
    lanes::Floats v0 = lanes::castsi128_ps(lanes::cvtps_epi32(lanes::mul_ps(sx, subpixel)));
    lanes::Floats v1 = lanes::castsi128_ps(lanes::cvtps_epi32(lanes::mul_ps(sy, subpixel)));
    lanes::Floats v2 = lanes::min_ps(lanes::max_ps(sz, lanes::setzero_ps()), lanes::set1_ps(1.0f));
    lanes::Floats v3 = s.perspectiveTexture ? oow : lanes::set1_ps(1.0f);
    // Back to one vertex a register: x, y, z and oow.
    lanes::transpose4_ps(v0, v1, v2, v3);
    const ClipVertex* in[3] = {&a, &b, &c};
    const lanes::Floats head[3] = {v0, v1, v2};
    for (int i = 0; i < 3; ++i) {
        lanes::storeu_ps(reinterpret_cast<float*>(&out[i]), head[i]);
        // The colours and the texture coordinates, which lie alike in both: two copies of 16
        // bytes, then the coordinates times oow over the last two words.
        std::memcpy(out[i].diffuse, in[i]->diffuse, kColorsAndCoordinates);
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
