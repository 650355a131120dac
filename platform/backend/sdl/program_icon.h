// The program's icon group, carried in the executable as the bytes of its .ico file (the
// build generates the code that registers them, as the real platform's resource compiler
// links them in), and the decoding of such a file for the window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace plat::sdl {

// Called before main by the generated code; the bytes stay where they are.
bool RegisterProgramIcon(int resourceId, const uint8_t* data, size_t size);
// The registered icon file; empty when the program has none under that id.
std::span<const uint8_t> ProgramIcon(int resourceId);

struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb; // rows top first, 0xAARRGGBB
};

// The largest 32-bit image of an .ico file; false for anything else or a damaged file.
bool DecodeIcon(const uint8_t* data, size_t size, IconImage* image);

} // namespace plat::sdl
