// Rectangle arithmetic is done in 64 bits and saturated back into a RECT's LONGs, so that
// coordinates far outside any surface never overflow.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>

inline LONG SaturateLong(long long value) {
    return static_cast<LONG>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}
