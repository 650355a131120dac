// The one screen of the emulated machine: the desktop mode, the exclusive mode set over it and
// the DirectDraw object that holds exclusive access.
#pragma once

#include <ddraw.h>

namespace plat::ddraw {

struct Device;

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bits = 0;
    bool operator==(const DisplayMode&) const = default;
};

DisplayMode DesktopMode();
// The exclusive mode while one is set, else the desktop mode.
DisplayMode CurrentMode();
bool ExclusiveModeSet();
// The format of the current mode: 8-bit exclusive modes are palettised, an 8-bit desktop only
// when the machine says so; 16 bits are 5-6-5 or 5-5-5 as configured.
DDPIXELFORMAT CurrentFormat();
int PitchFor(int width, const DDPIXELFORMAT& format);

// Sets an exclusive mode or goes back to the desktop, telling the window manager and the
// backend. They return whether the mode in effect changed.
bool EnterMode(const DisplayMode& mode);
bool LeaveMode();

// The object with exclusive access; only compared, never dereferenced here.
const Device* ExclusiveOwner();
void SetExclusiveOwner(const Device* device);

} // namespace plat::ddraw
