// The vertex stage's fast paths against the plain formulas they stand for, bit for bit: the
// outcodes worked out four planes at a time, positions through the matrix rows a draw cache
// keeps from draw to draw, and colours through the lit-vertex memo.
#include "platform/raster/clipper.h"
#include "platform/raster/draw_cache.h"
#include "tests/platform/raster/raster_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using plat::raster::ClipVertex;
using plat::raster::DrawCache;
using plat::raster::Float4;
using plat::raster::VertexLayout;

uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Values where the sign tests turn on rounding, signed zeros, denormals, overflow and NaN.
const float kSpecial[] = {0.0f,    -0.0f, 1.0f,   -1.0f,     0.75f,      -1.5f, 1e-40f,
                          -1e-40f, 3e38f, -3e38f, kInfinity, -kInfinity, kNaN};

// The clipper's plane distances, each tested as "not >= 0".
uint32_t PlaneOutcode(float x, float y, float z, float w, float guardX, float guardY) {
    const float d[plat::raster::kClipPlanes] = {
        z, w - z, x + guardX * w, guardX * w - x, y + guardY * w, guardY * w - y};
    uint32_t code = 0;
    for (int i = 0; i < plat::raster::kClipPlanes; ++i)
        code |= static_cast<uint32_t>(!(d[i] >= 0.0f)) << i;
    return code;
}

TEST(VertexStageTest, OutcodesAreThePlaneDistanceSignTests) {
    for (float guardX : {1.0f, 1.03125f})
        for (float guardY : {1.0f, 1.5f}) {
            const Float4 guard = {guardX, guardX, guardY, guardY};
            for (float x : kSpecial)
                for (float y : kSpecial)
                    for (float z : kSpecial)
                        for (float w : kSpecial)
                            ASSERT_EQ(plat::raster::Outcode(Float4{x, y, z, w}, guard),
                                      PlaneOutcode(x, y, z, w, guardX, guardY))
                                << x << " " << y << " " << z << " " << w << " guard " << guardX
                                << " " << guardY;
        }
}

// a x b by the textbook formula, one element at a time.
D3DMATRIX Product(const D3DMATRIX& a, const D3DMATRIX& b) {
    float x[4][4], y[4][4], r[4][4];
    std::memcpy(x, &a, sizeof x);
    std::memcpy(y, &b, sizeof y);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r[i][j] = x[i][0] * y[0][j] + x[i][1] * y[1][j] + x[i][2] * y[2][j] + x[i][3] * y[3][j];
    D3DMATRIX m;
    std::memcpy(&m, r, sizeof m);
    return m;
}

// Matrices of a fixed pseudo-random sequence, with exact zeros of either sign among them.
class Matrices {
public:
    D3DMATRIX Next() {
        float e[16];
        for (float& v : e) {
            m_seed = m_seed * 1664525u + 1013904223u;
            const uint32_t r = m_seed >> 8;
            v = r % 7 == 0 ? (r & 8 ? -0.0f : 0.0f) : static_cast<float>(r % 4001) / 1000.0f - 2.0f;
        }
        D3DMATRIX m;
        std::memcpy(&m, e, sizeof m);
        return m;
    }

private:
    uint32_t m_seed = 12345;
};

// What a vertex carries besides its position, by index into the tables below: neighbouring
// normals differ in one component only.
struct Attributes {
    int normal, diffuse, specular;
};
const float kNormals[][3] = {{0.0f, 0.0f, -1.0f},
                             {0.6f, 0.0f, -0.8f},
                             {0.6f, 0.0f, -0.6f},
                             {0.6f, 0.1f, -0.6f},
                             {0.7f, 0.1f, -0.6f}};
const DWORD kColors[] = {0x00FF8040, 0x00FF8041, 0x00204060};

// Vertices of any format: a position, then the normal and colours the format has, then its
// texture coordinates.
std::vector<uint8_t> MakeVertices(DWORD format, const std::vector<Attributes>& attributes) {
    const VertexLayout layout = plat::raster::DecodeVertexFormat(format);
    std::vector<uint8_t> bytes(attributes.size() * layout.stride);
    for (size_t i = 0; i < attributes.size(); ++i) {
        uint8_t* v = bytes.data() + i * layout.stride;
        const float f = static_cast<float>(i);
        const float position[3] = {0.25f * f, 1.0f - 0.5f * f, 0.125f + 0.0625f * f};
        std::memcpy(v, position, sizeof position);
        const Attributes& a = attributes[i];
        if (layout.normal >= 0)
            std::memcpy(v + layout.normal, kNormals[a.normal], sizeof kNormals[0]);
        if (layout.diffuse >= 0)
            std::memcpy(v + layout.diffuse, &kColors[a.diffuse], sizeof(DWORD));
        if (layout.specular >= 0)
            std::memcpy(v + layout.specular, &kColors[a.specular], sizeof(DWORD));
        for (int set = 0; set < layout.texCoordSets; ++set) {
            const float uv[2] = {0.5f * f + static_cast<float>(set), 1.0f - 0.25f * f};
            std::memcpy(v + layout.texCoords + set * sizeof uv, uv, sizeof uv);
        }
    }
    return bytes;
}

// A lit state whose lighting ignores positions, so that the memo applies.
plat::raster::State LitState(RasterHarness& h) {
    plat::raster::State state = h.state;
    state.renderState[D3DRENDERSTATE_LIGHTING] = TRUE;
    state.renderState[D3DRENDERSTATE_NORMALIZENORMALS] = TRUE;
    state.renderState[D3DRENDERSTATE_SPECULARENABLE] = TRUE;
    state.renderState[D3DRENDERSTATE_LOCALVIEWER] = FALSE;
    state.renderState[D3DRENDERSTATE_AMBIENT] = 0x00203040;
    D3DLIGHT7& light = state.lights[0];
    light = {};
    light.dltType = D3DLIGHT_DIRECTIONAL;
    light.dcvDiffuse = {{0.9f}, {0.7f}, {0.5f}, {1}};
    light.dcvSpecular = {{1}, {1}, {1}, {1}};
    light.dvDirection = {{0.3f}, {-0.4f}, {1}};
    state.lightCount = 1;
    D3DMATERIAL7& m = state.material;
    m = {};
    m.diffuse = {{0.8f}, {0.6f}, {0.4f}, {1}};
    m.ambient = {{0.3f}, {0.3f}, {0.3f}, {1}};
    m.specular = {{0.5f}, {0.5f}, {0.5f}, {1}};
    m.power = 6;
    return state;
}

void ExpectSameBits(const ClipVertex& expected, const ClipVertex& actual,
                    const std::string& where) {
    const float e[] = {expected.x,           expected.y,           expected.z,
                       expected.w,           expected.diffuse[0],  expected.diffuse[1],
                       expected.diffuse[2],  expected.specular[0], expected.specular[1],
                       expected.specular[2], expected.u,           expected.v};
    const float a[] = {actual.x,           actual.y,           actual.z,
                       actual.w,           actual.diffuse[0],  actual.diffuse[1],
                       actual.diffuse[2],  actual.specular[0], actual.specular[1],
                       actual.specular[2], actual.u,           actual.v};
    for (size_t i = 0; i < std::size(e); ++i)
        EXPECT_EQ(Bits(e[i]), Bits(a[i])) << where << ", field " << i;
    EXPECT_EQ(expected.outcode, actual.outcode) << where;
}

DWORD Stride(DWORD format) {
    return plat::raster::DecodeVertexFormat(format).stride;
}

std::vector<ClipVertex> Transform(DrawCache& cache, const plat::raster::State& state,
                                  uint32_t changes, DWORD format, const std::vector<uint8_t>& in,
                                  bool memo = true) {
    const DWORD count = static_cast<DWORD>(in.size() / Stride(format));
    std::vector<ClipVertex> out(count);
    std::vector<plat::raster::Float4> linear(count);
    cache.Changed(changes);
    const plat::raster::VertexSetup& setup = cache.Vertices(state, format);
    plat::raster::TransformVertices(setup, cache.Light(), memo ? cache.Memo() : nullptr, in.data(),
                                    count, out.data(), linear.data());
    return out;
}

// Draw after draw, a cache that keeps the first rows of its matrices gives the positions of
// p x ((world x view) x projection) worked out in full, and the colours of a new cache.
TEST(VertexStageTest, KeptMatrixRowsGiveThePositionsAndColoursOfTheFullProducts) {
    RasterHarness h(16, 16);
    plat::raster::State state = LitState(h);
    constexpr DWORD kFormat = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
    const std::vector<uint8_t> in = MakeVertices(kFormat, {{1, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    Matrices random;
    state.world = random.Next();
    state.view = random.Next();
    state.projection = random.Next();

    struct Step {
        const char* name;
        void (*apply)(plat::raster::State&, Matrices&);
        uint32_t changes;
    };
    const Step steps[] = {
        {"first", [](plat::raster::State&, Matrices&) {}, plat::raster::kAllChanges},
        {"moved", [](plat::raster::State& s, Matrices&) { s.world._42 += 0.5f; }, 0},
        {"moved again", [](plat::raster::State& s, Matrices&) { s.world._41 = -0.0f; }, 0},
        {"turned", [](plat::raster::State& s, Matrices&) { s.world._12 = 0.25f; }, 0},
        {"zero's sign", [](plat::raster::State& s, Matrices&) { s.world._23 = -s.world._23; }, 0},
        {"projection", [](plat::raster::State& s, Matrices& r) { s.projection = r.Next(); }, 0},
        {"projection row", [](plat::raster::State& s, Matrices&) { s.projection._34 = 3.0f; }, 0},
        {"view", [](plat::raster::State& s, Matrices& r) { s.view = r.Next(); },
         plat::raster::kLightingChanged},
        {"view row", [](plat::raster::State& s, Matrices&) { s.view._13 = -1.0f; },
         plat::raster::kLightingChanged},
        {"world", [](plat::raster::State& s, Matrices& r) { s.world = r.Next(); }, 0},
        {"moved once more", [](plat::raster::State& s, Matrices&) { s.world._43 = 7.0f; }, 0},
        {"moved, all checked", [](plat::raster::State& s, Matrices&) { s.world._41 += 1.0f; },
         plat::raster::kAllChanges},
        {"not a number", [](plat::raster::State& s, Matrices&) { s.world._31 = kNaN; }, 0},
        {"kept not a number", [](plat::raster::State& s, Matrices&) { s.world._44 = 2.0f; }, 0},
        {"infinite", [](plat::raster::State& s, Matrices&) { s.world._42 = kInfinity; }, 0},
    };
    DrawCache kept;
    for (const Step& step : steps) {
        step.apply(state, random);
        const std::vector<ClipVertex> actual = Transform(kept, state, step.changes, kFormat, in);
        DrawCache fresh;
        const std::vector<ClipVertex> expected =
            Transform(fresh, state, plat::raster::kAllChanges, kFormat, in);
        const D3DMATRIX m = Product(Product(state.world, state.view), state.projection);
        for (size_t i = 0; i < actual.size(); ++i) {
            const std::string where = std::string(step.name) + ", vertex " + std::to_string(i);
            ExpectSameBits(expected[i], actual[i], where);
            float p[3];
            std::memcpy(p, in.data() + i * Stride(kFormat), sizeof p);
            const float clip[4] = {p[0] * m._11 + p[1] * m._21 + p[2] * m._31 + m._41,
                                   p[0] * m._12 + p[1] * m._22 + p[2] * m._32 + m._42,
                                   p[0] * m._13 + p[1] * m._23 + p[2] * m._33 + m._43,
                                   p[0] * m._14 + p[1] * m._24 + p[2] * m._34 + m._44};
            const float position[4] = {actual[i].x, actual[i].y, actual[i].z, actual[i].w};
            // Which NaN comes out of two depends on the order of the operands, which the
            // compiler may swap in the formula here.
            for (int c = 0; c < 4; ++c)
                EXPECT_TRUE(Bits(clip[c]) == Bits(position[c]) ||
                            (std::isnan(clip[c]) && std::isnan(position[c])))
                    << where << ", coordinate " << c << ": " << clip[c] << " " << position[c];
        }
    }
}

// In every vertex format, vertices that take their colours from the memo get those they would
// be lit with, whether their neighbours share their normal and colours, differ in one word of
// them, or come in the next draw.
TEST(VertexStageTest, TheLitVertexMemoGivesTheColoursOfLighting) {
    RasterHarness h(16, 16);
    const plat::raster::State state = LitState(h);
    constexpr DWORD kFormats[] = {
        D3DFVF_XYZ,
        D3DFVF_XYZ | D3DFVF_DIFFUSE,
        D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1,
        D3DFVF_XYZ | D3DFVF_NORMAL,
        D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1,
        D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | 2 << D3DFVF_TEXCOUNT_SHIFT,
        D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_SPECULAR,
        D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_SPECULAR | D3DFVF_TEX1,
    };
    // Runs of equal attributes, and attributes that differ from the ones before in one
    // component of the normal, the diffuse colour or the specular colour only; the next draw
    // starts with the attributes the last one ended with.
    const std::vector<Attributes> draws[] = {{{0, 0, 0},
                                              {0, 0, 0},
                                              {0, 0, 0},
                                              {1, 0, 0},
                                              {1, 0, 0},
                                              {2, 0, 0},
                                              {3, 0, 0},
                                              {4, 0, 0},
                                              {4, 1, 0},
                                              {4, 1, 0},
                                              {4, 1, 1},
                                              {4, 1, 1},
                                              {4, 2, 1}},
                                             {{4, 2, 1}, {4, 2, 1}, {0, 0, 0}}};
    for (DWORD format : kFormats) {
        DrawCache cache;
        for (const std::vector<Attributes>& draw : draws) {
            const std::vector<uint8_t> in = MakeVertices(format, draw);
            const std::vector<ClipVertex> remembered =
                Transform(cache, state, plat::raster::kNoChanges, format, in);
            ASSERT_NE(cache.Memo(), nullptr);
            const std::vector<ClipVertex> lit =
                Transform(cache, state, plat::raster::kNoChanges, format, in, false);
            for (size_t i = 0; i < lit.size(); ++i)
                ExpectSameBits(lit[i], remembered[i],
                               "format " + std::to_string(format) + ", vertex " +
                                   std::to_string(i));
        }
    }
}

} // namespace
