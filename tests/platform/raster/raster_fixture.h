// What the rasterizer tests share: buffers in each format, a state record with the device's
// defaults and a projection that maps vertex x and y straight to pixels, and vertex records.
#pragma once

#include "platform/raster/raster.h"
#include "scene/mesh.h"
#include "tests/support/plain_targets.h"
#include "tests/support/platform_fixture.h"

#include <d3d.h>

#include <cstdint>
#include <string>
#include <vector>

class RasterTest : public PlatformTest {};

// A position with its own colour: D3DFVF_XYZ | D3DFVF_DIFFUSE.
struct ColorVertex {
    float x, y, z;
    D3DCOLOR color;
};
inline constexpr DWORD kColorVertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE;

enum class Format { Rgb565, Rgb555, Xrgb8888 };
DDPIXELFORMAT PixelFormatOf(Format format);
std::string FormatName(Format format);

using plat::DepthFormat;

// A colour target with a 16-bit depth buffer and a state record drawing to it: the device's
// defaults, lighting off, no culling, and a projection under which a vertex (x, y, z) lands
// on pixel position (x, y) at depth z.
class RasterHarness {
public:
    RasterHarness(int width, int height, Format format = Format::Xrgb8888);

    void Draw(const std::vector<ColorVertex>& vertices);
    void Draw(DWORD format, const void* vertices, DWORD count, const WORD* indices = nullptr,
              DWORD indexCount = 0);
    void ClearAll(D3DCOLOR color = 0, float z = 1.0f);

    plat::raster::State state;
    plat::PixelBuffer color;
    plat::PixelBuffer depth;
    plat::PixelBuffer* texture = nullptr;
    bool useDepth = true;

private:
    plat::raster::Pipeline m_pipeline;
};

// The projection of RasterHarness for a width x height viewport at the origin.
D3DMATRIX PixelProjection(int width, int height);
D3DMATRIX Identity();

// One pixel's channels as stored (5-6-5: 0 to 31, 0 to 63, 0 to 31).
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
Rgb RgbAt(const plat::PixelBuffer& buffer, int x, int y);
std::string ToString(const Rgb& c);

// "x,y: expected ... actual ..." lines for the first few pixels of two buffers whose channels
// differ by more than tolerance steps.
std::string Differences(const plat::PixelBuffer& expected, const plat::PixelBuffer& actual,
                        int tolerance = 0);
int CountDifferences(const plat::PixelBuffer& expected, const plat::PixelBuffer& actual,
                     int tolerance = 0);
