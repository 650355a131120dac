// The reference rasterizer.
#include "tests/platform/raster/reference_rasterizer.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// Draws one triangle by testing every viewport pixel on its own, with no incremental stepping.
// Vertices are snapped to a 1/16 pixel grid, and integer edge products decide coverage exactly;
// the same products, divided by the area, become the weights that blend depth and colour. A
// covered pixel then goes through the depth test before its colour is quantised and stored. The
// coverage query uses the same weights as drawing, so the two cannot disagree.
struct Fixed {
    int64_t x, y; // 1/16 pixel
};

Fixed Snap(const RefVertex& v) {
    return {std::llround(v.x * 16), std::llround(v.y * 16)};
}

// Twice the signed area of (a, b, p): positive when p lies clockwise of a -> b on the screen.
int64_t Cross(Fixed a, Fixed b, Fixed p) {
    // With y pointing down, a = (0, 0), b = (16, 0), p = (0, 16) gives 256, hence positive for
    // clockwise. Integers make a result of 0 mean exactly on the line.
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// A top edge is horizontal with the triangle below it; a left edge has the triangle to its
// right.
bool TopOrLeft(Fixed a, Fixed b, Fixed third) {
    if (a.y == b.y)
        return third.y > a.y;
    // Finds the edge's x at the third vertex's height, extended past its ends if need be. The
    // horizontal case has already returned, so the divisor is not 0. The result does not depend on
    // winding.
    double t = static_cast<double>(third.y - a.y) / static_cast<double>(b.y - a.y);
    double edgeX = static_cast<double>(a.x) + t * static_cast<double>(b.x - a.x);
    return edgeX < static_cast<double>(third.x);
}

// Barycentric weights of the pixel centre, or false when it is not covered.
bool Weights(const RefVertex v[3], int px, int py, double w[3]) {
    Fixed f[3] = {Snap(v[0]), Snap(v[1]), Snap(v[2])};
    int64_t area = Cross(f[0], f[1], f[2]);
    if (area == 0)
        return false;
    // Pixel centres lie on whole coordinates, so no half pixel is added.
    Fixed p{static_cast<int64_t>(px) * 16, static_cast<int64_t>(py) * 16};
    for (int i = 0; i < 3; ++i) {
        // Weight i comes from the edge opposite vertex i. For (0, 0), (8, 0), (0, 8) and pixel (2,
        // 1) the area is 16384 and the products are 10240, 4096 and 2048, giving weights 0.625,
        // 0.25 and 0.125, which add up to 1.
        Fixed a = f[(i + 1) % 3], b = f[(i + 2) % 3];
        int64_t e = Cross(a, b, p) * (area > 0 ? 1 : -1);
        // A centre exactly on an edge belongs only to the triangle for which that edge is top or
        // left, so two triangles sharing it side by side neither both draw the pixel nor leave a
        // gap.
        if (e < 0 || (e == 0 && !TopOrLeft(a, b, f[i])))
            return false;
        w[i] = static_cast<double>(e) / static_cast<double>(area > 0 ? area : -area);
    }
    return true;
}

int Bits(uint32_t mask) {
    int n = 0;
    // Each pass clears the lowest set bit, so 0x07E0 takes six.
    for (; mask; mask &= mask - 1)
        ++n;
    return n;
}

int Shift(uint32_t mask) {
    int n = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++n;
    }
    return n;
}

const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

uint32_t Channel(double c, uint32_t mask, bool dither, int x, int y) {
    int bits = Bits(mask);
    uint32_t value;
    if (dither && bits < 8) {
        double max = (1 << bits) - 1;
        // The threshold runs from 1/32 to 31/32, so the fraction of c * max decides how many of 16
        // neighbouring pixels round up. Full intensity in 5 bits gives 31 + 31/32 and stays 31.
        value = static_cast<uint32_t>(std::floor(c * max + (kBayer[y & 3][x & 3] + 0.5) / 16));
        value = value > max ? static_cast<uint32_t>(max) : value;
    } else {
        // The small addend stops a channel that comes out as 162.9999999 from truncating to 162.
        // In 5 bits 163 becomes 163 >> 3 = 20.
        value = static_cast<uint32_t>(std::floor(c * 255 + 1e-6)) >> (8 - bits);
    }
    return value << Shift(mask);
}

bool Passes(DWORD func, uint32_t z, uint32_t stored) {
    switch (func) {
    case D3DCMP_NEVER:
        return false;
    case D3DCMP_LESS:
        return z < stored;
    case D3DCMP_EQUAL:
        return z == stored;
    case D3DCMP_LESSEQUAL:
        return z <= stored;
    case D3DCMP_GREATER:
        return z > stored;
    case D3DCMP_NOTEQUAL:
        return z != stored;
    case D3DCMP_GREATEREQUAL:
        return z >= stored;
    default:
        return true;
    }
}

} // namespace

bool RefCovers(const RefVertex v[3], int px, int py) {
    double w[3];
    return Weights(v, px, py, w);
}

uint32_t RefPixel(double r, double g, double b, const DDPIXELFORMAT& f, bool dither, int x, int y) {
    bool sixteen = f.dwRGBBitCount == 16;
    return Channel(r, f.dwRBitMask, dither && sixteen, x, y) |
           Channel(g, f.dwGBitMask, dither && sixteen, x, y) |
           Channel(b, f.dwBBitMask, dither && sixteen, x, y);
}

void RefDraw(plat::PixelBuffer& color, plat::PixelBuffer* depth, const RefVertex v[3],
             const RefOptions& o) {
    Fixed f[3] = {Snap(v[0]), Snap(v[1]), Snap(v[2])};
    int64_t area = Cross(f[0], f[1], f[2]);
    // A zero area passes here, but Weights then rejects every pixel.
    if ((area > 0 && o.cull == D3DCULL_CW) || (area < 0 && o.cull == D3DCULL_CCW))
        return;
    RECT vp = o.viewport;
    if (vp.right <= vp.left || vp.bottom <= vp.top)
        vp = {0, 0, color.width, color.height};
    for (int y = vp.top; y < vp.bottom; ++y)
        for (int x = vp.left; x < vp.right; ++x) {
            double w[3];
            if (!Weights(v, x, y, w))
                continue;
            double z = w[0] * v[0].z + w[1] * v[1].z + w[2] * v[2].z;
            if (depth && o.depthTest) {
                // Rounds to the nearest 16-bit step: 0.5 becomes 32768.
                uint32_t zq = static_cast<uint32_t>(std::floor(z * 65535 + 0.5));
                // A failing pixel leaves both buffers alone. Depth is written only inside this
                // block, so turning the test off also turns depth writes off.
                if (!Passes(o.zFunc, zq, depth->Get(x, y)))
                    continue;
                if (o.depthWrite)
                    depth->Put(x, y, zq);
            }
            const RefVertex& first = v[0];
            double r = o.flat ? first.r : w[0] * v[0].r + w[1] * v[1].r + w[2] * v[2].r;
            double g = o.flat ? first.g : w[0] * v[0].g + w[1] * v[1].g + w[2] * v[2].g;
            double b = o.flat ? first.b : w[0] * v[0].b + w[1] * v[1].b + w[2] * v[2].b;
            color.Put(x, y, RefPixel(r, g, b, color.format, o.dither, x, y));
        }
}
