// The screen's mode and the holder of exclusive access.
#include "platform/ddraw/screen_mode.h"

#include "platform/backend/backend.h"
#include "platform/core/calls.h"
#include "platform/core/machine.h"
#include "platform/core/pixels.h"
#include "platform/win32/window_access.h"

namespace plat::ddraw {

namespace {

// Keeps one global record of the exclusive mode and its owner, and works out the mode in effect
// from it and the machine's desktop settings. EnterMode and LeaveMode update the record first,
// then tell the window manager and the backend, and report whether the mode really changed so that
// callers know to lose surfaces. The owner is stored separately: neither function checks or
// changes it, so callers must.
struct ScreenState {
    bool exclusiveMode = false;
    DisplayMode mode;
    const Device* owner = nullptr;
};

ScreenState g_screen;

// Registered during static initialisation; a reset drops mode and owner without announcing
// anything.
const bool g_registered = (RegisterReset([] { g_screen = ScreenState{}; }), true);

// An 8-bit desktop that is not palettised packs 3-3-2 bits of red, green and blue.
DDPIXELFORMAT Desktop8Bit() {
    DDPIXELFORMAT f{};
    f.dwSize = sizeof f;
    f.dwFlags = DDPF_RGB;
    f.dwRGBBitCount = 8;
    f.dwRBitMask = 0xE0;
    f.dwGBitMask = 0x1C;
    f.dwBBitMask = 0x03;
    return f;
}

void Announce(const DisplayMode& mode, bool fullScreen) {
    if (fullScreen)
        win32::SetScreenSize(mode.width, mode.height);
    else
        win32::SetScreenSize(0, 0); // the desktop's
    const Backend& backend = CurrentBackend();
    // The hook is optional, and a backend without it is skipped.
    if (backend.setDisplayMode)
        backend.setDisplayMode(backend.state, mode.width, mode.height, mode.bits, fullScreen);
}

} // namespace

DisplayMode DesktopMode() {
    const Machine& m = machine();
    return {m.desktopWidth, m.desktopHeight, m.desktopBits};
}

DisplayMode CurrentMode() {
    return g_screen.exclusiveMode ? g_screen.mode : DesktopMode();
}

bool ExclusiveModeSet() {
    return g_screen.exclusiveMode;
}

DDPIXELFORMAT CurrentFormat() {
    const DisplayMode mode = CurrentMode();
    // An exclusive 8-bit mode never takes this branch, whatever the desktop setting says.
    if (mode.bits == 8 && !g_screen.exclusiveMode && !machine().desktopPalettized)
        return Desktop8Bit();
    return FormatForBits(mode.bits, machine().rgb555);
}

// Rounds the row up to a multiple of 4 bytes: 3 pixels at 2 bytes are 6, plus 3 is 9, and clearing
// the low two bits gives 8.
int PitchFor(int width, const DDPIXELFORMAT& format) {
    return (width * BytesPerPixel(format) + 3) & ~3;
}

bool EnterMode(const DisplayMode& mode) {
    // Read before the record changes, since CurrentMode would otherwise return the new mode.
    const DisplayMode before = CurrentMode();
    g_screen.exclusiveMode = true;
    g_screen.mode = mode;
    Announce(mode, true);
    return !(before == mode);
}

bool LeaveMode() {
    if (!g_screen.exclusiveMode)
        return false;
    const DisplayMode before = g_screen.mode;
    g_screen.exclusiveMode = false;
    Announce(DesktopMode(), false);
    // False when the exclusive mode matched the desktop in width, height and bits.
    return !(before == DesktopMode());
}

const Device* ExclusiveOwner() {
    return g_screen.owner;
}
// The pointer owns nothing; LeaveExclusive clears it when the DirectDraw object is destroyed.
void SetExclusiveOwner(const Device* device) {
    g_screen.owner = device;
}

} // namespace plat::ddraw
