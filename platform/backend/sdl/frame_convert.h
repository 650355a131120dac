// The part of the primary surface on show as 32-bit XRGB pixels for the window's texture, with
// the project's bit replication (so the window shows what the PNG and GIF files show).
#pragma once

#include "platform/core/pixels.h"

#include <cstdint>
#include <vector>

namespace plat::sdl {

class FrameConverter {
public:
    // The region, clipped to the buffer, as packed rows of 0x00RRGGBB; false (and nothing
    // written) when nothing of it lies inside a buffer whose rows all fit its bytes. palette
    // is used at 8 bits per pixel and may be null there (all black).
    bool Convert(const PixelBuffer& source, const PALETTEENTRY* palette, const RECT& region,
                 RECT* clipped, std::vector<uint32_t>* out);

private:
    void PrepareTable(const DDPIXELFORMAT& format, const PALETTEENTRY* palette);

    DDPIXELFORMAT m_tableFormat{}; // the 16-bit format whose table is in m_table
    std::vector<uint32_t> m_table; // XRGB of every pixel value, at 8 and 16 bits
};

} // namespace plat::sdl
