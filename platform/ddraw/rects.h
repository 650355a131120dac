// Rectangle checks shared by the blits and locks: every rectangle that comes from a caller is
// validated here before it addresses a pixel.
#pragma once

#include "platform/core/pixels.h"

#include <windows.h>

namespace plat::ddraw {

inline RECT WholeRect(const PixelBuffer& pixels) {
    return {0, 0, pixels.width, pixels.height};
}

// Non-empty and not inverted.
inline bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline bool ProperRect(const RECT& r) {
    return r.left < r.right && r.top < r.bottom;
}

// Non-empty and within the buffer.
inline bool RectInside(const RECT& r, const PixelBuffer& pixels) {
    return ProperRect(r) && r.left >= 0 && r.top >= 0 && r.right <= pixels.width &&
           r.bottom <= pixels.height;
}

// The overlap; empty (not proper) when there is none.
inline RECT Intersect(const RECT& a, const RECT& b) {
    return {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
            a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
}

} // namespace plat::ddraw
