// Surface pixels past the API: through the memory DirectDraw lends the rest of the platform.
#include "tests/support/surface_pixels.h"

#include "platform/core/pixels.h"
#include "platform/core/surface_write.h"
#include "platform/ddraw/surface_access.h"

// Reads go straight to a surface's pixel buffer, while writes open a SurfaceWrite for the length
// of the call, so that the platform learns of the change. Fill and Pattern only supply a pixel
// function to Paint, which visits the pixels row by row.
uint32_t PixelAt(IDirectDrawSurface7* surface, int x, int y) {
    return plat::ddraw::SurfacePixels(surface)->Get(x, y);
}

// Returns a copy, so a snapshot taken before a call can be compared afterwards.
std::vector<uint8_t> Bytes(IDirectDrawSurface7* surface) {
    return plat::ddraw::SurfacePixels(surface)->bytes;
}

int CountNot(IDirectDrawSurface7* surface, uint32_t value) {
    const plat::PixelBuffer& b = *plat::ddraw::SurfacePixels(surface);
    int n = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            n += b.Get(x, y) != value;
    return n;
}

void SetPixelAt(IDirectDrawSurface7* surface, int x, int y, uint32_t pixel) {
    plat::SurfaceWrite write(*plat::ddraw::SurfaceMemoryOf(surface));
    write.Pixels().Put(x, y, pixel);
}

void Paint(IDirectDrawSurface7* surface, const std::function<uint32_t(int x, int y)>& pixel) {
    plat::SurfaceWrite write(*plat::ddraw::SurfaceMemoryOf(surface), true);
    plat::PixelBuffer& b = write.Pixels();
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            b.Put(x, y, pixel(x, y));
}

void Fill(IDirectDrawSurface7* surface, uint32_t pixel) {
    Paint(surface, [pixel](int, int) { return pixel; });
}

void Pattern(IDirectDrawSurface7* surface, uint32_t base, uint32_t step) {
    // With the defaults and a width of 4, pixel (2, 1) gets 1 + (2 + 1 * 4) * 1 = 7.
    const int width = plat::ddraw::SurfacePixels(surface)->width;
    Paint(surface, [base, step, width](int x, int y) {
        return base + static_cast<uint32_t>(x + y * width) * step;
    });
}
