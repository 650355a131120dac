// Vertex lighting: emissive, ambient, directional diffuse, specular on and off, point lights,
// vertex colours as material, clamping, and zero normals that must not become NaN.
#include "tests/platform/raster/raster_fixture.h"

#include "platform/d3d/device_state.h"
#include "platform/raster/lighting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using plat::raster::Lighting;
using Lit = plat::raster::Rgb; // a lit colour, channels 0 to 1
using plat::raster::Vec3;

// Checks vertex lighting at two levels. The table cases and the vertex colour test build a
// Lighting from a device's initial state, light a single vertex and compare the float colours with
// values worked out by hand. The remaining tests draw a triangle through the harness and read back
// one pixel, which takes in the normal transform and the conversion to 8 bits as well. The eye
// sits at the origin looking along positive z, so a normal of (0, 0, -1) faces both the viewer and
// a light shining into the screen.
D3DCOLORVALUE Cv(float r, float g, float b) {
    return {{r}, {g}, {b}, {1.0f}};
}

// Specular and ambient default to black, so a case that names only a diffuse colour gets no other
// contribution from the light.
D3DLIGHT7 Directional(D3DVECTOR direction, D3DCOLORVALUE diffuse,
                      D3DCOLORVALUE specular = Cv(0, 0, 0), D3DCOLORVALUE ambient = Cv(0, 0, 0)) {
    D3DLIGHT7 l{};
    l.dltType = D3DLIGHT_DIRECTIONAL;
    l.dcvDiffuse = diffuse;
    l.dcvSpecular = specular;
    l.dcvAmbient = ambient;
    l.dvDirection = direction;
    l.dvRange = D3DLIGHT_RANGE_MAX;
    l.dvAttenuation0 = 1;
    return l;
}

// Reuses the directional set-up and then overrides the type; the direction left in it has no
// meaning for a point light. The quadratic attenuation stays zero, so the light is divided by a0 +
// a1 x distance.
D3DLIGHT7 Point(D3DVECTOR position, float range, float a0, float a1, D3DCOLORVALUE diffuse,
                D3DCOLORVALUE ambient = Cv(0, 0, 0)) {
    D3DLIGHT7 l = Directional({{0}, {0}, {1}}, diffuse, Cv(0, 0, 0), ambient);
    l.dltType = D3DLIGHT_POINT;
    l.dvPosition = position;
    l.dvRange = range;
    l.dvAttenuation0 = a0;
    l.dvAttenuation1 = a1;
    return l;
}

// One vertex with its lighting set-up and the two colours expected for it. A lightCount of 0
// leaves the light unused, whatever it holds. The normal goes to Lighting as written, so a case
// should give it unit length or, on purpose, zero.
struct LightCase {
    const char* name;
    D3DMATERIAL7 material;
    DWORD ambient;
    bool specular;
    int lightCount;
    D3DLIGHT7 light;
    Vec3 position, normal;
    Lit diffuse, specularOut;
};

// The cases are instantiated without a name generator, so their test names carry only an index;
// this is what puts the readable name into the output.
void PrintTo(const LightCase& c, std::ostream* os) {
    *os << c.name;
}

// Four parameters share one type, so the compiler won't catch swapped colours: the order is
// diffuse, ambient, specular, emissive.
D3DMATERIAL7 Material(D3DCOLORVALUE diffuse, D3DCOLORVALUE ambient, D3DCOLORVALUE specular,
                      D3DCOLORVALUE emissive, float power) {
    D3DMATERIAL7 m{};
    m.diffuse = diffuse;
    m.ambient = ambient;
    m.specular = specular;
    m.emissive = emissive;
    m.power = power;
    return m;
}

// Must stand above kCases. Objects in one source file are initialised in order of definition, and
// the table copies these values.
const float kCos30 = std::sqrt(3.0f) / 2;
const float kQuarter = 64.0f / 255.0f; // the ambient render state 0x00404040
// The way the light travels, not the way towards it. Diffuse light therefore depends on the
// normal's product with (0, 0, -1).
const D3DVECTOR kIntoScreen{{0}, {0}, {1}};
const D3DCOLORVALUE kBlack = Cv(0, 0, 0);
const D3DCOLORVALUE kWhite = Cv(1, 1, 1);

const LightCase kCases[] = {
    {"emissive only",
     Material(kWhite, kWhite, kWhite, Cv(0.2f, 0.4f, 0.6f), 1),
     0,
     true,
     0,
     {},
     {0, 0, 5},
     {0, 0, -1},
     {0.2f, 0.4f, 0.6f},
     {0, 0, 0}},
    {"ambient state times material ambient",
     Material(kBlack, Cv(1, 0.5f, 0.25f), kBlack, kBlack, 1),
     0x00404040,
     false,
     0,
     {},
     {0, 0, 5},
     {0, 0, -1},
     {kQuarter, kQuarter * 0.5f, kQuarter * 0.25f},
     {0, 0, 0}},
    {"directional head on",
     Material(Cv(0.5f, 1, 0.25f), kBlack, kBlack, kBlack, 1),
     0,
     false,
     1,
     Directional(kIntoScreen, Cv(1, 0.5f, 1)),
     {0, 0, 5},
     {0, 0, -1},
     {0.5f, 0.5f, 0.25f},
     {0, 0, 0}},
    {"directional at sixty degrees",
     Material(kWhite, kBlack, kBlack, kBlack, 1),
     0,
     false,
     1,
     Directional(kIntoScreen, kWhite),
     {0, 0, 5},
     {kCos30, 0, -0.5f},
     {0.5f, 0.5f, 0.5f},
     {0, 0, 0}},
    {"directional from behind",
     Material(kWhite, kBlack, kWhite, Cv(0.1f, 0.1f, 0.1f), 1),
     0,
     true,
     1,
     Directional(kIntoScreen, kWhite, kWhite),
     {0, 0, 5},
     {0, 0, 1},
     {0.1f, 0.1f, 0.1f},
     {0, 0, 0}},
    {"light ambient",
     Material(kBlack, Cv(0.5f, 0.5f, 1), kBlack, kBlack, 1),
     0,
     false,
     1,
     Directional(kIntoScreen, kBlack, kBlack, Cv(0.5f, 1, 0.25f)),
     {0, 0, 5},
     {0, 0, -1},
     {0.25f, 0.5f, 0.25f},
     {0, 0, 0}},
    {"specular disabled",
     Material(kBlack, kBlack, kWhite, kBlack, 1),
     0,
     false,
     1,
     Directional(kIntoScreen, kBlack, kWhite),
     {0, 0, 5},
     {0, 0, -1},
     {0, 0, 0},
     {0, 0, 0}},
    {"specular head on",
     Material(kBlack, kBlack, Cv(1, 0.5f, 0.25f), kBlack, 8),
     0,
     true,
     1,
     Directional(kIntoScreen, kBlack, kWhite),
     {0, 0, 5},
     {0, 0, -1},
     {0, 0, 0},
     {1, 0.5f, 0.25f}},
    // The halfway vector stays (0, 0, -1); N.H = cos 30 degrees, raised to the power 4.
    {"specular power",
     Material(kBlack, kBlack, kWhite, kBlack, 4),
     0,
     true,
     1,
     Directional(kIntoScreen, kBlack, kWhite),
     {0, 0, 5},
     {0.5f, 0, -kCos30},
     {0, 0, 0},
     {0.5625f, 0.5625f, 0.5625f}},
    {"clamped to one",
     Material(kWhite, kBlack, kBlack, Cv(0.8f, 0.3f, 0.8f), 1),
     0,
     false,
     1,
     Directional(kIntoScreen, Cv(0.6f, 0.6f, 0.1f)),
     {0, 0, 5},
     {0, 0, -1},
     {1, 0.9f, 0.9f},
     {0, 0, 0}},
    {"zero normal keeps emissive and ambient",
     Material(kWhite, kWhite, kWhite, Cv(0.1f, 0.2f, 0.3f), 1),
     0x00404040,
     true,
     1,
     Directional({{0}, {-4}, {-1}}, kWhite, kWhite),
     {0, 0, 5},
     {0, 0, 0},
     {0.1f + kQuarter, 0.2f + kQuarter, 0.3f + kQuarter},
     {0, 0, 0}},
    // At distance 2 with attenuation 1 / (1 + 0.5 d) half the light arrives.
    {"point light attenuated",
     Material(kWhite, kWhite, kBlack, kBlack, 1),
     0,
     false,
     1,
     Point({{0}, {0}, {0}}, 10, 1, 0.5f, kWhite, Cv(0.2f, 0.2f, 0.2f)),
     {0, 0, 2},
     {0, 0, -1},
     {0.6f, 0.6f, 0.6f},
     {0, 0, 0}},
    {"point light out of range",
     Material(kWhite, kWhite, kBlack, kBlack, 1),
     0,
     false,
     1,
     Point({{0}, {0}, {0}}, 1.5f, 1, 0, kWhite, kWhite),
     {0, 0, 2},
     {0, 0, -1},
     {0, 0, 0},
     {0, 0, 0}},
};

class LightingTest : public PlatformTest, public ::testing::WithParamInterface<LightCase> {};

TEST_P(LightingTest, GivesTheFixedFunctionColours) {
    const LightCase& c = GetParam();
    plat::PixelBuffer target;
    // Nothing is drawn into this target; it is there because a DeviceState needs one to be
    // constructed.
    target.Allocate(4, 4, plat::Format32());
    // Held by value because the DeviceState is a temporary that is gone after this statement.
    plat::raster::State state = plat::d3d::DeviceState(target, false).Record();
    state.material = c.material;
    state.renderState[D3DRENDERSTATE_AMBIENT] = c.ambient;
    state.renderState[D3DRENDERSTATE_SPECULARENABLE] = c.specular;
    // Only slot 0 is filled, so a case may ask for no more than one light.
    state.lights[0] = c.light;
    state.lightCount = c.lightCount;
    // Built once the state is complete. With both flags false the vertex colours passed below must
    // have no influence: the head-on case expects 0.5 in red from its material, not the 1 of the
    // white vertex colour.
    Lighting lighting(state, false, false);
    Lit diffuse{}, specular{};
    lighting.Light(c.position, c.normal, {1, 1, 1}, {0, 0, 0}, diffuse, specular);
    EXPECT_NEAR(c.diffuse.r, diffuse.r, 1e-5f);
    EXPECT_NEAR(c.diffuse.g, diffuse.g, 1e-5f);
    EXPECT_NEAR(c.diffuse.b, diffuse.b, 1e-5f);
    EXPECT_NEAR(c.specularOut.r, specular.r, 1e-5f);
    EXPECT_NEAR(c.specularOut.g, specular.g, 1e-5f);
    EXPECT_NEAR(c.specularOut.b, specular.b, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, LightingTest, ::testing::ValuesIn(kCases));

// The light is white and hits the vertex head on, so the diffuse result equals whichever colour
// serves as the material: 0.25 in red from the vertex, or 1 from the white material once
// D3DRENDERSTATE_COLORVERTEX is off.
TEST_F(RasterTest, VertexColoursStandInForMaterialColours) {
    plat::PixelBuffer target;
    target.Allocate(4, 4, plat::Format32());
    plat::raster::State state = plat::d3d::DeviceState(target, false).Record();
    state.material = Material(kWhite, kBlack, kBlack, kBlack, 1);
    state.lights[0] = Directional(kIntoScreen, kWhite);
    state.lightCount = 1;
    Lit diffuse{}, specular{};
    Lighting(state, true, false)
        .Light({0, 0, 5}, {0, 0, -1}, {0.25f, 0.5f, 0.75f}, {0, 0, 0}, diffuse, specular);
    EXPECT_NEAR(0.25f, diffuse.r, 1e-6f);
    EXPECT_NEAR(0.75f, diffuse.b, 1e-6f);
    state.renderState[D3DRENDERSTATE_COLORVERTEX] = FALSE;
    // A new Lighting is made from the altered state, so the test doesn't depend on whether an
    // existing one would notice the change.
    Lighting(state, true, false)
        .Light({0, 0, 5}, {0, 0, -1}, {0.25f, 0.5f, 0.75f}, {0, 0, 0}, diffuse, specular);
    EXPECT_NEAR(1.0f, diffuse.r, 1e-6f);
}

// A lit triangle of mesh vertices sharing one normal, drawn over a 32-bit target; the colour
// at its centre.
Rgb LitColour(RasterHarness& h, float nx, float ny, float nz) {
    // With one normal and a directional light the colour is the same all over the triangle, so any
    // inner pixel will do. Pixel (8, 8) is well inside: the slanted edge runs along x + y = 32.
    const MeshVertex v[3] = {{2, 2, 0.5f, nx, ny, nz, 0, 0},
                             {30, 2, 0.5f, nx, ny, nz, 0, 0},
                             {2, 30, 0.5f, nx, ny, nz, 0, 0}};
    h.Draw(kMeshVertexFormat, v, 3);
    return RgbAt(h.color, 8, 8);
}

// The particles of the screen saver: all material colours alike, the ambient render state
// 0x00404040, the light of the device's initial state, zero normals renormalised.
TEST_F(RasterTest, ParticleWithZeroNormalsShowsEmissivePlusAmbient) {
    RasterHarness h(32, 32);
    h.state.renderState[D3DRENDERSTATE_LIGHTING] = TRUE;
    // Renormalising a vector of length zero must not divide by that length; a NaN would spread
    // into every channel.
    h.state.renderState[D3DRENDERSTATE_NORMALIZENORMALS] = TRUE;
    h.state.renderState[D3DRENDERSTATE_AMBIENT] = 0x00404040;
    D3DCOLORVALUE c = {{0.4f}, {0.2f}, {0.9f}, {1.0f}};
    h.state.material = Material(c, c, c, c, 1);
    h.state.lights[0] = Directional({{0}, {-4}, {-1}}, kWhite, kWhite);
    h.state.lightCount = 1;
    // The light is on but adds nothing, as the zero normal gives a product of 0. Red is 0.4 x 319
    // = 127.6, so 127; green is 0.2 x 319 = 63.8, so 63; blue exceeds 1 and is clamped to 255.
    Rgb lit = LitColour(h, 0, 0, 0);
    // min(1, c x (1 + 64 / 255)), truncated to 8 bits.
    EXPECT_EQ((Rgb{127, 63, 255}), lit) << ToString(lit);
}

TEST_F(RasterTest, NormalsFollowTheWorldMatrixAndAreRenormalised) {
    RasterHarness h(32, 32);
    h.state.renderState[D3DRENDERSTATE_LIGHTING] = TRUE;
    h.state.renderState[D3DRENDERSTATE_NORMALIZENORMALS] = TRUE;
    h.state.material = Material(kWhite, kBlack, kBlack, kBlack, 1);
    h.state.lights[0] = Directional(kIntoScreen, kWhite);
    h.state.lightCount = 1;
    // A quarter turn about y takes x to -z and so the normal (1, 0, 0) to (0, 0, -1), facing
    // the light; the world matrix also squashes z by 4, which must not change the result.
    D3DMATRIX world = Identity();
    // With row vectors, (x, y, z) becomes (z / 4, y, -x). The second vertex, (-0.5, 2, 120), thus
    // lands on (30, 2, 0.5).
    world._11 = 0;
    world._13 = -1;
    world._31 = 0.25f;
    world._33 = 0;
    h.state.world = world;
    // In world space this is the triangle (2, 2), (30, 2), (2, 30) at depth 0.5.
    const MeshVertex v[3] = {{-0.5f, 2, 8, 1, 0, 0, 0, 0},
                             {-0.5f, 2, 120, 1, 0, 0, 0, 0},
                             {-0.5f, 30, 8, 1, 0, 0, 0, 0}};
    h.Draw(kMeshVertexFormat, v, 3);
    // Full white needs a product of exactly 1 between normal and light; a tilted or shortened
    // normal would come out darker.
    EXPECT_EQ((Rgb{255, 255, 255}), RgbAt(h.color, 8, 8)) << ToString(RgbAt(h.color, 8, 8));
}

TEST_F(RasterTest, WithoutLightingVerticesAreWhiteOrTheirOwnColour) {
    RasterHarness h(32, 32);
    // Mesh vertices carry no diffuse colour, so white is the default, and the normal plays no
    // part.
    EXPECT_EQ((Rgb{255, 255, 255}), LitColour(h, 0, 0, -1));
    // The next triangle has the same place and depth as the last, so both buffers are reset to
    // keep its result free of the first draw.
    h.ClearAll();
    // Equal colours at all three corners leave interpolation nothing to change, so the bytes must
    // come back exactly.
    h.Draw({{2, 2, 0.5f, 0x00336699}, {30, 2, 0.5f, 0x00336699}, {2, 30, 0.5f, 0x00336699}});
    EXPECT_EQ((Rgb{0x33, 0x66, 0x99}), RgbAt(h.color, 8, 8));
}

} // namespace
