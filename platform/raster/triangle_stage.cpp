// Clipping, projection, snapping and culling of one triangle.
#include "platform/raster/triangle_stage.h"

#include "platform/raster/clipper.h"
#include "platform/raster/rasterizer.h"
#include "platform/raster/vector_math.h"

#include <cmath>
#include <utility>

namespace plat::raster {

namespace {

// Screen space after the guard band stays far inside this; anything else is NaN or infinite.
constexpr float kScreenLimit = 1 << 20;

bool Project(const TriangleSetup& s, const ClipVertex& v, ScreenVertex& out) {
    if (!(v.w > 0.0f))
        return false;
    float oow = 1.0f / v.w;
    float x = v.x * oow * s.scaleX + s.offsetX;
    float y = v.y * oow * s.scaleY + s.offsetY;
    if (!(std::fabs(x) < kScreenLimit && std::fabs(y) < kScreenLimit))
        return false;
    out.x = static_cast<int32_t>(std::lrint(x * kSubpixelScale));
    out.y = static_cast<int32_t>(std::lrint(y * kSubpixelScale));
    out.z = Clamp01(v.z * oow * s.scaleZ + s.offsetZ);
    float q = s.perspectiveTexture ? oow : 1.0f;
    out.oow = q;
    out.uow = v.u * q;
    out.vow = v.v * q;
    for (int i = 0; i < 3; ++i) {
        out.diffuse[i] = v.diffuse[i];
        out.specular[i] = v.specular[i];
    }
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
    s.scaleX = static_cast<float>(vp.dwWidth) * 0.5f;
    s.offsetX = static_cast<float>(vp.dwX) + s.scaleX;
    s.scaleY = -static_cast<float>(vp.dwHeight) * 0.5f;
    s.offsetY = static_cast<float>(vp.dwY) - s.scaleY;
    s.scaleZ = vp.dvMaxZ - vp.dvMinZ;
    s.offsetZ = vp.dvMinZ;
    s.guardX = guardX;
    s.guardY = guardY;
    s.cullMode = state.renderState[D3DRENDERSTATE_CULLMODE];
    s.flat = state.renderState[D3DRENDERSTATE_SHADEMODE] == D3DSHADE_FLAT;
    s.perspectiveTexture = state.renderState[D3DRENDERSTATE_TEXTUREPERSPECTIVE] != 0;
    return s;
}

void DrawTriangle(const TriangleSetup& s, const PixelSetup& pixels, const ClipVertex& a,
                  const ClipVertex& b, const ClipVertex& c) {
    if (a.outcode & b.outcode & c.outcode)
        return;
    uint32_t planes = a.outcode | b.outcode | c.outcode;
    if (planes == 0) {
        ScreenVertex p[3];
        if (Project(s, a, p[0]) && Project(s, b, p[1]) && Project(s, c, p[2])) {
            // Flat shading takes the first vertex's colours.
            if (s.flat)
                for (int i = 1; i < 3; ++i)
                    CopyColors(p[0], p[i]);
            Rasterize(s, pixels, p[0], p[1], p[2]);
        }
        return;
    }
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

} // namespace plat::raster
