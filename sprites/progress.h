// The transition's progress (the sprite's alpha) turned into the integer levels and edge
// positions of the patterns.
#pragma once

#include <algorithm>
#include <cmath>

// trunc(value), toward zero. A NaN counts as 0, and values are held within +-2^30: far beyond
// any level or edge position that still changes a pattern, and small enough that no conversion
// or later sum with a coordinate overflows.
inline int TruncLevel(double value) {
    constexpr double kLimit = 1 << 30;
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

// trunc(alpha x scale), the product formed in double precision.
inline int ProgressLevel(float alpha, int scale) {
    return TruncLevel(static_cast<double>(alpha) * scale);
}
