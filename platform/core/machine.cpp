// The default emulated machine.
#include "platform/core/machine.h"

#include "platform/core/pixels.h"

namespace plat {

Machine::Machine() {
    // A card of the era: 16-bit depth, then 24-bit depth with 8 stencil bits.
    zFormats.push_back(DepthFormat(16, 0xFFFF));
    zFormats.push_back(DepthFormat(32, 0xFFFFFF00, 0x000000FF));
    // The system palette: the 20 static colours at both ends, a colour cube between.
    for (int i = 0; i < 256; ++i) {
        systemPalette[i].peRed = static_cast<BYTE>((i & 0xE0));
        systemPalette[i].peGreen = static_cast<BYTE>((i & 0x1C) << 3);
        systemPalette[i].peBlue = static_cast<BYTE>((i & 0x03) << 6);
        systemPalette[i].peFlags = 0;
    }
    systemPalette[0] = {0, 0, 0, 0};
    systemPalette[255] = {255, 255, 255, 0};
}

Machine& machine() {
    static Machine m;
    return m;
}

} // namespace plat
