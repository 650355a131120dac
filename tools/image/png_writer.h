// PNG stills of platform pixel buffers, as 8-bit RGB.
#pragma once

#include "platform/core/pixels.h"

#include <cstdint>
#include <string>
#include <vector>

namespace image {

// Writes width x height pixels given as packed 8-bit r, g, b triples, row by row from the top,
// into a file that appears only complete (files::OutputFile). False with the reason in *error
// when the sizes do not match or the file cannot be written.
bool WritePngRgb(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                 std::string* error = nullptr);

// Writes a pixel buffer converted by bit replication (plat::ToRgb8); palettized buffers look
// their pixels up in palette.
bool WritePng(const std::string& path, const plat::PixelBuffer& pixels,
              const PALETTEENTRY* palette = nullptr, std::string* error = nullptr);

} // namespace image
