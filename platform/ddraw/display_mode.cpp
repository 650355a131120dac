// Cooperative levels and display modes of a DirectDraw object.
#include "platform/core/calls.h"
#include "platform/ddraw/direct_draw.h"
#include "platform/ddraw/screen_mode.h"
#include "platform/win32/window_access.h"

namespace plat::ddraw {

namespace {

// Checks requests for a cooperative level or a display mode, applies them to the one shared screen
// state, and marks surfaces lost when the result differs. Cooperative flags and window live in the
// object's Device, while the exclusive owner and the mode are global to all DirectDraw objects.
// SetDisplayMode needs both sides to agree: exclusive flags in the Device and the Device as owner.
// Each call validates its arguments before it changes state, so a refused call leaves level, mode
// and surfaces as they were.
const DWORD kCoopFlags = DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_NOWINDOWCHANGES |
                         DDSCL_NORMAL | DDSCL_EXCLUSIVE | DDSCL_ALLOWMODEX;
const DWORD kStandardVgaMode = 0x00000001; // DDSDM_STANDARDVGAMODE
// Bounds both dimensions, so SetDisplayMode can convert them from DWORD to int without loss.
const DWORD kMaxModeSize = 4096;

// Zero flags fail because normal and exclusive are then both false. DDSCL_FULLSCREEN alone fails
// for lack of DDSCL_EXCLUSIVE, and adding DDSCL_NORMAL to that pair fails too.
bool CoopFlagsValid(DWORD flags) {
    const bool fullScreen = flags & DDSCL_FULLSCREEN;
    const bool exclusive = flags & DDSCL_EXCLUSIVE;
    const bool normal = flags & DDSCL_NORMAL;
    // Either windowed, or full screen and exclusive together; Mode X only with the latter.
    return !(flags & ~kCoopFlags) && fullScreen == exclusive && normal != exclusive &&
           (exclusive || !(flags & DDSCL_ALLOWMODEX));
}

bool ModeValid(DWORD width, DWORD height, DWORD bpp) {
    return width >= 1 && width <= kMaxModeSize && height >= 1 && height <= kMaxModeSize &&
           (bpp == 8 || bpp == 16 || bpp == 32);
}

} // namespace

HRESULT DirectDraw::SetCooperativeLevel(HWND hwnd, DWORD flags) {
    if (Enter("IDirectDraw7::SetCooperativeLevel", "hwnd=%p flags=0x%X", static_cast<void*>(hwnd),
              flags))
        return DDERR_GENERIC;
    if (!CoopFlagsValid(flags))
        return DDERR_INVALIDPARAMS;
    const bool exclusive = flags & DDSCL_EXCLUSIVE;
    // A null window is accepted only for the windowed level; exclusive access needs a live one,
    // which SetDisplayMode later resizes.
    if ((exclusive || hwnd) && !win32::IsLiveWindow(hwnd))
        return DDERR_INVALIDPARAMS;
    // The present owner may call again, for instance to change its window or flags.
    if (exclusive && ExclusiveOwner() && ExclusiveOwner() != m_device.get())
        return DDERR_EXCLUSIVEMODEALREADYSET;

    // Compared before the two fields are overwritten below, or a change could not be seen.
    const bool changed = flags != m_device->coopFlags || hwnd != m_device->coopWindow;
    if (exclusive)
        SetExclusiveOwner(m_device.get());
    else
        LeaveExclusive();
    m_device->coopFlags = flags;
    m_device->coopWindow = hwnd;
    // LeaveExclusive may already have lost the surfaces; losing them twice only sets the same flag
    // again.
    if (changed)
        m_device->LoseSurfaces();
    return DD_OK;
}

HRESULT DirectDraw::SetDisplayMode(DWORD width, DWORD height, DWORD bpp, DWORD refreshRate,
                                   DWORD flags) {
    if (Enter("IDirectDraw7::SetDisplayMode", "%ux%ux%u refresh=%u flags=0x%X", width, height, bpp,
              refreshRate, flags))
        return DDERR_GENERIC;
    // The owner is checked as well as the flags because a reset of the screen state clears the
    // owner without touching this Device.
    if (!m_device->Exclusive() || ExclusiveOwner() != m_device.get())
        return DDERR_NOEXCLUSIVEMODE;
    // 640x480 at 24 bits, for example, ends here with DDERR_INVALIDMODE.
    if (!ModeValid(width, height, bpp) || (flags & ~kStandardVgaMode))
        return DDERR_INVALIDMODE;
    const DisplayMode mode{static_cast<int>(width), static_cast<int>(height),
                           static_cast<int>(bpp)};
    // Asking for the mode already in effect returns false, and no surface is lost.
    if (EnterMode(mode))
        m_device->LoseSurfaces();
    // The real platform makes the cooperative window cover the new screen, so the window
    // hears WM_MOVE and WM_SIZE and its client area is the whole screen.
    if (!(m_device->coopFlags & DDSCL_NOWINDOWCHANGES))
        SetWindowPos(m_device->coopWindow, HWND_TOPMOST, 0, 0, mode.width, mode.height,
                     SWP_NOACTIVATE);
    return DD_OK;
}

HRESULT DirectDraw::RestoreDisplayMode() {
    if (Enter("IDirectDraw7::RestoreDisplayMode"))
        return DDERR_GENERIC;
    // With no exclusive mode set, any object may call this and gets DD_OK with nothing changed.
    if (ExclusiveModeSet() && ExclusiveOwner() != m_device.get())
        return DDERR_NOEXCLUSIVEMODE;
    // Only the mode goes. The object stays the exclusive owner and can set another mode at once.
    if (LeaveMode())
        m_device->LoseSurfaces();
    return DD_OK;
}

HRESULT DirectDraw::GetDisplayMode(LPDDSURFACEDESC2 desc) {
    if (Enter("IDirectDraw7::GetDisplayMode"))
        return DDERR_GENERIC;
    // The caller must fill in dwSize first; it is written again after the structure is cleared.
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2))
        return DDERR_INVALIDPARAMS;
    const DisplayMode mode = CurrentMode();
    *desc = DDSURFACEDESC2{};
    desc->dwSize = sizeof(DDSURFACEDESC2);
    desc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
    desc->dwWidth = static_cast<DWORD>(mode.width);
    desc->dwHeight = static_cast<DWORD>(mode.height);
    desc->ddpfPixelFormat = CurrentFormat();
    desc->lPitch = PitchFor(mode.width, desc->ddpfPixelFormat);
    // A fixed answer: SetDisplayMode does not keep the rate it was given.
    desc->dwRefreshRate = 60;
    return DD_OK;
}

} // namespace plat::ddraw
