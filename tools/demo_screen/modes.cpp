// The names of the 31 transition modes and of the plain blit.
#include "tools/demo_screen/modes.h"

// Looks a mode number up in a fixed table behind a bounds check and keeps no state that changes
// between calls.
const char* ModeName(int mode) {
    // The position in the list is the mode number, so an entry inserted or moved renames the modes
    // after it. The bound is 31 + 1 = 32 slots: one string too many does not compile, while one
    // too few compiles and leaves a null at the end, which a caller cannot tell from a mode out of
    // range.
    static const char* const kNames[kLastMode + 1] = {
        "none: the plain blit, whatever the alpha",
        "uniform fade",
        "ordered random dissolve, 4-pixel cells",
        "ordered random dissolve, 2-pixel cells",
        "ordered random dissolve, single pixels",
        "soft-edged wipe, left to right",
        "soft-edged wipe, right to left",
        "soft-edged wipe, bottom to top",
        "soft-edged wipe, top to bottom",
        "checkerboard, 20-pixel squares",
        "checkerboard, 10-pixel squares",
        "checkerboard, 5-pixel squares",
        "horizontal blinds, 30-pixel bands filling from the bottom",
        "horizontal blinds, 20-pixel bands filling from the bottom",
        "horizontal blinds, 10-pixel bands filling from the bottom",
        "horizontal blinds, 30-pixel bands filling from the top",
        "horizontal blinds, 20-pixel bands filling from the top",
        "horizontal blinds, 10-pixel bands filling from the top",
        "serpentine, 20-pixel cells from the top right",
        "serpentine, 20-pixel cells from the top left",
        "serpentine, 10-pixel cells from the top right",
        "serpentine, 10-pixel cells from the top left",
        "serpentine, 5-pixel cells from the top right",
        "serpentine, 5-pixel cells from the top left",
        "staggered bricks, 40 x 80 upright, filling from the top",
        "staggered bricks, 40 x 80 upright, filling from the bottom",
        "staggered bricks, 80 x 40 lying, filling from the left",
        "staggered bricks, 80 x 40 lying, filling from the right",
        "staggered bricks, 20 x 40 upright, filling from the top",
        "staggered bricks, 20 x 40 upright, filling from the bottom",
        "staggered bricks, 40 x 20 lying, filling from the left",
        "staggered bricks, 40 x 20 lying, filling from the right",
    };
    // Both bounds are tested before the table is read: 31 takes the last slot, -1 and 32 give
    // null. The strings are literals, so the pointer stays valid and is not the caller's to free.
    return mode >= 0 && mode <= kLastMode ? kNames[mode] : nullptr;
}
