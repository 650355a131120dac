// The slow, obvious rasterizer the fast paths are checked against: every pixel centre of the
// viewport tested against the snapped triangle's edges with the top-left rule, depth and
// colour interpolated from barycentric weights, quantised by the plain formulas.
#pragma once

#include "platform/core/pixels.h"

#include <d3d.h>

// A screen-space vertex: pixels, depth 0 to 1, colour channels 0 to 1.
struct RefVertex {
    double x, y, z;
    double r, g, b;
};

struct RefOptions {
    DWORD cull = D3DCULL_NONE;
    bool depthTest = true;
    bool depthWrite = true;
    DWORD zFunc = D3DCMP_LESSEQUAL;
    bool dither = false;
    bool flat = false;
    RECT viewport{0, 0, 0, 0}; // empty: the whole colour buffer
};

// Whether the pixel centre (px, py) lies in the triangle, in either winding.
bool RefCovers(const RefVertex v[3], int px, int py);

// Draws into a 5-6-5, 5-5-5 or 32-bit colour buffer and an optional 16-bit depth buffer.
void RefDraw(plat::PixelBuffer& color, plat::PixelBuffer* depth, const RefVertex v[3],
             const RefOptions& o);

// The pixel a colour becomes at (x, y) without and with ordered dithering.
uint32_t RefPixel(double r, double g, double b, const DDPIXELFORMAT& format, bool dither, int x,
                  int y);
