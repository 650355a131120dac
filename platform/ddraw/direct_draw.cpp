// The DirectDraw object's life, its interfaces and the clippers and palettes it makes.
#include "platform/ddraw/direct_draw.h"

#include "platform/core/calls.h"
#include "platform/d3d/direct3d_access.h"
#include "platform/ddraw/clipper.h"
#include "platform/ddraw/palette.h"
#include "platform/ddraw/screen_mode.h"

#include <new>

namespace plat::ddraw {

// Sets up the Device that the object shares with its surfaces, hands out the object's interfaces,
// clippers and palettes, and gives up the screen when the object dies. The Device's address also
// serves as the object's identity when exclusive access is claimed or dropped. The calls that make
// something share one order: Enter may refuse first, then the output pointer is checked and
// cleared, and only then are the other arguments looked at, so a refused argument leaves null
// behind.
DirectDraw::DirectDraw(const DriverConfig& driver, size_t driverIndex)
    : m_device(std::make_shared<Device>()) {
    m_device->driver = driver;
    m_device->videoMemory = DriverVideoMemory(driverIndex);
}

DirectDraw::~DirectDraw() {
    // Like the real platform: the last release of the object gives the screen back.
    LeaveExclusive();
}

void DirectDraw::LeaveExclusive() {
    // Another object may hold the screen, and its access and mode must survive the release of this
    // one.
    if (ExclusiveOwner() != m_device.get())
        return;
    SetExclusiveOwner(nullptr);
    // LeaveMode returns false when no exclusive mode was set or the desktop has the same mode, and
    // then the surfaces keep their memory.
    if (LeaveMode())
        m_device->LoseSurfaces();
}

HRESULT DirectDraw::QueryInterface(REFIID riid, LPVOID* object) {
    if (Enter("IDirectDraw7::QueryInterface", "%p", static_cast<void*>(this)))
        return E_NOINTERFACE;
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (IsEqualIID(riid, IID_IDirectDraw7)) {
        AddRef();
        *object = static_cast<IDirectDraw7*>(this);
        return S_OK;
    }
    // Direct3D is a separate object made by CreateDirect3D, not another face of this one, so there
    // is no AddRef here.
    if (IsEqualIID(riid, IID_IDirect3D7)) {
        IDirect3D7* direct3D = nullptr;
        HRESULT hr = d3d::CreateDirect3D(this, &direct3D);
        *object = direct3D;
        return hr;
    }
    return E_NOINTERFACE;
}

HRESULT DirectDraw::CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer) {
    if (Enter("IDirectDraw7::CreateClipper", "flags=0x%X", flags))
        return DDERR_GENERIC;
    if (!clipper)
        return DDERR_INVALIDPARAMS;
    *clipper = nullptr;
    if (flags != 0 || outer)
        return DDERR_INVALIDPARAMS;
    *clipper = new (std::nothrow) Clipper;
    return *clipper ? DD_OK : DDERR_OUTOFMEMORY;
}

// The flags must contain DDPCAPS_8BIT and may add DDPCAPS_ALLOW256; DDPCAPS_ALLOW256 alone is
// refused.
HRESULT DirectDraw::CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette,
                                  IUnknown* outer) {
    if (Enter("IDirectDraw7::CreatePalette", "flags=0x%X", flags))
        return DDERR_GENERIC;
    if (!palette)
        return DDERR_INVALIDPARAMS;
    *palette = nullptr;
    // Only whole 8-bit palettes are offered.
    if (!(flags & DDPCAPS_8BIT) || (flags & ~(DDPCAPS_8BIT | DDPCAPS_ALLOW256)) || !entries ||
        outer)
        return DDERR_INVALIDPARAMS;
    *palette = new (std::nothrow) Palette(entries);
    return *palette ? DD_OK : DDERR_OUTOFMEMORY;
}

} // namespace plat::ddraw
