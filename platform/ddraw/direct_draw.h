// The DirectDraw object of one display driver.
#pragma once

#include "platform/core/com_object.h"
#include "platform/ddraw/device.h"

#include <ddraw.h>
#include <memory>

namespace plat::ddraw {

// Ties the interface of one driver to a Device that holds its cooperative level, video memory and
// list of surfaces. An exclusive SetCooperativeLevel must succeed before SetDisplayMode is
// accepted, and releasing the object ends both the access and the mode.
class DirectDraw final : public ComObject<IDirectDraw7> {
public:
    // The index picks the video memory and must belong to the same driver as the configuration;
    // FindDriver yields the two together.
    DirectDraw(const DriverConfig& driver, size_t driverIndex);
    ~DirectDraw() override;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, LPVOID* object) override;
    HRESULT STDMETHODCALLTYPE CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper,
                                            IUnknown* outer) override;
    HRESULT STDMETHODCALLTYPE CreatePalette(DWORD flags, LPPALETTEENTRY entries,
                                            LPDIRECTDRAWPALETTE* palette, IUnknown* outer) override;
    HRESULT STDMETHODCALLTYPE CreateSurface(LPDDSURFACEDESC2 desc, LPDIRECTDRAWSURFACE7* surface,
                                            IUnknown* outer) override;
    HRESULT STDMETHODCALLTYPE GetCaps(LPDDCAPS driverCaps, LPDDCAPS emulationCaps) override;
    HRESULT STDMETHODCALLTYPE GetDisplayMode(LPDDSURFACEDESC2 desc) override;
    HRESULT STDMETHODCALLTYPE RestoreDisplayMode() override;
    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND hwnd, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE SetDisplayMode(DWORD width, DWORD height, DWORD bpp,
                                             DWORD refreshRate, DWORD flags) override;

private:
    // Gives up exclusive access, and with it an exclusive display mode this object set.
    void LeaveExclusive();

    // Its raw address is what ExclusiveOwner is compared with, so it must stay the same Device for
    // the object's whole life.
    std::shared_ptr<Device> m_device;
};

} // namespace plat::ddraw
