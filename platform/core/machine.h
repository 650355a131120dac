// The emulated machine: what the platform services pretend to run on. Tests set it through
// the test API; the services only read it.
#pragma once

#include <ddraw.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace plat {

struct DriverConfig {
    bool primary = true; // the primary display driver: enumerated with a null GUID
    GUID guid{};         // used when not primary
    std::string description = "Primary Display Driver";
    std::string name = "display";
    DWORD caps = DDCAPS_3D | DDCAPS_BLT | DDCAPS_BLTSTRETCH | DDCAPS_BLTCOLORFILL | DDCAPS_COLORKEY;
    DWORD surfaceCaps = DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE | DDSCAPS_ZBUFFER |
                        DDSCAPS_OFFSCREENPLAIN | DDSCAPS_PRIMARYSURFACE | DDSCAPS_VIDEOMEMORY;
    bool creatable = true; // DirectDrawCreateEx succeeds for it
};

enum class DeviceType { Hal, Mmx, Rgb, Count };

struct Machine {
    // Desktop display mode, in effect whenever no exclusive mode is set.
    int desktopWidth = 1024;
    int desktopHeight = 768;
    int desktopBits = 32;
    bool desktopPalettized = true; // an 8-bit desktop reports DDPF_PALETTEINDEXED8
    bool rgb555 = false;           // 16-bit modes use 5-5-5 instead of 5-6-5

    std::vector<DriverConfig> drivers{DriverConfig{}}; // in enumeration order
    size_t videoMemory = 32u << 20;                    // bytes of video memory per driver

    // Depth formats offered for the hardware device, in enumeration order.
    std::vector<DDPIXELFORMAT> zFormats;
    bool deviceCreatable[static_cast<int>(DeviceType::Count)] = {true, true, true};

    // Program resources: the icon group 101 exists, a cursor 101 does not.
    bool hasIconResource = true;
    bool hasCursorResource = false;
    int resourceId = 101;

    PALETTEENTRY systemPalette[256]{};

    Machine();
};

Machine& machine();

} // namespace plat
