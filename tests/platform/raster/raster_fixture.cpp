// The rasterizer tests' shared helpers.
#include "tests/platform/raster/raster_fixture.h"

#include "platform/d3d/device_state.h"

#include <bit>
#include <cstdio>
#include <cstdlib>

// Sets up a colour target, a depth buffer and a pipeline for a test, then reads drawn pixels back
// for comparison. A harness comes out of its constructor cleared and ready; a test may then change
// its public state, texture or depth switch, and the next draw uses the values of that moment.
// Pixels are split by their own buffer's masks and compared in raw channel steps, so a tolerance
// only makes sense between buffers of one format.
DDPIXELFORMAT PixelFormatOf(Format format) {
    switch (format) {
    case Format::Rgb565:
        return plat::Format565();
    case Format::Rgb555:
        return plat::Format555();
    default:
        return plat::Format32();
    }
}

std::string FormatName(Format format) {
    switch (format) {
    case Format::Rgb565:
        return "565";
    case Format::Rgb555:
        return "555";
    default:
        return "8888";
    }
}

D3DMATRIX Identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// Clip x is 2x / width - 1, which the viewport turns back into x: with width 16, x = 4 gives -0.5,
// and (-0.5 + 1) * 8 is 4 again. The y scale is negative because clip y points up while pixel rows
// count down. Neither size may be 0.
D3DMATRIX PixelProjection(int width, int height) {
    D3DMATRIX m = Identity();
    m._11 = 2.0f / static_cast<float>(width);
    m._41 = -1.0f;
    m._22 = -2.0f / static_cast<float>(height);
    m._42 = 1.0f;
    return m;
}

RasterHarness::RasterHarness(int width, int height, Format format) {
    color.Allocate(width, height, PixelFormatOf(format));
    depth.Allocate(width, height, DepthFormat(16, 0xFFFF));
    // This assignment replaces the whole state, so the overrides have to follow it, and ClearAll
    // comes last because it reads the viewport.
    state = plat::d3d::DeviceState(color, true).Record();
    state.renderState[D3DRENDERSTATE_LIGHTING] = FALSE;
    state.renderState[D3DRENDERSTATE_CULLMODE] = D3DCULL_NONE;
    state.projection = PixelProjection(width, height);
    ClearAll();
}

void RasterHarness::Draw(const std::vector<ColorVertex>& vertices) {
    Draw(kColorVertexFormat, vertices.data(), static_cast<DWORD>(vertices.size()));
}

void RasterHarness::Draw(DWORD format, const void* vertices, DWORD count, const WORD* indices,
                         DWORD indexCount) {
    plat::raster::Primitive p{format, vertices, count, indices, indexCount};
    m_pipeline.Draw(state, PlainTargets(color, useDepth ? &depth : nullptr, texture), p);
}

void RasterHarness::ClearAll(D3DCOLOR c, float z) {
    // The depth buffer is cleared even while useDepth is false.
    plat::raster::Clear(PlainTargets(color, &depth), state.viewport, 0, nullptr,
                        D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, c, z, 0);
}

namespace {

int ChannelOf(uint32_t pixel, uint32_t mask) {
    // For the 5-6-5 green mask 0x07E0 the shift is 5, so full green reads as 63. The mask must
    // have a bit set, as a shift by 32 is undefined.
    return static_cast<int>((pixel & mask) >> std::countr_zero(mask));
}

} // namespace

Rgb RgbAt(const plat::PixelBuffer& buffer, int x, int y) {
    uint32_t p = buffer.Get(x, y);
    const DDPIXELFORMAT& f = buffer.format;
    return {ChannelOf(p, f.dwRBitMask), ChannelOf(p, f.dwGBitMask), ChannelOf(p, f.dwBBitMask)};
}

std::string ToString(const Rgb& c) {
    char text[32];
    std::snprintf(text, sizeof text, "(%d,%d,%d)", c.r, c.g, c.b);
    return text;
}

namespace {

bool Close(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

} // namespace

int CountDifferences(const plat::PixelBuffer& expected, const plat::PixelBuffer& actual,
                     int tolerance) {
    int n = 0;
    // The loops follow expected's size, so actual must be at least as large. A pixel counts once
    // however many of its channels differ.
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            n += !Close(RgbAt(expected, x, y), RgbAt(actual, x, y), tolerance);
    return n;
}

std::string Differences(const plat::PixelBuffer& expected, const plat::PixelBuffer& actual,
                        int tolerance) {
    std::string text;
    int shown = 0;
    // Both loops check the count, so the scan ends after the eighth reported pixel. Buffers within
    // tolerance give an empty string.
    for (int y = 0; y < expected.height && shown < 8; ++y)
        for (int x = 0; x < expected.width && shown < 8; ++x) {
            Rgb e = RgbAt(expected, x, y), a = RgbAt(actual, x, y);
            if (Close(e, a, tolerance))
                continue;
            text += std::to_string(x) + "," + std::to_string(y) + ": expected " + ToString(e) +
                    " actual " + ToString(a) + "\n";
            ++shown;
        }
    return text;
}
