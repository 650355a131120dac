// The set-up a pipeline keeps from one draw to the next: after any change of its inputs a
// pipeline that drew before gives exactly the pixels of a new one.
#include "tests/platform/raster/raster_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <string>

namespace {

// Draws the same picture with a pipeline that has drawn before and with a new one, and demands the
// same pixels. The parameterised test draws a scene, makes one change alike in two harnesses,
// clears both and draws again, so set-up wrongly kept by the used harness shows as a difference. A
// second test compares a light list that permits reuse of the previous vertex's colours with one
// that rules it out. The last test drives Pipeline directly, which lets it pass the flags that
// tell a pipeline what changed since its last draw.
constexpr int kSize = 24;

// The inner braces are needed because each channel of D3DCOLORVALUE is a union of two names. Alpha
// is fixed at 1.
D3DCOLORVALUE Value(float r, float g, float b) {
    return {{r}, {g}, {b}, {1}};
}

// The direction is stored as given, not normalised: (0.3, -0.4, 1) has a length of about 1.12.
// Position and attenuation stay zero, as a directional light uses neither.
D3DLIGHT7 Directional(float x, float y, float z) {
    D3DLIGHT7 light{};
    light.dltType = D3DLIGHT_DIRECTIONAL;
    light.dcvDiffuse = light.dcvSpecular = Value(1, 0.8f, 0.6f);
    light.dcvAmbient = Value(0.1f, 0.1f, 0.1f);
    light.dvDirection = {{x}, {y}, {z}};
    light.dvRange = D3DLIGHT_RANGE_MAX;
    return light;
}

// A lit harness with one light and a material, as a device would hand it over.
void Light(RasterHarness& h) {
    h.state.renderState[D3DRENDERSTATE_LIGHTING] = TRUE;
    h.state.renderState[D3DRENDERSTATE_AMBIENT] = 0x00202020;
    h.state.renderState[D3DRENDERSTATE_DITHERENABLE] = TRUE;
    // Shines into the screen and slightly to one side, so the three normals of the scene get
    // different diffuse shares: about 0.89 for (0, 0, -1), 0.55 for (0.6, 0, -0.8) and 0.93 for
    // (0, 0.6, -0.8).
    h.state.lights[0] = Directional(0.3f, -0.4f, 1);
    h.state.lightCount = 1;
    D3DMATERIAL7& m = h.state.material;
    m = {};
    m.diffuse = Value(0.9f, 0.5f, 0.2f);
    m.ambient = Value(0.4f, 0.4f, 0.4f);
    m.specular = Value(1, 1, 1);
    m.emissive = Value(0.05f, 0, 0.1f);
    m.power = 8;
}

// Three draws: a lit triangle whose vertices have three normals, one with vertex colours
// and one whose vertices share a normal.
void DrawScene(RasterHarness& h) {
    // Unit normals, since 0.36 + 0.64 = 1, so they need no renormalising while the world matrix
    // leaves lengths alone.
    const MeshVertex turned[3] = {{2, 2, 0.5f, 0, 0, -1, 0, 0},
                                  {20, 4, 0.3f, 0.6f, 0, -0.8f, 0, 0},
                                  {6, 21, 0.7f, 0, 0.6f, -0.8f, 0, 0}};
    h.Draw(kMeshVertexFormat, turned, 3);
    // The vertex format switches here and back again for the third triangle, so set-up made for
    // one format must not leak into a draw with the other.
    h.Draw({{1, 12, 0.4f, 0x00FF0000}, {23, 10, 0.4f, 0x0000FF00}, {12, 23, 0.6f, 0x000000FF}});
    const MeshVertex flat[3] = {{14, 1, 0.2f, 0, 0, -1, 0, 0},
                                {23, 2, 0.2f, 0, 0, -1, 0, 0},
                                {16, 9, 0.2f, 0, 0, -1, 0, 0}};
    h.Draw(kMeshVertexFormat, flat, 3);
}

// One input change. It is applied to the used and the fresh harness alike, so it must depend on
// nothing but the harness it is given.
struct Change {
    const char* name;
    std::function<void(RasterHarness&)> apply;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the name of a failing case
// instead of its raw bytes.
void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

void SetState(RasterHarness& h, D3DRENDERSTATETYPE state, DWORD value) {
    h.state.renderState[state] = value;
}

// Except for the first entry, which checks plain reuse, the entries touch different inputs of a
// draw: lighting, transforms, pixel state or the target buffers. A new input that a pipeline
// prepares ahead of drawing needs an entry here, or stale set-up for it goes unnoticed.
const Change kChanges[] = {
    {"nothing", [](RasterHarness&) {}},
    {"material", [](RasterHarness& h) { h.state.material.diffuse = Value(0.1f, 0.9f, 0.3f); }},
    {"light direction", [](RasterHarness& h) { h.state.lights[0] = Directional(-1, 0, 0.2f); }},
    {"light count", [](RasterHarness& h) { h.state.lightCount = 0; }},
    {"ambient", [](RasterHarness& h) { SetState(h, D3DRENDERSTATE_AMBIENT, 0x00808080); }},
    {"specular", [](RasterHarness& h) { SetState(h, D3DRENDERSTATE_SPECULARENABLE, TRUE); }},
    {"colour vertex", [](RasterHarness& h) { SetState(h, D3DRENDERSTATE_COLORVERTEX, FALSE); }},
    {"normalisation", [](RasterHarness& h) { SetState(h, D3DRENDERSTATE_NORMALIZENORMALS, TRUE); }},
    {"lighting off", [](RasterHarness& h) { SetState(h, D3DRENDERSTATE_LIGHTING, FALSE); }},
    {"view",
     [](RasterHarness& h) {
         // A turn about z moves the lights, not the picture: the projection undoes it.
         h.state.view = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
         h.state.projection = {0, -2.0f / kSize, 0, 0, -2.0f / kSize, 0, 0, 0, 0, 0, 1, 0, -1, 1, 0,
                               1};
     }},
    {"world flattened",
     // Normals follow the inverse: they double in length.
     [](RasterHarness& h) { h.state.world = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1}; }},
    {"depth function", [](RasterHarness& h) { SetState(h, D3DRENDERSTATE_ZFUNC, D3DCMP_GREATER); }},
    {"depth writes", [](RasterHarness& h) { SetState(h, D3DRENDERSTATE_ZWRITEENABLE, FALSE); }},
    {"dither", [](RasterHarness& h) { SetState(h, D3DRENDERSTATE_DITHERENABLE, FALSE); }},
    {"flat shading",
     [](RasterHarness& h) { SetState(h, D3DRENDERSTATE_SHADEMODE, D3DSHADE_FLAT); }},
    {"culling", [](RasterHarness& h) { SetState(h, D3DRENDERSTATE_CULLMODE, D3DCULL_CW); }},
    {"colour operation",
     [](RasterHarness& h) {
         // Stage 0 now outputs the texture factor alone, red 64, green 96, blue 128. Pixels that
         // still followed the lit or vertex colours would differ at once.
         h.state.textureStage[0][D3DTSS_COLOROP] = D3DTOP_SELECTARG1;
         h.state.textureStage[0][D3DTSS_COLORARG1] = D3DTA_TFACTOR;
         SetState(h, D3DRENDERSTATE_TEXTUREFACTOR, 0x00406080);
     }},
    {"viewport", [](RasterHarness& h) { h.state.viewport = {3, 2, 15, 17, 0.25f, 0.75f}; }},
    {"colour buffer format",
     [](RasterHarness& h) { h.color.Allocate(kSize, kSize, plat::Format32()); }},
    {"depth buffer layout",
     [](RasterHarness& h) { h.depth.Allocate(kSize, kSize, DepthFormat(32, 0xFFFFFF00, 0xFF)); }},
    {"no depth buffer", [](RasterHarness& h) { h.useDepth = false; }},
};

// Both buffers wholly cleared, whatever the viewport.
void ClearWhole(RasterHarness& h) {
    // The state's own viewport may have been narrowed by the change, so a full one is built here.
    // The depth buffer is handed over even when useDepth is false, which gives both harnesses
    // equal depth contents to compare.
    const D3DVIEWPORT7 whole = {0, 0, kSize, kSize, 0, 1};
    // Depth 0.5 lies inside the scene's range of 0.2 to 0.7, so a less-or-equal and a greater
    // comparison each pass some pixels and reject others.
    plat::raster::Clear(PlainTargets(h.color, &h.depth), whole, 0, nullptr,
                        D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00302010, 0.5f, 0);
}

class DrawCacheTest : public PlatformTest, public ::testing::WithParamInterface<Change> {};

TEST_P(DrawCacheTest, APipelineThatDrewBeforeDrawsLikeANewOne) {
    RasterHarness used(kSize, kSize, Format::Rgb565), fresh(kSize, kSize, Format::Rgb565);
    Light(used);
    Light(fresh);
    // Only the used harness draws before the change; this fills whatever its pipeline keeps.
    DrawScene(used);
    GetParam().apply(used);
    GetParam().apply(fresh);
    // Clearing must follow the change, which may allocate new buffers, and must precede the second
    // scene, or the first picture would remain in the used harness alone.
    ClearWhole(used);
    ClearWhole(fresh);
    DrawScene(used);
    DrawScene(fresh);

    EXPECT_EQ(CountDifferences(fresh.color, used.color), 0) << Differences(fresh.color, used.color);
    // Counted rather than checked pixel by pixel, so a mismatch gives one failure instead of
    // hundreds.
    int depthDifferences = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            depthDifferences += fresh.depth.Get(x, y) != used.depth.Get(x, y);
    EXPECT_EQ(depthDifferences, 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, DrawCacheTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them unique: "light direction" becomes
                             // "light_direction". Two names that differ only in punctuation would
                             // collide.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             // The cast to unsigned char above matters because std::isalnum is
                             // undefined for negative values other than EOF.
                             return name;
                         });

// Vertices lit like the one before them take its colours without being lit again, where the
// lighting ignores positions. A point light that adds nothing makes it heed positions: the
// pixels must stay the same.
TEST_F(RasterTest, VerticesLitLikeTheOneBeforeGetItsColours) {
    RasterHarness remembered(kSize, kSize, Format::Rgb565), lit(kSize, kSize, Format::Rgb565);
    Light(remembered);
    Light(lit);
    // Value-initialised, so all its colours are black and it can only affect how the vertices are
    // processed, not the sums.
    D3DLIGHT7 dark{};
    dark.dltType = D3DLIGHT_POINT;
    dark.dvPosition = {{12}, {12}, {-5}};
    dark.dvRange = D3DLIGHT_RANGE_MAX;
    // Keeps the attenuation divisor at 1; with all three factors zero it would be zero.
    dark.dvAttenuation0 = 1;
    lit.state.lights[1] = dark;
    lit.state.lightCount = 2;
    const float a[3] = {0, 0, -1}, b[3] = {0.6f, 0, -0.8f}, c[3] = {0, 0.6f, -0.8f};
    // The rows cover repeats within a draw and across draws: row 0 ends with b and row 1 starts
    // with it, as rows 3 and 4 do with c. Row 2 returns to a after b, where only the vertex
    // directly before may be matched, not an earlier one.
    const float* normals[][3] = {{a, a, b}, {b, b, b}, {a, b, a}, {c, c, c}, {c, a, a}};
    for (int draw = 0; draw < 5; ++draw) {
        MeshVertex v[3] = {{2, 2, 0.5f, 0, 0, 0, 0, 0},
                           {22, 3 + 4.0f * draw, 0.5f, 0, 0, 0, 0, 0},
                           {4, 22, 0.5f, 0, 0, 0, 0, 0}};
        // Writes nx, ny and nz through a pointer to nx, so the three must stay adjacent and in
        // this order in MeshVertex.
        for (int i = 0; i < 3; ++i)
            std::copy(normals[draw][i], normals[draw][i] + 3, &v[i].nx);
        remembered.Draw(kMeshVertexFormat, v, 3);
        lit.Draw(kMeshVertexFormat, v, 3);
        // Nothing is cleared between draws, so checking inside the loop names the first draw that
        // went wrong.
        EXPECT_EQ(CountDifferences(lit.color, remembered.color), 0)
            << "draw " << draw << "\n"
            << Differences(lit.color, remembered.color);
    }
}

} // namespace

// The particles of a burst: one object drawn again and again, moved. A pipeline that drew it
// before gives the pixels of a new one, whatever changed with the move.
TEST_F(RasterTest, AnObjectDrawnAgainMovedGivesThePixelsOfANewPipeline) {
    using plat::raster::State;
    // The changes field holds what the caller reports beyond the move itself. Plain function
    // pointers suffice because the lambdas capture nothing.
    struct Case {
        const char* name;
        void (*before)(State&); // for both draws
        void (*with)(State&);   // with the move
        uint32_t changes;
        bool otherVertex;
    };
    const auto none = [](State&) {};
    // Appends behind the light already set, so it takes slot 1 and the count becomes 2. Its effect
    // depends on vertex positions, so the move alone changes the colours.
    const auto pointLight = [](State& s) {
        D3DLIGHT7& light = s.lights[s.lightCount++];
        light = {};
        light.dltType = D3DLIGHT_POINT;
        light.dcvDiffuse = Value(0.5f, 0.7f, 0.9f);
        light.dvPosition = {{4}, {4}, {-3}};
        light.dvRange = D3DLIGHT_RANGE_MAX;
        light.dvAttenuation0 = 1;
    };
    // Several cases change more than a shift without any extra flag: "turned" alters how normals
    // are transformed, and "another vertex" alters the data. The kept pipeline has to cope with
    // these by itself.
    const Case cases[] = {
        {"moved only", none, none, plat::raster::kNoChanges, false},
        {"moved, unlit", [](State& s) { s.renderState[D3DRENDERSTATE_LIGHTING] = FALSE; }, none,
         plat::raster::kNoChanges, false},
        {"material", none, [](State& s) { s.material.diffuse = Value(0.1f, 0.9f, 0.3f); },
         plat::raster::kLightingChanged, false},
        {"under a point light", pointLight, none, plat::raster::kNoChanges, false},
        {"turned", none, [](State& s) { s.world._12 = 0.125f; }, plat::raster::kNoChanges, false},
        {"view", none, [](State& s) { s.view._42 = 1.0f; }, plat::raster::kLightingChanged, false},
        {"projection", none, [](State& s) { s.projection._11 *= 0.75f; }, plat::raster::kNoChanges,
         false},
        {"viewport", none, [](State& s) { s.viewport = {3, 2, 15, 17, 0.25f, 0.75f}; },
         plat::raster::kPixelStateChanged, false},
        {"lighting off", none, [](State& s) { s.renderState[D3DRENDERSTATE_LIGHTING] = FALSE; },
         plat::raster::kPixelStateChanged | plat::raster::kLightingChanged, false},
        {"another vertex", none, none, plat::raster::kNoChanges, true},
    };
    for (const Case& c : cases) {
        RasterHarness first(kSize, kSize, Format::Rgb565);
        Light(first);
        c.before(first.state);
        MeshVertex v[4] = {{1, 1, 0.5f, 0, 0, -1, 0, 0},
                           {9, 2, 0.3f, 0.6f, 0, -0.8f, 0, 0},
                           {2, 10, 0.7f, 0, 0.6f, -0.8f, 0, 0},
                           {11, 12, 0.4f, 0, 0, -1, 0, 0}};
        // Two triangles sharing the edge from vertex 1 to vertex 2, wound the same way, so culling
        // treats them alike.
        const WORD indices[6] = {0, 1, 2, 2, 1, 3};
        const plat::raster::Primitive object{kMeshVertexFormat, v, 4, indices, 6};
        plat::raster::Pipeline kept;
        kept.Draw(first.state, PlainTargets(first.color, &first.depth), object);

        // The move is applied to a copy and before the case's own change. It shifts x from 1 to 11
        // into 8 to 18 and y from 1 to 12 into 6 to 17, still inside the target.
        State moved = first.state;
        moved.world._41 += 7;
        moved.world._42 += 5;
        c.with(moved);
        // The array stays at the same address and only a normal in it changes, so a pipeline may
        // not recognise an object by its pointers alone.
        if (c.otherVertex)
            v[3].nx = 0.6f;
        // Taken after the first draw and before the second, so both second draws start from the
        // same pixels, the object at its old place included.
        plat::PixelBuffer color = first.color, depth = first.depth;
        kept.Draw(moved, PlainTargets(first.color, &first.depth), object,
                  c.changes | plat::raster::kTransformChanged);
        // Gets no change flags, having no earlier draw that they could refer to.
        plat::raster::Pipeline fresh;
        fresh.Draw(moved, PlainTargets(color, &depth), object);

        EXPECT_EQ(CountDifferences(color, first.color), 0) << c.name << "\n"
                                                           << Differences(color, first.color);
        EXPECT_EQ(depth.bytes, first.depth.bytes) << c.name;
    }
}
