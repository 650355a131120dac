// The families of the 31 transition modes.
#include "tools/demo_screen/modes.h"

const char* ModeFamily(int mode) {
    struct Family {
        int last;
        const char* name;
    };
    static const Family kFamilies[] = {
        {0, "none"},
        {1, "uniform fade"},
        {4, "ordered random dissolve"},
        {8, "soft-edged wipe"},
        {11, "checkerboard"},
        {17, "horizontal blinds"},
        {23, "serpentine"},
        {31, "staggered bricks"},
    };
    if (mode < 0)
        return nullptr;
    for (const Family& family : kFamilies) {
        if (mode <= family.last)
            return family.name;
    }
    return nullptr;
}
