// Depth: the comparison functions, writes, the enable switch, interpolation against the
// reference, depth buffers with stencil bits, and clipping at the near and far planes.
#include "tests/platform/raster/raster_fixture.h"
#include "tests/platform/raster/reference_rasterizer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::vector<ColorVertex> Square(float z, D3DCOLOR color, float size = 8) {
    // Two triangles would do; one big one covers the whole 8 x 8 target.
    return {{0, 0, z, color}, {2 * size, 0, z, color}, {0, 2 * size, z, color}};
}

struct FuncCase {
    DWORD func;
    bool nearer, equal, farther; // whether a pixel nearer, as near, farther than the buffer passes
};

TEST_F(RasterTest, EachComparisonPassesItsRelations) {
    const FuncCase kCases[] = {
        {D3DCMP_NEVER, false, false, false},      {D3DCMP_LESS, true, false, false},
        {D3DCMP_EQUAL, false, true, false},       {D3DCMP_LESSEQUAL, true, true, false},
        {D3DCMP_GREATER, false, false, true},     {D3DCMP_NOTEQUAL, true, false, true},
        {D3DCMP_GREATEREQUAL, false, true, true}, {D3DCMP_ALWAYS, true, true, true},
    };
    const float stored = 0.5f;
    for (const FuncCase& c : kCases)
        for (float z : {0.25f, stored, 0.75f}) {
            RasterHarness h(8, 8);
            h.ClearAll(0, stored);
            h.state.renderState[D3DRENDERSTATE_ZFUNC] = c.func;
            h.Draw(Square(z, 0x00FFFFFF));
            bool expected = z < stored ? c.nearer : (z == stored ? c.equal : c.farther);
            uint32_t expectedDepth =
                static_cast<uint32_t>(std::lround((expected ? z : stored) * 65535.0));
            EXPECT_EQ(expected ? 0xFFFFFFu : 0u, h.color.Get(3, 3))
                << "func " << c.func << " z " << z;
            EXPECT_EQ(expectedDepth, h.depth.Get(3, 3)) << "func " << c.func << " z " << z;
        }
}

TEST_F(RasterTest, TheNearerTriangleWinsInEitherOrder) {
    const std::vector<ColorVertex> nearTriangle = {
        {1, 1, 0.3f, 0x00FF0000}, {14.5f, 3, 0.3f, 0x00FF0000}, {3, 15, 0.3f, 0x00FF0000}};
    const std::vector<ColorVertex> farTriangle = {
        {15, 1, 0.6f, 0x0000FF00}, {14, 15, 0.6f, 0x0000FF00}, {0.5f, 8, 0.6f, 0x0000FF00}};
    RasterHarness nearFirst(16, 16), farFirst(16, 16);
    nearFirst.Draw(nearTriangle);
    nearFirst.Draw(farTriangle);
    farFirst.Draw(farTriangle);
    farFirst.Draw(nearTriangle);
    EXPECT_EQ(0, CountDifferences(nearFirst.color, farFirst.color))
        << Differences(nearFirst.color, farFirst.color);
    EXPECT_EQ(0xFF0000u, nearFirst.color.Get(5, 7)); // in the overlap
}

TEST_F(RasterTest, WithoutDepthWritesTheBufferKeepsItsValues) {
    RasterHarness h(8, 8);
    h.state.renderState[D3DRENDERSTATE_ZWRITEENABLE] = FALSE;
    h.Draw(Square(0.25f, 0x00FFFFFF));
    EXPECT_EQ(0xFFFFFFu, h.color.Get(3, 3));
    EXPECT_EQ(0xFFFFu, h.depth.Get(3, 3));
}

TEST_F(RasterTest, WithDepthDisabledLaterTrianglesCoverEarlierOnes) {
    RasterHarness h(8, 8);
    h.Draw(Square(0.25f, 0x00FF0000));
    h.state.renderState[D3DRENDERSTATE_ZENABLE] = D3DZB_FALSE;
    h.Draw(Square(0.75f, 0x0000FF00));
    EXPECT_EQ(0x00FF00u, h.color.Get(3, 3));
    EXPECT_EQ(static_cast<uint32_t>(std::lround(0.25 * 65535)), h.depth.Get(3, 3));
}

TEST_F(RasterTest, InterpolatedDepthMatchesTheReference) {
    const std::vector<ColorVertex> slope = {{0.5f, 0.5f, 0.1f, 0x00FFFFFF},
                                            {31.25f, 4, 0.9f, 0x00FFFFFF},
                                            {6, 31.5f, 0.45f, 0x00FFFFFF}};
    RasterHarness h(32, 32);
    h.Draw(slope);
    plat::PixelBuffer color, depth;
    color.Allocate(32, 32, h.color.format);
    depth.Allocate(32, 32, h.depth.format);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            depth.Put(x, y, 0xFFFF);
    RefVertex v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = {slope[i].x, slope[i].y, slope[i].z, 1, 1, 1};
    RefDraw(color, &depth, v, RefOptions{});
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            EXPECT_NEAR(static_cast<double>(depth.Get(x, y)),
                        static_cast<double>(h.depth.Get(x, y)), 1)
                << x << "," << y;
}

TEST_F(RasterTest, DepthWritesKeepTheStencilBits) {
    RasterHarness h(8, 8);
    h.depth.Allocate(8, 8, DepthFormat(32, 0xFFFFFF00, 0x000000FF));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            h.depth.Put(x, y, 0xFFFFFF00 | static_cast<uint32_t>(x + 8 * y));
    h.Draw(Square(0.5f, 0x00FFFFFF));
    h.Draw(Square(0.75f, 0x000000FF)); // farther: fails
    uint32_t depth = static_cast<uint32_t>(std::lround(0.5 * 0xFFFFFF)) << 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(depth | static_cast<uint32_t>(x + 8 * y), h.depth.Get(x, y)) << x << "," << y;
            EXPECT_EQ(0xFFFFFFu, h.color.Get(x, y)) << x << "," << y;
        }
}

// z runs from -0.5 on the left to 1.5 on the right: only the part from 0 to 1 may be drawn.
TEST_F(RasterTest, NearAndFarPlanesCutTheTriangle) {
    const std::vector<ColorVertex> t = {
        {0, 0, -0.5f, 0x00FFFFFF}, {32, 0, 1.5f, 0x00FFFFFF}, {0, 32, -0.5f, 0x00FFFFFF}};
    RasterHarness h(32, 32);
    h.state.renderState[D3DRENDERSTATE_ZFUNC] = D3DCMP_ALWAYS;
    h.Draw(t);
    RefVertex v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = {t[i].x, t[i].y, t[i].z, 1, 1, 1};
    int drawn = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            double z = -0.5 + 2.0 * x / 32;
            bool expected = RefCovers(v, x, y) && z >= 0 && z <= 1;
            bool actual = h.color.Get(x, y) != 0;
            drawn += actual;
            // Pixels on the cut lines (z exactly 0 or 1) may fall either way.
            if (std::fabs(z) > 1e-6 && std::fabs(z - 1) > 1e-6) {
                EXPECT_EQ(expected, actual) << x << "," << y << " z " << z;
            }
            if (actual) {
                EXPECT_NEAR(z * 65535, static_cast<double>(h.depth.Get(x, y)), 1.0)
                    << x << "," << y;
            }
        }
    EXPECT_GT(drawn, 100);
}

// The device's perspective: w = z, near plane at z = 1, x and y scaled by 2.
D3DMATRIX Perspective() {
    D3DMATRIX m{};
    m._11 = 2;
    m._22 = 2;
    m._33 = 1;
    m._34 = 1;
    m._43 = -1;
    return m;
}

struct Point3 {
    float x, y, z;
};

// The part of the triangle with z >= 1, as triangles: the obvious way, in view space.
std::vector<ColorVertex> ClipAtNearPlane(const Point3 (&t)[3]) {
    std::vector<Point3> polygon;
    for (int i = 0; i < 3; ++i) {
        const Point3& a = t[i];
        const Point3& b = t[(i + 1) % 3];
        if (a.z >= 1)
            polygon.push_back(a);
        if ((a.z >= 1) != (b.z >= 1)) {
            float s = (1 - a.z) / (b.z - a.z);
            polygon.push_back({a.x + s * (b.x - a.x), a.y + s * (b.y - a.y), 1});
        }
    }
    std::vector<ColorVertex> out;
    for (size_t i = 2; i < polygon.size(); ++i)
        for (const Point3& p : {polygon[0], polygon[i - 1], polygon[i]})
            out.push_back({p.x, p.y, p.z, 0x00FFFFFF});
    return out;
}

TEST_F(RasterTest, NearPlaneClippingMatchesClippingBeforehand) {
    // One vertex in front of the eye, one behind the near plane, one behind the eye.
    const Point3 t[3] = {{-1.5f, -1.0f, 4.0f}, {2.0f, -0.5f, 0.5f}, {0.25f, 2.0f, -3.0f}};
    RasterHarness clipped(64, 64), beforehand(64, 64);
    for (RasterHarness* h : {&clipped, &beforehand})
        h->state.projection = Perspective();
    std::vector<ColorVertex> whole;
    for (const Point3& p : t)
        whole.push_back({p.x, p.y, p.z, 0x00FFFFFF});
    clipped.Draw(whole);
    beforehand.Draw(ClipAtNearPlane(t));
    // Both cut along the same line; a rounding step may move a pixel on it.
    int differences = CountDifferences(beforehand.color, clipped.color);
    EXPECT_LE(differences, 2) << Differences(beforehand.color, clipped.color);
    int drawn = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            drawn += clipped.color.Get(x, y) != 0;
    EXPECT_GT(drawn, 200);
}

} // namespace
