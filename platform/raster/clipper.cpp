// Sutherland-Hodgman clipping of one triangle.
#include "platform/raster/clipper.h"

#include <algorithm>

namespace plat::raster {

namespace {

// Signed distance to plane i: inside when >= 0.
float Distance(int plane, const ClipVertex& v, float guardX, float guardY) {
    switch (plane) {
    case 0:
        return v.z; // near
    case 1:
        return v.w - v.z; // far
    case 2:
        return v.x + guardX * v.w;
    case 3:
        return guardX * v.w - v.x;
    case 4:
        return v.y + guardY * v.w;
    default:
        return guardY * v.w - v.y;
    }
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// The point where the edge leaves the inside. Computed from the inside vertex always, so that
// the two triangles sharing an edge produce the same point.
ClipVertex Intersect(const ClipVertex& in, float dIn, const ClipVertex& out, float dOut) {
    float t = dIn / (dIn - dOut);
    ClipVertex r;
    r.x = Lerp(in.x, out.x, t);
    r.y = Lerp(in.y, out.y, t);
    r.z = Lerp(in.z, out.z, t);
    r.w = Lerp(in.w, out.w, t);
    for (int i = 0; i < 3; ++i) {
        r.diffuse[i] = Lerp(in.diffuse[i], out.diffuse[i], t);
        r.specular[i] = Lerp(in.specular[i], out.specular[i], t);
    }
    r.u = Lerp(in.u, out.u, t);
    r.v = Lerp(in.v, out.v, t);
    r.outcode = 0;
    return r;
}

} // namespace

int ClipTriangle(const ClipVertex triangle[3], uint32_t mask, float guardX, float guardY,
                 ClipVertex out[kMaxClippedVertices]) {
    ClipVertex scratch[kMaxClippedVertices];
    std::copy(triangle, triangle + 3, out);
    int count = 3;
    for (int plane = 0; plane < kClipPlanes && count >= 3; ++plane) {
        if (!(mask & (1u << plane)))
            continue;
        std::copy(out, out + count, scratch);
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const ClipVertex& a = scratch[(i + count - 1) % count];
            const ClipVertex& b = scratch[i];
            float da = Distance(plane, a, guardX, guardY);
            float db = Distance(plane, b, guardX, guardY);
            bool aIn = da >= 0.0f, bIn = db >= 0.0f;
            // A convex polygon gains at most one vertex a plane; the bounds only matter if
            // rounding ever bent one.
            if (aIn != bIn && kept < kMaxClippedVertices)
                out[kept++] = aIn ? Intersect(a, da, b, db) : Intersect(b, db, a, da);
            if (bIn && kept < kMaxClippedVertices)
                out[kept++] = b;
        }
        count = kept;
    }
    return count;
}

} // namespace plat::raster
