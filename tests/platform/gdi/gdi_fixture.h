// What the GDI tests share: loading generated bitmaps and reading them back as colours.
#pragma once

#include "tests/platform/gdi/bmp_builder.h"
#include "tests/support/platform_fixture.h"

#include <windows.h>

#include <vector>

class GdiTest : public PlatformTest {
protected:
    // LoadImageA on a temporary file holding bytes; null when refused.
    static HBITMAP Load(const std::vector<uint8_t>& bytes, const std::string& name = "image");
    // Every pixel of the bitmap, top row first, read with GetPixel through a memory DC.
    static std::vector<COLORREF> Colours(HBITMAP bitmap);
    static BITMAP Info(HBITMAP bitmap);
};
