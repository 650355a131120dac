// What the driver and the software emulation can do.
#include "platform/core/calls.h"
#include "platform/ddraw/direct_draw.h"

namespace plat::ddraw {

namespace {

// Fills capability records for two layers: the driver, from the device's settings and its current
// video memory figures, and the emulation, from the constants here and with no video memory. Both
// go through Describe, which derives the colour-key and depth fields from the flags it is given,
// so these cannot contradict the flags.
const DWORD kColorKeySourceBlt = 0x00000200;          // DDCKEYCAPS_SRCBLT
const DWORD kDepths16And32 = 0x00000400 | 0x00000100; // DDBD_16 | DDBD_32

// The emulation layer: software blits, fills, stretches and keys on system-memory surfaces.
const DWORD kEmulationCaps = DDCAPS_BLT | DDCAPS_BLTSTRETCH | DDCAPS_BLTCOLORFILL | DDCAPS_COLORKEY;
const DWORD kEmulationSurfaceCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_PRIMARYSURFACE |
                                    DDSCAPS_SYSTEMMEMORY | DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE |
                                    DDSCAPS_ZBUFFER;

void Describe(DDCAPS& caps, DWORD flags, DWORD surfaceCaps, size_t total, size_t free) {
    // Clearing the record keeps the caller's leftovers out of fields not set below. It also wipes
    // dwSize, which therefore has to be written again.
    caps = DDCAPS{};
    caps.dwSize = sizeof(DDCAPS);
    caps.dwCaps = flags;
    caps.dwCKeyCaps = (flags & DDCAPS_COLORKEY) ? kColorKeySourceBlt : 0;
    caps.dwPalCaps = DDPCAPS_8BIT | DDPCAPS_ALLOW256;
    caps.dwZBufferBitDepths = (surfaceCaps & DDSCAPS_ZBUFFER) ? kDepths16And32 : 0;
    // The fields hold 32 bits, so larger amounts stop at 0xFFFFFFFF; a plain cast would turn
    // exactly 4 GiB into 0.
    caps.dwVidMemTotal = static_cast<DWORD>(total > 0xFFFFFFFFu ? 0xFFFFFFFFu : total);
    caps.dwVidMemFree = static_cast<DWORD>(free > 0xFFFFFFFFu ? 0xFFFFFFFFu : free);
    caps.ddsOldCaps.dwCaps = surfaceCaps;
    caps.ddsCaps.dwCaps = surfaceCaps;
}

} // namespace

HRESULT DirectDraw::GetCaps(LPDDCAPS driverCaps, LPDDCAPS emulationCaps) {
    if (Enter("IDirectDraw7::GetCaps", "driver=%p emulation=%p", static_cast<void*>(driverCaps),
              static_cast<void*>(emulationCaps)))
        return DDERR_GENERIC;
    // Both records are checked before either is written, so a wrong dwSize in one leaves the other
    // untouched too.
    if ((!driverCaps && !emulationCaps) || (driverCaps && driverCaps->dwSize != sizeof(DDCAPS)) ||
        (emulationCaps && emulationCaps->dwSize != sizeof(DDCAPS)))
        return DDERR_INVALIDPARAMS;
    if (driverCaps) {
        const VideoMemory& memory = *m_device->videoMemory;
        Describe(*driverCaps, m_device->driver.caps, m_device->driver.surfaceCaps, memory.Total(),
                 memory.Free());
    }
    if (emulationCaps)
        Describe(*emulationCaps, kEmulationCaps, kEmulationSurfaceCaps, 0, 0);
    return DD_OK;
}

} // namespace plat::ddraw
