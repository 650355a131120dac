// The pixels of this platform's DirectDraw surfaces, read and written past the API, for tests
// that set up and check what the calls under test do.
#pragma once

#include <ddraw.h>

#include <cstdint>
#include <functional>
#include <vector>

uint32_t PixelAt(IDirectDrawSurface7* surface, int x, int y);
// The pixel memory, row padding included.
std::vector<uint8_t> Bytes(IDirectDrawSurface7* surface);
// Pixels that differ from value.
int CountNot(IDirectDrawSurface7* surface, uint32_t value);

// The writes, through a SurfaceWrite as every writer outside DirectDraw: a device that drew on
// the surface draws again, a primary surface is presented again.
void SetPixelAt(IDirectDrawSurface7* surface, int x, int y, uint32_t pixel);
// Every pixel set to pixel(x, y).
void Paint(IDirectDrawSurface7* surface, const std::function<uint32_t(int x, int y)>& pixel);
void Fill(IDirectDrawSurface7* surface, uint32_t pixel);
// Every pixel set to (x + y * width) * step + base, masked to the pixel size.
void Pattern(IDirectDrawSurface7* surface, uint32_t base = 1, uint32_t step = 1);
