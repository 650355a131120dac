// Rows of the emulated screen's pixels in the pixel layout of a window, with the project's bit
// replication (so that the window shows what the PNG and GIF files show).
#pragma once

#include "platform/core/pixels.h"

#include <cstdint>
#include <vector>

namespace plat {

// A window's pixels: 1, 2 or 4 bytes each, with three channel masks.
struct WindowFormat {
    int bytes = 4;
    uint32_t r = 0xFF0000, g = 0xFF00, b = 0xFF;
    bool operator==(const WindowFormat&) const = default;
};
constexpr WindowFormat kXrgb8888{4, 0xFF0000, 0xFF00, 0xFF};
constexpr WindowFormat kRgb565{2, 0xF800, 0x07E0, 0x001F};
constexpr WindowFormat kRgb555{2, 0x7C00, 0x03E0, 0x001F};
// What an 8-bit screen shows through a colour map laid out as three bits of red, three of
// green and two of blue.
constexpr WindowFormat kRgb332{1, 0xE0, 0x1C, 0x03};

// 5-6-5 (sixBitGreen) or 5-5-5 pixels as 32-bit 0x00RRGGBB ones, both little-endian, with
// r8 = r5 << 3 | r5 >> 2 and g8 = g6 << 2 | g6 >> 4: the screen's usual conversion, several
// pixels at a time where the processor can.
void WidenRgb16(const uint8_t* from, uint8_t* to, int count, bool sixBitGreen);

// Converts rows of one pixel format (with its palette at 8 bits) into one window format.
class RowConverter {
public:
    // False for a window format of another size than 1, 2 or 4 bytes; a null palette is black.
    bool Prepare(const DDPIXELFORMAT& from, const PALETTEENTRY* palette, const WindowFormat& to);
    // count pixels of the prepared format into as many of the window's.
    void Convert(const uint8_t* from, uint8_t* to, int count) const;

private:
    enum class Way { Copy, Masked, Widen565, Widen555, Table, ByMasks };
    void BuildTable(const PALETTEENTRY* palette);

    Way m_way = Way::Copy;
    DDPIXELFORMAT m_from{};
    WindowFormat m_to{};
    int m_fromBytes = 0;
    DDPIXELFORMAT m_tableFrom{}; // what the table holds, for 16-bit sources
    WindowFormat m_tableTo{};
    std::vector<uint32_t> m_table; // the window's pixel for every 8- or 16-bit one
};

} // namespace plat
