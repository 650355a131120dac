// The pixel loops of small one-colour triangles, the screen saver's particles, against the
// reference: many triangles of a few pixels, drawn one a call through one pipeline into
// every colour format and depth-buffer layout, with and without dithering.
#include "platform/raster/pixel_setup.h"
#include "platform/raster/rasterizer.h"
#include "platform/raster/triangle_bounds.h"
#include "tests/platform/raster/raster_fixture.h"
#include "tests/platform/raster/reference_rasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

constexpr int kSize = 48;
constexpr int kTriangles = 240;

// A repeatable sequence of small numbers.
class Sequence {
public:
    int Next(int range) {
        m_state = m_state * 1103515245u + 12345u;
        return static_cast<int>((m_state >> 8) % static_cast<uint32_t>(range));
    }

private:
    uint32_t m_state = 7;
};

struct Layout {
    const char* name;
    Format color;
    DWORD depthBits, depthMask, stencilMask;
    bool dither;
};

void PrintTo(const Layout& l, std::ostream* os) {
    *os << l.name;
}

// Triangles up to 12 pixels across with vertices on the 1/16 pixel grid, each with its own
// colour and its own depth, so that the order of any two is never in doubt.
struct SmallTriangle {
    ColorVertex v[3];
};

std::vector<SmallTriangle> Triangles() {
    Sequence random;
    std::vector<SmallTriangle> out;
    for (int i = 0; i < kTriangles; ++i) {
        const float x = static_cast<float>(random.Next(kSize * 16)) / 16 - 4;
        const float y = static_cast<float>(random.Next(kSize * 16)) / 16 - 4;
        const float z = static_cast<float>((i * 97) % kTriangles + 1) / (kTriangles + 2);
        const D3DCOLOR color = static_cast<D3DCOLOR>(random.Next(1 << 24));
        SmallTriangle t;
        t.v[0] = {x, y, z, color};
        for (int k = 1; k < 3; ++k)
            t.v[k] = {x + static_cast<float>(random.Next(12 * 16)) / 16,
                      y + static_cast<float>(random.Next(12 * 16)) / 16, z, color};
        out.push_back(t);
    }
    return out;
}

RefVertex ToRef(const ColorVertex& v) {
    return {v.x,
            v.y,
            v.z,
            static_cast<double>((v.color >> 16) & 0xFF) / 255,
            static_cast<double>((v.color >> 8) & 0xFF) / 255,
            static_cast<double>(v.color & 0xFF) / 255};
}

class SmallTriangleTest : public PlatformTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(SmallTriangleTest, ManyParticlesMatchTheReference) {
    const Layout& layout = GetParam();
    RasterHarness h(kSize, kSize, layout.color);
    h.depth.Allocate(kSize, kSize,
                     DepthFormat(layout.depthBits, layout.depthMask, layout.stencilMask));
    h.state.renderState[D3DRENDERSTATE_DITHERENABLE] = layout.dither;
    h.ClearAll(0x00123456, 1.0f);
    // Stencil bits that every depth write must keep.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            h.depth.Put(x, y, h.depth.Get(x, y) | ((x * 5 + y) & layout.stencilMask));

    plat::PixelBuffer color, depth;
    color.Allocate(kSize, kSize, h.color.format);
    depth.Allocate(kSize, kSize, DepthFormat(16, 0xFFFF));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            color.Put(x, y, h.color.Get(x, y));
            depth.Put(x, y, 0xFFFF);
        }
    RefOptions options;
    options.dither = layout.dither;
    for (const SmallTriangle& t : Triangles()) {
        h.Draw({t.v[0], t.v[1], t.v[2]});
        const RefVertex v[3] = {ToRef(t.v[0]), ToRef(t.v[1]), ToRef(t.v[2])};
        RefDraw(color, &depth, v, options);
    }

    EXPECT_EQ(CountDifferences(color, h.color, 1), 0) << Differences(color, h.color, 1);
    int changedStencil = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            changedStencil += (h.depth.Get(x, y) & layout.stencilMask) !=
                              static_cast<uint32_t>((x * 5 + y) & layout.stencilMask);
    EXPECT_EQ(changedStencil, 0) << "pixels whose stencil bits a depth write changed";
}

const Layout kLayouts[] = {
    {"rgb565_z16_dither", Format::Rgb565, 16, 0xFFFF, 0, true},
    {"rgb565_z16", Format::Rgb565, 16, 0xFFFF, 0, false},
    {"rgb555_z16_dither", Format::Rgb555, 16, 0xFFFF, 0, true},
    {"xrgb8888_z16", Format::Xrgb8888, 16, 0xFFFF, 0, false},
    {"rgb565_z15_s1", Format::Rgb565, 16, 0xFFFE, 0x0001, true},
    {"rgb565_z32", Format::Rgb565, 32, 0xFFFFFFFF, 0, true},
    {"rgb565_z24_s8", Format::Rgb565, 32, 0xFFFFFF00, 0x000000FF, true},
};

INSTANTIATE_TEST_SUITE_P(Layouts, SmallTriangleTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// Depth at the ends of the buffer's range, where the pixel loop's values come closest to
// the limits it checks once a triangle.
TEST_F(RasterTest, SmallTrianglesWithDepthAtTheEndsOfTheRangeMatchTheReference) {
    struct Case {
        float z0, z1, z2;
    };
    const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {0, 1, 0.5f}, {1, 0, 1}};
    for (const Case& c : cases) {
        RasterHarness h(16, 16, Format::Rgb565);
        const std::vector<ColorVertex> t = {{1.25f, 2, c.z0, 0x00FF8040},
                                            {11.5f, 3.0625f, c.z1, 0x00FF8040},
                                            {4, 12.75f, c.z2, 0x00FF8040}};
        h.Draw(t);
        plat::PixelBuffer color, depth;
        color.Allocate(16, 16, h.color.format);
        depth.Allocate(16, 16, h.depth.format);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                depth.Put(x, y, 0xFFFF);
        const RefVertex v[3] = {ToRef(t[0]), ToRef(t[1]), ToRef(t[2])};
        RefDraw(color, &depth, v, RefOptions{});
        EXPECT_EQ(CountDifferences(color, h.color, 0), 0)
            << "z " << c.z0 << " " << c.z1 << " " << c.z2 << "\n"
            << Differences(color, h.color, 0);
        int far = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                far += std::abs(static_cast<int>(depth.Get(x, y)) -
                                static_cast<int>(h.depth.Get(x, y))) > 1;
        EXPECT_EQ(far, 0) << "depth values more than one unit from the reference, z " << c.z0 << " "
                          << c.z1 << " " << c.z2;
    }
}

// The eight-pixel path for one-colour triangles against the row walk it stands in for, bit
// for bit: every depth function with and without depth writes, and no depth buffer, in both
// 16-bit formats, with triangles wider than one group, cut by a viewport inside the buffer,
// reaching the buffer's last pixels or with depths far apart, where the path hands them back,
// as large as it takes, and of one depth.
TEST_F(RasterTest, SmallTrianglePathMatchesTheRowWalk) {
    constexpr int kWidth = 45, kHeight = 37;
    struct Config {
        Format format;
        bool dither, depth;
        DWORD func;
        bool write;
        D3DVIEWPORT7 viewport;
    };
    // The whole buffer, and a viewport that leaves room for groups past its right side.
    const D3DVIEWPORT7 viewports[] = {{0, 0, kWidth, kHeight, 0.0f, 1.0f},
                                      {2, 3, kWidth - 16, kHeight - 5, 0.0f, 1.0f}};
    std::vector<Config> configs;
    for (const D3DVIEWPORT7& viewport : viewports)
        for (Format format : {Format::Rgb565, Format::Rgb555}) {
            const bool dither = format == Format::Rgb565;
            configs.push_back({format, dither, false, D3DCMP_ALWAYS, true, viewport});
            for (DWORD func = D3DCMP_NEVER; func <= D3DCMP_ALWAYS; ++func)
                for (bool write : {true, false})
                    configs.push_back({format, dither, true, func, write, viewport});
        }
    for (const Config& c : configs) {
        plat::PixelBuffer colors[2], depths[2];
        for (int i = 0; i < 2; ++i) {
            colors[i].Allocate(kWidth, kHeight, PixelFormatOf(c.format));
            depths[i].Allocate(kWidth, kHeight, DepthFormat(16, 0xFFFF));
        }
        Sequence random;
        // The same content in both: depths of every relation to the triangles'.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t color = static_cast<uint32_t>(random.Next(1 << 16));
                const uint32_t depth = static_cast<uint32_t>(random.Next(1 << 16));
                for (int i = 0; i < 2; ++i) {
                    colors[i].Put(x, y, color);
                    depths[i].Put(x, y, depth);
                }
            }
        plat::raster::State state;
        RasterHarness h(kWidth, kHeight, c.format);
        state = h.state;
        state.viewport = c.viewport;
        state.renderState[D3DRENDERSTATE_DITHERENABLE] = c.dither;
        state.renderState[D3DRENDERSTATE_ZENABLE] = c.depth ? D3DZB_TRUE : D3DZB_FALSE;
        state.renderState[D3DRENDERSTATE_ZFUNC] = c.func;
        state.renderState[D3DRENDERSTATE_ZWRITEENABLE] = c.write;
        plat::raster::PixelSetup setups[2];
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(
                plat::raster::PreparePixels(state, PlainTargets(colors[i], &depths[i]), setups[i]));
        ASSERT_NE(setups[0].smallTriangles, nullptr) << FormatName(c.format);
        setups[1].smallTriangles = nullptr;

        const auto draw = [&setups](plat::raster::ScreenVertex v[3]) {
            const int64_t area = plat::raster::DoubleArea(v[0], v[1], v[2]);
            if (area == 0)
                return;
            if (area < 0)
                std::swap(v[1], v[2]);
            for (int i = 0; i < 2; ++i)
                plat::raster::RasterizeTriangle(setups[i], v[0], v[1], v[2]);
        };
        // Up to 24 pixels across with depths a few units apart, then up to just past the path's
        // largest extent with depths up to hundreds of units apart, around the widest spread it
        // takes.
        for (int t = 0; t < 600; ++t) {
            const bool wide = t >= 300;
            plat::raster::ScreenVertex v[3] = {};
            const int extent = 1 + random.Next(wide ? 33 * 16 : 24 * 16);
            const int x = random.Next((kWidth + 8) * 16) - 4 * 16;
            const int y = random.Next((kHeight + 8) * 16) - 4 * 16;
            const float z = static_cast<float>(random.Next(1 << 16)) / 65536.0f;
            const float rgb[3] = {static_cast<float>(random.Next(256)) / 255.0f,
                                  static_cast<float>(random.Next(256)) / 255.0f,
                                  static_cast<float>(random.Next(256)) / 255.0f};
            for (auto& vertex : v) {
                vertex.x = x + random.Next(extent);
                vertex.y = y + random.Next(extent);
                vertex.z = z + static_cast<float>(random.Next(wide ? 512 : 64)) / 65536.0f;
                vertex.oow = 1;
                std::copy(rgb, rgb + 3, vertex.diffuse);
            }
            draw(v);
        }
        // Half the box at the largest extent, whose edge functions reach the farthest.
        const int32_t e = plat::raster::kSmallTriangleExtent;
        for (int corner = 0; corner < 4; ++corner)
            for (int32_t shift : {0, 5, 11}) {
                const int32_t x0 = 16 + shift, y0 = 16 + shift;
                const int32_t xs[4] = {x0, x0 + e, x0 + e, x0}, ys[4] = {y0, y0, y0 + e, y0 + e};
                plat::raster::ScreenVertex v[3] = {};
                for (int k = 0; k < 3; ++k) {
                    v[k].x = xs[(corner + 1 + k) % 4];
                    v[k].y = ys[(corner + 1 + k) % 4];
                    v[k].z = 0.25f + 0.125f * static_cast<float>(corner);
                    v[k].oow = 1;
                    std::fill(v[k].diffuse, v[k].diffuse + 3, 0.5f);
                }
                draw(v);
            }
        // Particles facing the viewer, one depth at the three vertices: anywhere in the range,
        // at its ends and just past them, where the path hands them back.
        const float ends[] = {0.0f, -4e-6f, -1e-5f, 1.0f, 1.0f + 4e-6f, 1.0f + 1e-5f};
        for (int t = 0; t < 300; ++t) {
            plat::raster::ScreenVertex v[3] = {};
            const int extent = 1 + random.Next(24 * 16);
            const int x = random.Next((kWidth + 8) * 16) - 4 * 16;
            const int y = random.Next((kHeight + 8) * 16) - 4 * 16;
            const float z = t % 3 == 0 ? ends[random.Next(6)]
                                       : static_cast<float>(random.Next(1 << 16)) / 65536.0f;
            for (auto& vertex : v) {
                vertex.x = x + random.Next(extent);
                vertex.y = y + random.Next(extent);
                vertex.z = z;
                vertex.oow = 1;
                std::fill(vertex.diffuse, vertex.diffuse + 3, 0.25f);
            }
            draw(v);
        }
        const std::string name = FormatName(c.format) + (c.depth ? " func " : " no depth") +
                                 (c.depth ? std::to_string(c.func) : "") +
                                 (c.write ? "" : " no writes") + " viewport x " +
                                 std::to_string(c.viewport.dwX);
        EXPECT_EQ(CountDifferences(colors[1], colors[0]), 0) << name << "\n"
                                                             << Differences(colors[1], colors[0]);
        int depthDifferences = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                depthDifferences += depths[0].Get(x, y) != depths[1].Get(x, y);
        EXPECT_EQ(depthDifferences, 0) << name;
    }
}

// The box every path starts from, worked out four lanes at a time, against the same rounding
// and clamps one value at a time: near the scissor, as far off as the guard band reaches,
// and spans either side of the largest the small path takes.
TEST(TriangleBoundsTest, BoxAndSpanMatchTheScalarRule) {
    Sequence random;
    for (int t = 0; t < 3000; ++t) {
        const int32_t reach = t % 3 == 0 ? 1 << 24 : 48 * 16;
        const auto coordinate = [&random, reach] {
            return random.Next(reach) - random.Next(reach);
        };
        plat::raster::ScreenVertex v[3] = {};
        for (auto& vertex : v) {
            vertex.x = coordinate();
            vertex.y = coordinate();
        }
        if (t % 3 == 2) {
            // Spans of the largest extent and one sub-pixel either side of it.
            const int32_t e = plat::raster::kSmallTriangleExtent;
            v[1].x = v[0].x + e - 1 + random.Next(3);
            v[2].y = v[0].y - e + 1 - random.Next(3);
            v[1].y = v[0].y;
            v[2].x = v[0].x;
        }
        const plat::raster::Scissor scissor{random.Next(24), random.Next(24), 24 + random.Next(24),
                                            24 + random.Next(24)};
        const auto bounds = plat::raster::BoundsOf(v[0], v[1], v[2]);
        const plat::raster::PixelBox box = plat::raster::PixelsWithin(bounds, scissor);

        const int32_t minX = std::min({v[0].x, v[1].x, v[2].x});
        const int32_t maxX = std::max({v[0].x, v[1].x, v[2].x});
        const int32_t minY = std::min({v[0].y, v[1].y, v[2].y});
        const int32_t maxY = std::max({v[0].y, v[1].y, v[2].y});
        const int32_t e = plat::raster::kSmallTriangleExtent;
        EXPECT_EQ(box.left, std::max(scissor.x0, (minX + 15) >> 4)) << t;
        EXPECT_EQ(box.top, std::max(scissor.y0, (minY + 15) >> 4)) << t;
        EXPECT_EQ(box.right, std::min(scissor.x1 - 1, maxX >> 4)) << t;
        EXPECT_EQ(box.bottom, std::min(scissor.y1 - 1, maxY >> 4)) << t;
        EXPECT_EQ(plat::raster::Wider(bounds, e), maxX - minX > e || maxY - minY > e) << t;
    }
}

} // namespace
