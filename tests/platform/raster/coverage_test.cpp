// Which pixels a triangle covers: the fast scan conversion against the reference on tables of
// triangles, shared edges, the viewport, the guard band and culling.
#include "tests/platform/raster/raster_fixture.h"
#include "tests/platform/raster/reference_rasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ostream>
#include <string>

namespace {

// A named triangle in pixel coordinates. The tables fill it by position, so the order of the
// fields matters.
struct Triangle {
    const char* name;
    float x0, y0, x1, y1, x2, y2;
};

// The default colour is not zero, so a drawn pixel can be told from the zero background that most
// tests compare with.
std::vector<ColorVertex> Vertices(const Triangle& t, D3DCOLOR color = 0xFFFFFF) {
    return {{t.x0, t.y0, 0.5f, color}, {t.x1, t.y1, 0.5f, color}, {t.x2, t.y2, 0.5f, color}};
}

// GoogleTest finds this overload by argument type and uses it to print the parameter, giving the
// name where it would otherwise dump raw bytes.
void PrintTo(const Triangle& t, std::ostream* os) {
    *os << t.name;
}

// Swapping the last two vertices keeps the shape and turns the winding round.
Triangle Reversed(const Triangle& t) {
    return {t.name, t.x0, t.y0, t.x2, t.y2, t.x1, t.y1};
}

// Converts to the reference's vertices. The offset moves viewport-local coordinates to positions
// in the target, for tests whose viewport does not start at (0, 0).
void ToRef(const Triangle& t, RefVertex v[3], double offsetX = 0, double offsetY = 0) {
    v[0] = {t.x0 + offsetX, t.y0 + offsetY, 0.5, 1, 1, 1};
    v[1] = {t.x1 + offsetX, t.y1 + offsetY, 0.5, 1, 1, 1};
    v[2] = {t.x2 + offsetX, t.y2 + offsetY, 0.5, 1, 1, 1};
}

// '#' for a pixel that differs from the background, '.' for one that does not.
std::string Map(const plat::PixelBuffer& b, uint32_t background) {
    std::string text;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x)
            text += b.Get(x, y) == background ? '.' : '#';
        text += '\n';
    }
    return text;
}

// Draws the reference's answer in the same characters and layout as Map, so the two strings can be
// compared directly.
std::string RefMap(const Triangle& t, int width, int height) {
    RefVertex v[3];
    ToRef(t, v);
    std::string text;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            text += RefCovers(v, x, y) ? '#' : '.';
        text += '\n';
    }
    return text;
}

// Pixel centres lie on whole coordinates, so the edges "on centres" test the tie rule. "one pixel"
// encloses only (6, 6), while "between centres" and "collinear" cover nothing. The coordinates are
// multiples of 1/16, the step vertices are snapped to, so snapping does not move them away from
// what the reference sees.
const Triangle kTriangles[] = {
    {"whole pixels", 2, 2, 20, 3, 5, 25},
    {"sub-pixel vertices", 1.0625f, 1.9375f, 17.5f, 2.25f, 9.3125f, 14.8125f},
    {"sliver", 0.5f, 0.5f, 30.25f, 1.0f, 30.3125f, 1.0625f},
    {"top edge on centres", 4, 4, 12, 4, 8, 12},
    {"bottom edge on centres", 4, 12, 12, 12, 8, 4},
    {"left edge on centres", 4, 4, 4, 12, 12, 8},
    {"right edge on centres", 12, 4, 12, 12, 4, 8},
    {"one pixel", 5.5f, 5.5f, 6.5f, 5.5f, 6.0f, 6.5f},
    {"between centres", 5.0625f, 5.0625f, 5.9375f, 5.0625f, 5.5f, 5.9375f},
    {"past every side", -10, -5, 50, 3, 10, 45},
    {"collinear", 1, 1, 5, 5, 9, 9},
    {"steep", 15.3125f, 0.25f, 16.6875f, 31.75f, 15.9375f, 31.8125f},
};

class CoverageTest : public PlatformTest, public ::testing::WithParamInterface<Triangle> {};

TEST_P(CoverageTest, MatchesTheReferenceInBothWindings) {
    // Both windings are compared with the reference, so the scan conversion may not depend on the
    // order in which the vertices arrive.
    for (const Triangle& t : {GetParam(), Reversed(GetParam())}) {
        RasterHarness h(32, 32);
        h.Draw(Vertices(t));
        EXPECT_EQ(RefMap(t, 32, 32), Map(h.color, 0)) << t.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Triangles, CoverageTest, ::testing::ValuesIn(kTriangles),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "sub-pixel vertices" becomes sub_pixel_vertices. Names must still
                             // differ after this, or the tests cannot be registered.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// Draws each triangle alone and counts, per pixel, how many covered it.
std::vector<int> HitCounts(const std::vector<Triangle>& mesh, int size) {
    std::vector<int> counts(static_cast<size_t>(size) * size, 0);
    for (const Triangle& t : mesh) {
        // A fresh target for each triangle lets overlaps be counted; in a shared one, a pixel
        // drawn twice would look the same as one drawn once.
        RasterHarness h(size, size);
        h.Draw(Vertices(t));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                counts[static_cast<size_t>(y) * size + x] += h.color.Get(x, y) != 0;
    }
    return counts;
}

// A fan around a centre off the pixel grid, and a grid of quads with jittered corners split
// along alternating diagonals: every pixel inside is hit exactly once.
std::vector<Triangle> SharedEdgeMesh() {
    std::vector<Triangle> mesh;
    // With a radius of 13, the fan stays inside the 32 x 32 target that the test uses.
    const float cx = 15.3125f, cy = 16.6875f;
    const int spokes = 13;
    for (int i = 0; i < spokes; ++i) {
        // The end angle of one spoke is computed just as the start angle of the next, so
        // neighbours share the same rim vertex. The last spoke ends at a full turn, where rounding
        // leaves a tiny sine; snapping brings it back onto the first vertex.
        float a0 = 2.0f * 3.14159265f * i / spokes, a1 = 2.0f * 3.14159265f * (i + 1) / spokes;
        auto snap = [](float v) { return std::round(v * 16.0f) / 16.0f; };
        mesh.push_back({"fan", cx, cy, snap(cx + 13 * std::cos(a0)), snap(cy + 13 * std::sin(a0)),
                        snap(cx + 13 * std::cos(a1)), snap(cy + 13 * std::sin(a1))});
    }
    return mesh;
}

std::vector<Triangle> GridMesh() {
    std::vector<Triangle> mesh;
    // Depends only on i and j, so quads that meet at a corner get identical coordinates and leave
    // no crack. Corner (1, 1) starts at (9, 9) and moves by 5/16 and -5/16 to (9.3125, 8.6875).
    // The shift stays under half a pixel, which keeps the quads convex.
    auto corner = [](int i, int j, float& x, float& y) {
        // Jitter by sixteenths, interior corners only, so the outline stays a square.
        bool inner = i > 0 && i < 4 && j > 0 && j < 4;
        x = 2.0f + 7.0f * i + (inner ? ((i * 7 + j * 3) % 11 - 5) / 16.0f : 0.0f);
        y = 2.0f + 7.0f * j + (inner ? ((i * 5 + j * 9) % 13 - 6) / 16.0f : 0.0f);
    };
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            // The corners run clockwise on the screen from the top left, and both splits below
            // keep that winding.
            float x[4], y[4];
            corner(i, j, x[0], y[0]);
            corner(i + 1, j, x[1], y[1]);
            corner(i + 1, j + 1, x[2], y[2]);
            corner(i, j + 1, x[3], y[3]);
            // Quads with an odd sum are cut from corner 0 to corner 2, the others from corner 1 to
            // corner 3, so shared diagonals of both slopes are tested.
            if ((i + j) % 2) {
                mesh.push_back({"grid", x[0], y[0], x[1], y[1], x[2], y[2]});
                mesh.push_back({"grid", x[0], y[0], x[2], y[2], x[3], y[3]});
            } else {
                mesh.push_back({"grid", x[0], y[0], x[1], y[1], x[3], y[3]});
                mesh.push_back({"grid", x[1], y[1], x[2], y[2], x[3], y[3]});
            }
        }
    return mesh;
}

// The parameter is a function that builds a mesh, not the mesh itself.
class SharedEdgeTest : public PlatformTest,
                       public ::testing::WithParamInterface<std::vector<Triangle> (*)()> {};

TEST_P(SharedEdgeTest, EveryPixelOfTheMeshIsHitOnce) {
    // The first pair of parentheses fetches the function, the second calls it.
    std::vector<Triangle> mesh = GetParam()();
    const int size = 32;
    std::vector<int> counts = HitCounts(mesh, size);
    int gaps = 0, doubles = 0;
    std::string where;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // A pixel belongs to the mesh if the reference says that at least one triangle covers
            // it.
            bool inside = false;
            for (const Triangle& t : mesh) {
                RefVertex v[3];
                ToRef(t, v);
                inside |= RefCovers(v, x, y);
            }
            int n = counts[static_cast<size_t>(y) * size + x];
            // Reports a pixel of the mesh that no triangle drew, and a pixel that more than one
            // drew, wherever it lies. The positions are collected so that a failure shows where to
            // look.
            if (n > 1 || (inside && n == 0)) {
                gaps += n == 0;
                doubles += n > 1;
                where += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
            }
        }
    EXPECT_EQ(0, gaps) << where;
    EXPECT_EQ(0, doubles) << where;
}

INSTANTIATE_TEST_SUITE_P(Meshes, SharedEdgeTest, ::testing::Values(&SharedEdgeMesh, &GridMesh),
                         [](const auto& info) { return info.index == 0 ? "fan" : "grid"; });

TEST_F(RasterTest, ViewportScissorsTrianglesThatReachPastIt) {
    RasterHarness h(32, 32);
    // A non-zero background, so that pixels cleared or overwritten outside the viewport would also
    // be noticed. It must differ from the white the triangle is drawn in.
    const uint32_t sentinel = 0x00123456;
    h.state.viewport = {8, 6, 16, 20, 0.0f, 1.0f};
    // The projection matches the viewport's size, not the target's, so vertex coordinates count
    // from the viewport's corner.
    h.state.projection = PixelProjection(16, 20);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            h.color.Put(x, y, sentinel);
    Triangle t{"big", -30, -12, 40, 2, 4, 50}; // viewport-local pixels
    h.Draw(Vertices(t));

    RefVertex v[3];
    // Adds the viewport's origin: the vertex at (-30, -12) lies at (-22, -6) in the target.
    ToRef(t, v, 8, 6);
    std::string expected, actual;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The far sides are exclusive: 8 + 16 = 24 and 6 + 20 = 26.
            bool inViewport = x >= 8 && x < 24 && y >= 6 && y < 26;
            expected += inViewport && RefCovers(v, x, y) ? '#' : '.';
            actual += h.color.Get(x, y) != sentinel ? '#' : '.';
        }
    EXPECT_EQ(expected, actual);
}

// The distance in pixels from the centre of (x, y) to the nearest edge of the triangle.
double EdgeDistance(const Triangle& t, int x, int y) {
    double px[3] = {t.x0, t.x1, t.x2}, py[3] = {t.y0, t.y1, t.y2};
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        double ax = px[i], ay = py[i], bx = px[(i + 1) % 3], by = py[(i + 1) % 3];
        double length = std::hypot(bx - ax, by - ay);
        // The cross product divided by the edge's length is the distance to the line through the
        // edge. For an edge from (0, 0) to (10, 0) and the point (3, 2) it is 20 / 10 = 2. The
        // line is not cut off at the vertices, and the two ends of an edge must differ or the
        // length is zero.
        best = std::min(best, std::fabs((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / length);
    }
    return best;
}

TEST_F(RasterTest, TrianglesBeyondTheGuardBandAreClippedToTheSameEdges) {
    // The vertices lie far outside the 32 x 32 target while parts of the triangles still cross it,
    // so clipping has to create new vertices without shifting the visible edges.
    const Triangle kHuge[] = {
        {"far left", -100000.0f, 3.25f, 20.5f, -7.0f, 25.0f, 40.0f},
        {"far everywhere", -90000.0f, -70000.0f, 120000.0f, 11.0f, 5.0f, 95000.0f},
    };
    for (const Triangle& t : kHuge) {
        RasterHarness h(32, 32);
        h.Draw(Vertices(t));
        RefVertex v[3];
        ToRef(t, v);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                bool expected = RefCovers(v, x, y), actual = h.color.Get(x, y) != 0;
                // Clipping moves the far vertices onto the guard band, snapped to 1/16 pixel;
                // only centres that close to an edge may change sides.
                if (expected != actual) {
                    // A mismatch is tolerated only within a hundredth of a pixel of an edge; a
                    // wrong pixel deeper inside or further outside still fails.
                    EXPECT_LT(EdgeDistance(t, x, y), 0.01)
                        << t.name << " at " << x << "," << y << " expected " << expected;
                }
            }
    }
}

// For one cull mode, says whether a triangle of each winding should appear.
struct CullCase {
    DWORD mode;
    bool drawsClockwise, drawsCounterClockwise;
};

TEST_F(RasterTest, CullModeDropsOneWindingOrNone) {
    // Clockwise on the screen, y pointing down.
    const Triangle clockwise{"cw", 2, 2, 12, 3, 4, 12};
    // The mode names the winding that is dropped: D3DCULL_CW removes clockwise triangles and keeps
    // the others.
    const CullCase kCases[] = {
        {D3DCULL_NONE, true, true}, {D3DCULL_CW, false, true}, {D3DCULL_CCW, true, false}};
    for (const CullCase& c : kCases)
        for (bool cw : {true, false}) {
            RasterHarness h(16, 16);
            h.state.renderState[D3DRENDERSTATE_CULLMODE] = c.mode;
            h.Draw(Vertices(cw ? clockwise : Reversed(clockwise)));
            // One drawn pixel is enough here, because only the choice to draw or drop is in
            // question, not the exact coverage.
            bool drawn = Map(h.color, 0).find('#') != std::string::npos;
            EXPECT_EQ(cw ? c.drawsClockwise : c.drawsCounterClockwise, drawn)
                << "cull mode " << c.mode << (cw ? " clockwise" : " counter-clockwise");
        }
}

} // namespace
