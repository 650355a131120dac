// The pixel loops behind Blt and BltFast: copies with optional stretch and colour keys, and
// colour fills. Rectangles are validated by the callers.
#pragma once

#include "platform/core/pixels.h"

#include <optional>
#include <windows.h>

namespace plat::ddraw {

// Formats that can be copied into each other pixel for pixel.
bool SameFormat(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b);

// The bits a pixel of this format has: a key or fill colour is compared or written masked.
uint32_t PixelMask(const DDPIXELFORMAT& format);

struct BlitKeys {
    std::optional<uint32_t> source; // source pixels equal to it are skipped
    std::optional<uint32_t> dest;   // only destination pixels equal to it are written
};

// Maps srcRect of src onto destRect of dest (nearest pixel when the sizes differ) and writes
// the part of it inside clip, a sub-rectangle of destRect within dest. src may be dest.
void CopyPixels(PixelBuffer& dest, const RECT& destRect, const RECT& clip, const PixelBuffer& src,
                const RECT& srcRect, const BlitKeys& keys);

void FillPixels(PixelBuffer& dest, const RECT& rect, uint32_t pixel);

} // namespace plat::ddraw
