// The 5-bit weighted blend of two 16-bit pixels, shared by BlendPixel, the masked blit and
// the transition modes.
#pragma once

#include "sprites/sprite.h"

#include <windows.h>

// Red and blue share one multiplication: a channel sum is at most 31 x 31 = 961, which never
// reaches the lowest bit of the channel above it in either 16-bit layout. k is 0 to 31.
inline WORD BlendWithMasks(DWORD source, DWORD destination, DWORD k, DWORD redBlue, DWORD green) {
    DWORD rb = (((source & redBlue) * k + (destination & redBlue) * (31 - k)) >> 5) & redBlue;
    DWORD g = (((source & green) * k + (destination & green) * (31 - k)) >> 5) & green;
    return static_cast<WORD>(rb | g);
}

// BlendPixel's copy of the combined red-and-blue mask, taken at its first use and kept for the
// rest of the run. Inline and without a guarded static (the sprites have one thread), so that
// each of BlendPixel's calls costs a test of the flag and nothing more.
inline DWORD BlendPixelRedBlueMask() {
    static bool taken = false;
    static DWORD redBlue = 0;
    if (!taken) {
        redBlue = g_redMask | g_blueMask;
        taken = true;
    }
    return redBlue;
}
