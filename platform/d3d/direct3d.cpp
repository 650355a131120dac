// The Direct3D object.
#include "platform/d3d/direct3d.h"

#include "platform/core/calls.h"
#include "platform/d3d/direct3d_access.h"
#include "platform/d3d/device.h"
#include "platform/d3d/device_types.h"
#include "platform/ddraw/surface_access.h"
#include "platform/raster/raster.h"

#include <new>

namespace plat::d3d {

// Makes the Direct3D object that belongs to a DirectDraw object, and through it devices and lists
// of depth formats. The object holds one reference to its owner from construction to destruction,
// so the owner cannot go away beneath it. The creation calls clear the caller's pointer before
// they check the other arguments, so a later failure leaves it null, and a failed allocation of
// the object becomes an error code.
HRESULT CreateDirect3D(IDirectDraw7* owner, IDirect3D7** out) {
    if (!out)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!owner)
        return DDERR_INVALIDPARAMS;
    *out = new (std::nothrow) Direct3D(owner);
    return *out ? DD_OK : DDERR_OUTOFMEMORY;
}

Direct3D::Direct3D(IDirectDraw7* owner) : m_owner(owner) {
    m_owner->AddRef();
}

Direct3D::~Direct3D() {
    m_owner->Release();
}

HRESULT Direct3D::QueryInterface(REFIID riid, LPVOID* object) {
    if (Enter("IDirect3D7::QueryInterface", "%p", static_cast<void*>(this)))
        return E_NOINTERFACE;
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (IsEqualIID(riid, IID_IDirect3D7)) {
        // The pointer handed out carries its own reference, which the caller must release.
        AddRef();
        *object = static_cast<IDirect3D7*>(this);
        return S_OK;
    }
    // The Direct3D interface and the DirectDraw object are one object to their clients.
    if (IsEqualIID(riid, IID_IDirectDraw7))
        return m_owner->QueryInterface(riid, object);
    return E_NOINTERFACE;
}

HRESULT Direct3D::CreateDevice(REFCLSID deviceType, LPDIRECTDRAWSURFACE7 renderTarget,
                               LPDIRECT3DDEVICE7* device) {
    if (Enter("IDirect3D7::CreateDevice", "type=%s target=%p", DeviceTypeName(deviceType),
              static_cast<void*>(renderTarget)))
        return DDERR_GENERIC;
    if (!device)
        return DDERR_INVALIDPARAMS;
    *device = nullptr;
    DeviceType type;
    if (!DeviceTypeOf(deviceType, type))
        return DDERR_INVALIDPARAMS;
    // The array is indexed by the enum's numeric value, so its order and that of DeviceType must
    // agree.
    if (!machine().deviceCreatable[static_cast<int>(type)])
        return D3DERR_INVALID_DEVICE;
    // The first failing test picks the error code: no pixels, then a surface not made for 3D, then
    // a lost one, then a colour format the rasterizer cannot draw to.
    const PixelBuffer* pixels = ddraw::SurfacePixels(renderTarget);
    if (!pixels)
        return DDERR_INVALIDPARAMS;
    if (!(ddraw::SurfaceCaps(renderTarget) & DDSCAPS_3DDEVICE))
        return DDERR_INVALIDCAPS;
    if (ddraw::SurfaceIsLost(renderTarget))
        return DDERR_SURFACELOST;
    if (!raster::SupportsColorFormat(*pixels))
        return DDERR_INVALIDPIXELFORMAT;
    *device = new (std::nothrow) Device(this, renderTarget);
    return *device ? D3D_OK : DDERR_OUTOFMEMORY;
}

HRESULT Direct3D::EnumZBufferFormats(REFCLSID deviceType, LPD3DENUMPIXELFORMATSCALLBACK callback,
                                     LPVOID context) {
    if (Enter("IDirect3D7::EnumZBufferFormats", "type=%s", DeviceTypeName(deviceType)))
        return DDERR_GENERIC;
    DeviceType type;
    // Unlike CreateDevice, this does not consult deviceCreatable, so formats are listed even for a
    // type that cannot be created.
    if (!callback || !DeviceTypeOf(deviceType, type))
        return DDERR_INVALIDPARAMS;
    for (DDPIXELFORMAT format : ZBufferFormats(type)) {
        // The callback gets a copy, so it cannot change what later calls offer.
        if (callback(&format, context) == D3DENUMRET_CANCEL)
            break;
    }
    // A callback that cancels early is not an error and ends here too.
    return D3D_OK;
}

} // namespace plat::d3d
