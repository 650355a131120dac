// Texture stage 0: point and bilinear sampling, addressing, the colour operations and their
// arguments, texture formats, perspective correction, and specular added afterwards.
#include "tests/platform/raster/raster_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Draws small textured quads through a raster harness and compares pixels with texels read back
// from the same texture, or with colours worked out by hand. A test fills the fixture's texture,
// makes a harness, sets stage 0 and the render states it needs, and then draws. The fixture's Draw
// binds the texture and hands over raw vertices, so vertex layout and format code must agree. The
// texture belongs to the fixture and the harnesses are local, so one texture can serve several
// harnesses, and refilling it changes what later draws and comparisons read.
struct TexVertex {
    float x, y, z;
    D3DCOLOR diffuse, specular;
    float u, v;
};
// Draw passes the vertices as raw bytes, so this code alone tells the pipeline where each field
// lies. Position, diffuse, specular and one pair of texture coordinates make 28 bytes, in the
// order TexVertex declares them.
constexpr DWORD kTexVertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;

// Two triangles over the pixels x0..x1, y0..y1 with u running u0..u1 across, v 0..1 down.
std::vector<TexVertex> Quad(float x0, float y0, float x1, float y1, float u0, float u1,
                            D3DCOLOR diffuse = 0x00FFFFFF, D3DCOLOR specular = 0) {
    TexVertex a{x0, y0, 0.5f, diffuse, specular, u0, 0}, b{x1, y0, 0.5f, diffuse, specular, u1, 0},
        c{x0, y1, 0.5f, diffuse, specular, u0, 1}, d{x1, y1, 0.5f, diffuse, specular, u1, 1};
    // Both triangles wind the same way, so culling treats them alike, and they share the edge from
    // b to c.
    return {a, b, c, c, b, d};
}

class TextureTest : public RasterTest {
protected:
    // A width x height texture whose texel (x, y) has red 8 * x + 16, green 16 * y + 32 and
    // blue 200, in 8-bit units before the format truncates them.
    void MakeTexture(int width, int height, const DDPIXELFORMAT& format) {
        // In a 4 x 4 texture red runs 16, 24, 32, 40 and green 32, 48, 64, 80. These steps survive
        // truncation to five bits, so neighbouring texels stay distinct in the 16-bit formats too.
        // The formulas fit 8 bits up to 30 columns and 14 rows.
        m_texture.Allocate(width, height, format);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                m_texture.Put(x, y, plat::ColorToPixel(RGB(8 * x + 16, 16 * y + 32, 200), format));
    }
    // Reads the stored pixel back instead of repeating the formula, so the expected colour
    // includes what the format truncated.
    Rgb Texel(int x, int y) const {
        plat::Rgb8 c = plat::PixelToRgb8(m_texture.Get(x, y), m_texture.format);
        return {c.r, c.g, c.b};
    }
    void Draw(RasterHarness& h, const std::vector<TexVertex>& v) {
        // The harness keeps a pointer to the fixture's buffer, not a picture of its content at
        // this moment.
        h.texture = &m_texture;
        h.Draw(kTexVertexFormat, v.data(), static_cast<DWORD>(v.size()));
    }
    // Touches only the operation and arguments; filter and addressing stay as the harness has
    // them. The second argument has no effect under D3DTOP_SELECTARG1.
    static void SetStage(RasterHarness& h, DWORD op, DWORD arg1, DWORD arg2 = D3DTA_DIFFUSE) {
        h.state.textureStage[0][D3DTSS_COLOROP] = op;
        h.state.textureStage[0][D3DTSS_COLORARG1] = arg1;
        h.state.textureStage[0][D3DTSS_COLORARG2] = arg2;
    }

    plat::PixelBuffer m_texture;
};

TEST_F(TextureTest, PointSamplingPicksTheTexelUnderEachPixelCentre) {
    MakeTexture(4, 4, plat::Format565());
    RasterHarness h(8, 8);
    SetStage(h, D3DTOP_SELECTARG1, D3DTA_TEXTURE);
    Draw(h, Quad(0, 0, 8, 8, 0, 1));
    // Pixel centres sit at whole coordinates: pixel x samples u = x / 8, texel x / 2.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(Texel(x / 2, y / 2), RgbAt(h.color, x, y)) << x << "," << y;
}

TEST_F(TextureTest, ModulateMultipliesTheTexelByTheDiffuseColour) {
    MakeTexture(4, 4, plat::Format32());
    RasterHarness h(8, 8);
    // No SetStage call here: the modulation comes from the stage state a new harness starts with.
    Draw(h, Quad(0, 0, 8, 8, 0, 1, 0x00FF8040));
    for (int y = 0; y < 8; y += 3)
        for (int x = 0; x < 8; x += 3) {
            Rgb t = Texel(x / 2, y / 2), p = RgbAt(h.color, x, y);
            EXPECT_NEAR(t.r, p.r, 1) << x << "," << y;
            // At pixel (0, 0) green is 32 x 128 / 255 = 16.06 and blue 200 x 64 / 255 = 50.2; the
            // tolerance of 1 allows rounding either way.
            EXPECT_NEAR(t.g * 128 / 255.0, p.g, 1) << x << "," << y;
            EXPECT_NEAR(t.b * 64 / 255.0, p.b, 1) << x << "," << y;
        }
}

struct ArgCase {
    const char* name;
    DWORD op, arg1, arg2;
    bool bindTexture;
    Rgb expected; // at pixel (0, 0), whose texel is (16, 32, 200) in 8 bits
};

// GoogleTest finds this overload by argument type and prints the name in place of the raw bytes.
void PrintTo(const ArgCase& c, std::ostream* os) {
    *os << c.name;
}

class StageArgTest : public TextureTest, public ::testing::WithParamInterface<ArgCase> {};

TEST_P(StageArgTest, ProducesTheSelectedColour) {
    const ArgCase& c = GetParam();
    MakeTexture(4, 4, plat::Format32());
    RasterHarness h(8, 8);
    h.state.renderState[D3DRENDERSTATE_TEXTUREFACTOR] = 0x00336699;
    SetStage(h, c.op, c.arg1, c.arg2);
    // Specular shares red 16 and green 32 with texel (0, 0), so only blue, 48 against 200, tells
    // those two sources apart.
    std::vector<TexVertex> quad = Quad(0, 0, 8, 8, 0, 1, 0x00C0A080, 0x00102030);
    if (c.bindTexture) {
        Draw(h, quad);
    } else {
        // Goes to the harness directly, because the fixture's Draw would bind the texture.
        h.Draw(kTexVertexFormat, quad.data(), static_cast<DWORD>(quad.size()));
    }
    EXPECT_EQ(c.expected, RgbAt(h.color, 0, 0)) << ToString(RgbAt(h.color, 0, 0));
}

// An unbound texture reads as white, which leaves the other factor of a modulation unchanged. At
// stage 0 the current colour is the diffuse one. The last row's integer divisions round down: 51 x
// 192 / 255 = 38.4 gives 38, and 153 x 128 / 255 = 76.8 gives 76.
const ArgCase kArgCases[] = {
    {"disable passes the diffuse colour",
     D3DTOP_DISABLE,
     D3DTA_TEXTURE,
     D3DTA_DIFFUSE,
     true,
     {0xC0, 0xA0, 0x80}},
    {"select texture", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, true, {16, 32, 200}},
    {"select diffuse as second",
     D3DTOP_SELECTARG2,
     D3DTA_TEXTURE,
     D3DTA_DIFFUSE,
     true,
     {0xC0, 0xA0, 0x80}},
    {"select texture factor",
     D3DTOP_SELECTARG1,
     D3DTA_TFACTOR,
     D3DTA_DIFFUSE,
     true,
     {0x33, 0x66, 0x99}},
    {"select specular", D3DTOP_SELECTARG1, D3DTA_SPECULAR, D3DTA_DIFFUSE, true, {0x10, 0x20, 0x30}},
    {"modulate without a texture is the diffuse colour",
     D3DTOP_MODULATE,
     D3DTA_TEXTURE,
     D3DTA_DIFFUSE,
     false,
     {0xC0, 0xA0, 0x80}},
    {"texture without a texture is white",
     D3DTOP_SELECTARG1,
     D3DTA_TEXTURE,
     D3DTA_DIFFUSE,
     false,
     {255, 255, 255}},
    {"modulate factor by current",
     D3DTOP_MODULATE,
     D3DTA_TFACTOR,
     D3DTA_CURRENT,
     true,
     {0x33 * 0xC0 / 255, 0x66 * 0xA0 / 255, 0x99 * 0x80 / 255}},
};

// The case names contain spaces, which test names may not, so the tests go by their index.
INSTANTIATE_TEST_SUITE_P(Args, StageArgTest, ::testing::ValuesIn(kArgCases));

TEST_F(TextureTest, BilinearFilteringBlendsNeighbouringTexels) {
    m_texture.Allocate(2, 1, plat::Format32());
    m_texture.Put(0, 0, 0x000000);
    m_texture.Put(1, 0, 0xFFFFFF);
    RasterHarness h(16, 2);
    SetStage(h, D3DTOP_SELECTARG1, D3DTA_TEXTURE);
    h.state.textureStage[0][D3DTSS_MAGFILTER] = D3DTFG_LINEAR;
    // Pixel 2 samples a quarter texel left of the first centre. Wrapping would blend in the white
    // texel there, and the zero expected below would fail.
    h.state.textureStage[0][D3DTSS_ADDRESSU] = D3DTADDRESS_CLAMP;
    Draw(h, Quad(0, 0, 16, 2, 0, 1));
    // Texel centres at u = 1/4 and 3/4: pixels 4 and 12.
    EXPECT_EQ(0, RgbAt(h.color, 2, 0).r);
    EXPECT_EQ(0, RgbAt(h.color, 4, 0).r);
    EXPECT_NEAR(127.5, RgbAt(h.color, 8, 0).r, 1);
    EXPECT_EQ(255, RgbAt(h.color, 12, 0).r);
    EXPECT_EQ(255, RgbAt(h.color, 15, 0).r);
    // Between the centres each pixel moves an eighth of a texel, about 32 levels, so the ramp must
    // rise strictly.
    for (int x = 5; x < 12; ++x)
        EXPECT_LT(RgbAt(h.color, x - 1, 0).r, RgbAt(h.color, x, 0).r) << x;
}

struct AddressCase {
    DWORD mode;
    int texelAt[4]; // the texel column that pixels 8, 10, 12, 14 show
};

TEST_F(TextureTest, AddressModesWrapMirrorOrClamp) {
    // Pixels 8 to 14 reach columns 4 to 7 before addressing. Wrapping takes 4 to 0, mirroring
    // takes 4 to 3 and 7 to 0, and clamping holds them at 3.
    const AddressCase kCases[] = {{D3DTADDRESS_WRAP, {0, 1, 2, 3}},
                                  {D3DTADDRESS_MIRROR, {3, 2, 1, 0}},
                                  {D3DTADDRESS_CLAMP, {3, 3, 3, 3}}};
    MakeTexture(4, 1, plat::Format32());
    for (const AddressCase& c : kCases) {
        RasterHarness h(16, 2);
        SetStage(h, D3DTOP_SELECTARG1, D3DTA_TEXTURE);
        h.state.textureStage[0][D3DTSS_ADDRESSU] = c.mode;
        Draw(h, Quad(0, 0, 16, 2, 0, 2)); // texel column x / 2 for pixel x, before addressing
        for (int i = 0; i < 4; ++i) {
            // The first half has u below 1, where the three modes must agree.
            EXPECT_EQ(Texel(i, 0), RgbAt(h.color, 2 * i, 0)) << "mode " << c.mode;
            EXPECT_EQ(Texel(c.texelAt[i], 0), RgbAt(h.color, 8 + 2 * i, 0)) << "mode " << c.mode;
        }
    }
}

TEST_F(TextureTest, SixteenBitTexelsReadLikeTheirThirtyTwoBitCopies) {
    for (DDPIXELFORMAT format : {plat::Format565(), plat::Format555()}) {
        MakeTexture(4, 4, format);
        RasterHarness sixteen(8, 8), copy(8, 8);
        SetStage(sixteen, D3DTOP_SELECTARG1, D3DTA_TEXTURE);
        SetStage(copy, D3DTOP_SELECTARG1, D3DTA_TEXTURE);
        Draw(sixteen, Quad(0, 0, 8, 8, 0, 1));
        // The same texels widened to 8 bits by bit replication.
        plat::PixelBuffer source = m_texture;
        // Draw binds only m_texture, so the wide copy has to replace the 16-bit texels there,
        // after the first harness has drawn them.
        m_texture.Allocate(4, 4, plat::Format32());
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                m_texture.Put(x, y,
                              plat::ColorToPixel(plat::PixelToColor(source.Get(x, y), format),
                                                 m_texture.format));
        Draw(copy, Quad(0, 0, 8, 8, 0, 1));
        EXPECT_EQ(0, CountDifferences(copy.color, sixteen.color))
            << (format.dwGBitMask == 0x07E0 ? "565\n" : "555\n")
            << Differences(copy.color, sixteen.color);
    }
}

// A floor tile receding from the eye: the texture boundary at u = 1/2 lies where the tile's
// middle projects, not half way across the screen.
TEST_F(TextureTest, PerspectiveCorrectionFollowsTheDepth) {
    m_texture.Allocate(2, 1, plat::Format32());
    m_texture.Put(0, 0, 0x000000);
    m_texture.Put(1, 0, 0xFFFFFF);
    for (bool perspective : {true, false}) {
        RasterHarness h(64, 8);
        // With row vectors this gives x' = 2x, y' = 2y, z' = z - 1 and w = z. The tile's ends land
        // at -2 / 2 = -1 and 6 / 6 = 1, with depths 1/2 and 5/6 inside the range.
        h.state.projection = D3DMATRIX{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0};
        h.state.renderState[D3DRENDERSTATE_TEXTUREPERSPECTIVE] = perspective;
        h.useDepth = false;
        SetStage(h, D3DTOP_SELECTARG1, D3DTA_TEXTURE);
        // From x = -1 at depth 2 to x = 3 at depth 6, both projecting across the screen.
        TexVertex a{-1, -0.2f, 2, 0xFFFFFF, 0, 0, 0}, b{3, -0.6f, 6, 0xFFFFFF, 0, 1, 0},
            c{-1, 0.2f, 2, 0xFFFFFF, 0, 0, 1}, d{3, 0.6f, 6, 0xFFFFFF, 0, 1, 1};
        Draw(h, {a, b, c, c, b, d});
        // The middle (1, 0, 4) projects to x = 2 x 1 / 4 = 1/2, screen column 48; mapped
        // affinely, u = 1/2 would sit in the screen's middle, column 32.
        int boundary = perspective ? 48 : 32;
        // The tile projects to y within 0.2 of the middle, rows 3.2 to 4.8 of 8, so row 4 is the
        // only one it covers.
        EXPECT_EQ(0, RgbAt(h.color, boundary - 2, 4).r) << (perspective ? "perspective" : "affine");
        EXPECT_EQ(255, RgbAt(h.color, boundary + 1, 4).r)
            << (perspective ? "perspective" : "affine");
    }
}

TEST_F(TextureTest, SpecularIsAddedAfterTheStageAndClamped) {
    MakeTexture(4, 4, plat::Format32());
    RasterHarness h(8, 8);
    h.state.renderState[D3DRENDERSTATE_SPECULARENABLE] = TRUE;
    SetStage(h, D3DTOP_SELECTARG1, D3DTA_TEXTURE);
    // Blue adds up to 328, which must stop at 255 and not wrap round to 72; red and green stay in
    // range and show the plain sum.
    Draw(h, Quad(0, 0, 8, 8, 0, 1, 0x00FFFFFF, 0x00204080));
    // Texel (16, 32, 200) plus (32, 64, 128).
    EXPECT_EQ((Rgb{48, 96, 255}), RgbAt(h.color, 0, 0)) << ToString(RgbAt(h.color, 0, 0));
}

} // namespace
