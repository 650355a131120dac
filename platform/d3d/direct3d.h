// The IDirect3D7 interface of a DirectDraw object: depth formats and device creation.
#pragma once

#include "platform/core/com_object.h"

#include <d3d.h>

namespace plat::d3d {

class Direct3D final : public ComObject<IDirect3D7> {
public:
    explicit Direct3D(IDirectDraw7* owner); // keeps a reference to owner
    ~Direct3D() override;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, LPVOID* object) override;
    HRESULT STDMETHODCALLTYPE CreateDevice(REFCLSID deviceType, LPDIRECTDRAWSURFACE7 renderTarget,
                                           LPDIRECT3DDEVICE7* device) override;
    HRESULT STDMETHODCALLTYPE EnumZBufferFormats(REFCLSID deviceType,
                                                 LPD3DENUMPIXELFORMATSCALLBACK callback,
                                                 LPVOID context) override;

private:
    IDirectDraw7* m_owner;
};

} // namespace plat::d3d
