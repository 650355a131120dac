// A strict reader of BMP files: uncompressed 1, 4, 8, 16, 24 and 32 bits per pixel (16 and
// 32 also with bit-field masks), bottom-up and top-down, and RLE8 and RLE4. Anything
// malformed is refused; no byte outside the file or the image is ever touched.
#pragma once

#include "platform/core/pixels.h"

#include <cstddef>
#include <cstdint>

namespace plat::gdi {

// Limits that keep a hostile header from asking for absurd memory.
inline constexpr int kMaxBmpDimension = 16384;
inline constexpr int64_t kMaxBmpPixels = int64_t{1} << 24;

// Decodes the file's bytes into 32-bit pixels (Format32), top row first. False for anything
// that is not a well-formed file of a supported kind; image is then left as it was.
bool DecodeBmp(const uint8_t* data, size_t size, PixelBuffer& image);

} // namespace plat::gdi
