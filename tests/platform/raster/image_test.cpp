// Whole scenes rendered at 64 x 64 and compared with the stored reference images.
#include "tests/platform/raster/raster_fixture.h"

#include "app/particle.h"
#include "tests/platform/raster/reference_image.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The device's projection (w = z, near plane at z = 1) and a camera 10 units back.
D3DMATRIX Perspective() {
    return {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0};
}
D3DMATRIX Translation(float x, float y, float z) {
    D3DMATRIX m = Identity();
    m._41 = x;
    m._42 = y;
    m._43 = z;
    return m;
}

TEST_F(RasterTest, GouraudTrianglesInDepthOnDithered565) {
    RasterHarness h(64, 64, Format::Rgb565);
    h.state.renderState[D3DRENDERSTATE_DITHERENABLE] = TRUE;
    h.ClearAll(0x00000022, 1.0f);
    h.Draw({{2.5f, 3.25f, 0.2f, 0x00FF0000},
            {60.75f, 10, 0.8f, 0x0000FF00},
            {20, 61.5f, 0.5f, 0x000000FF}});
    h.Draw({{63, 40, 0.1f, 0x00FFFF00},
            {5, 30.5f, 0.9f, 0x00FF00FF},
            {45.0625f, 2, 0.4f, 0x0000FFFF}});
    h.Draw({{30, 30, 0.0f, 0x00FFFFFF}, {70, 80, 0.0f, 0x00404040}, {10, 70, 1.0f, 0x00808080}});
    std::string diff = CompareWithReferenceImage(h.color, "gouraud_depth_565_dither");
    EXPECT_TRUE(diff.empty()) << diff;
}

// A burst of the screen saver, closer to the camera than the saver draws it: five rings of
// twenty particle triangles, lit with the device's initial light and material colours.
TEST_F(RasterTest, BurstOfLitParticlesOn565) {
    RasterHarness h(64, 64, Format::Rgb565);
    plat::raster::State& s = h.state;
    s.renderState[D3DRENDERSTATE_LIGHTING] = TRUE;
    s.renderState[D3DRENDERSTATE_CULLMODE] = D3DCULL_CCW;
    s.renderState[D3DRENDERSTATE_DITHERENABLE] = TRUE;
    s.renderState[D3DRENDERSTATE_NORMALIZENORMALS] = TRUE;
    s.renderState[D3DRENDERSTATE_AMBIENT] = 0x00404040;
    s.view = Translation(0, 0, 10);
    s.projection = Perspective();
    D3DLIGHT7 light{};
    light.dltType = D3DLIGHT_DIRECTIONAL;
    light.dcvDiffuse = {{1}, {1}, {1}, {0}};
    light.dcvSpecular = {{1}, {1}, {1}, {0}};
    light.dvDirection = {{0}, {-4}, {-1}};
    light.dvRange = D3DLIGHT_RANGE_MAX;
    light.dvAttenuation0 = 1;
    s.lights[0] = light;
    s.lightCount = 1;
    h.ClearAll(0x00000022, 1.0f);

    const float ny[2] = {0.0f, 1.0f}; // inner rings unlit by the light, outer rings facing it
    for (int i = 0; i < 100; ++i) {
        int ring = i / 20 + 1;
        float a = static_cast<float>(i * 0.31400000000000006);
        float r = 0.1f * ring, g = 1.0f - 0.15f * ring, b = 0.3f + 0.1f * (i % 7);
        D3DCOLORVALUE c{{r}, {g}, {b}, {1}};
        s.material = {{c}, {c}, {c}, {c}, {1}};
        s.world = Translation(std::cos(a) * 0.13f * ring, std::sin(a) * 0.13f * ring, -7.5f);
        float n = ny[ring > 3];
        MeshVertex v[3];
        for (int k = 0; k < 3; ++k) {
            v[k] = kParticleVertices[k];
            v[k].nx = 0, v[k].ny = n, v[k].nz = 0;
        }
        h.Draw(kMeshVertexFormat, v, 3, kParticleIndices, 3);
    }
    std::string diff = CompareWithReferenceImage(h.color, "particle_burst_565");
    EXPECT_TRUE(diff.empty()) << diff;
}

struct TexturedVertex {
    float x, y, z;
    D3DCOLOR diffuse;
    float u, v;
};

// A textured floor running from behind the near plane into the distance, bilinear filtered
// and modulated by Gouraud colour, crossed by an untextured triangle.
TEST_F(RasterTest, TexturedFloorThroughTheNearPlaneOn555) {
    plat::PixelBuffer texture;
    texture.Allocate(8, 8, plat::Format565());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            texture.Put(x, y,
                        plat::ColorToPixel((x + y) % 2 ? RGB(255, 255, 255)
                                                       : RGB(32 * x, 128, 255 - 32 * y),
                                           texture.format));
    RasterHarness h(64, 64, Format::Rgb555);
    h.texture = &texture;
    plat::raster::State& s = h.state;
    s.projection = Perspective();
    s.textureStage[0][D3DTSS_MAGFILTER] = D3DTFG_LINEAR;
    s.textureStage[0][D3DTSS_MINFILTER] = D3DTFN_LINEAR;
    h.ClearAll(0x00102030, 1.0f);
    const TexturedVertex floor[6] = {
        {-3, -1, 0.25f, 0x00FFFFFF, 0, 0}, {3, -1, 0.25f, 0x00FF8080, 3, 0},
        {-3, -1, 12, 0x008080FF, 0, 3},    {-3, -1, 12, 0x008080FF, 0, 3},
        {3, -1, 0.25f, 0x00FF8080, 3, 0},  {3, -1, 12, 0x0080FF80, 3, 3}};
    h.Draw(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, floor, 6);
    s.textureStage[0][D3DTSS_COLOROP] = D3DTOP_DISABLE;
    const TexturedVertex wall[3] = {{-2, -2, 3, 0x00FFC000, 0, 0},
                                    {2.5f, -1.5f, 6, 0x00FFC000, 0, 0},
                                    {0, 1.5f, 4, 0x00C04000, 0, 0}};
    h.Draw(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, wall, 3);
    std::string diff = CompareWithReferenceImage(h.color, "textured_floor_555");
    EXPECT_TRUE(diff.empty()) << diff;
}

} // namespace
