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

// Where a file's bytes come from: reads at an offset, false past the end or when reading fails.
class BmpSource {
public:
    virtual ~BmpSource() = default;
    virtual uint64_t Size() const = 0;
    virtual bool Read(uint64_t offset, size_t count, uint8_t* out) const = 0;
};

// Decodes the file into 32-bit pixels (Format32), top row first. The headers are read and
// checked against the file's size first; the pixels are then read a part at a time, so that
// memory stays within the image's own size. False for anything that is not a well-formed file
// of a supported kind; image is then left as it was.
bool DecodeBmp(const BmpSource& file, PixelBuffer& image);

} // namespace plat::gdi
