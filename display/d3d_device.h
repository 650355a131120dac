// qelD3DDevice: the display with Direct3D 7 immediate mode: a 3D-capable driver, a Z-buffer on
// the back buffer, a rendering device with software fallbacks and its initial state.
#pragma once

#include <windows.h>
#include <ddraw.h>
#include <d3d.h>

#include "display/display.h"

class qelD3DDevice : public qelDisplay {
public:
    qelD3DDevice();
    ~qelD3DDevice(); // releases the device, Direct3D and the Z-buffer, then ReleaseAll

    int Create(HWND window, int modeWidth, int modeHeight, int width, int height, int bitsPerPixel,
               int forceFullScreen, int systemMemory) override;
    int SetMode() override;
    int CreateSurfaces() override;
    virtual int InitDeviceState();

    int CreateZBuffer();

    // DirectDrawEnumerateA callback; context is the device. FALSE stops the enumeration.
    static BOOL WINAPI AcceptDriver(GUID FAR* guid, LPSTR description, LPSTR driverName,
                                    LPVOID context);
    // EnumZBufferFormats callback; context is the DDPIXELFORMAT holder.
    static HRESULT CALLBACK AcceptZBufferFormat(LPDDPIXELFORMAT format, LPVOID context);

    IDirect3DDevice7* m_device;     // rendering device bound to the back-buffer surface
    IDirect3D7* m_direct3D;         // Direct3D interface of m_directDraw
    IDirectDrawSurface7* m_zBuffer; // attached to the back-buffer surface
};
