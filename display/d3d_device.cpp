// qelD3DDevice: choice of driver, Direct3D surfaces, the Z-buffer and the device with its
// hardware, MMX and RGB fallbacks.
#include "display/d3d_device.h"

#include "display/safe_release.h"
#include "sprites/sprite.h"

#include <cstring>
#include <new>

// Brings up Direct3D 7 on top of qelDisplay in a fixed order. Create finds a DirectDraw driver
// through AcceptDriver, gets the Direct3D interface from it and ends in SetMode, which lets the
// base class set the mode, then adds the Z-buffer, the rendering device, the viewport and the
// initial state. CreateSurfaces supplies the back buffer that the Z-buffer is attached to and the
// device renders into. A step that fails returns 0 and leaves what was already made to the
// destructor or the next call.
qelD3DDevice::qelD3DDevice() : m_device(nullptr), m_direct3D(nullptr), m_zBuffer(nullptr) {}

qelD3DDevice::~qelD3DDevice() {
    SafeRelease(m_device);
    SafeRelease(m_direct3D);
    SafeRelease(m_zBuffer);
}

int qelD3DDevice::Create(HWND window, int modeWidth, int modeHeight, int width, int height,
                         int bitsPerPixel, int forceFullScreen, int systemMemory) {
    StoreCreateArguments(window, modeWidth, modeHeight, width, height, bitsPerPixel, systemMemory);

    // A failed enumeration may have stopped inside the callback; only a clean one is kept.
    if (DirectDrawEnumerateA(AcceptDriver, this) != DD_OK)
        SafeRelease(m_directDraw);
    // When enumeration accepted no driver, the null GUID opens the active display driver, without
    // the 3D check of AcceptDriver.
    if (!m_directDraw && DirectDrawCreateEx(nullptr, reinterpret_cast<LPVOID*>(&m_directDraw),
                                            IID_IDirectDraw7, nullptr) != DD_OK) {
        m_directDraw = nullptr;
        return 0;
    }
    if (m_directDraw->QueryInterface(IID_IDirect3D7, reinterpret_cast<LPVOID*>(&m_direct3D)) !=
        DD_OK) {
        m_direct3D = nullptr;
        return 0;
    }

    ChooseCooperativeLevel(bitsPerPixel, forceFullScreen);

    return SetMode() ? 1 : 0;
}

// Leaves an accepted driver open in m_directDraw, which is how the result reaches Create. A driver
// that fails the test is released before the next is tried.
BOOL WINAPI qelD3DDevice::AcceptDriver(GUID FAR* guid, LPSTR, LPSTR, LPVOID context) {
    qelD3DDevice* device = static_cast<qelD3DDevice*>(context);
    if (DirectDrawCreateEx(guid, reinterpret_cast<LPVOID*>(&device->m_directDraw), IID_IDirectDraw7,
                           nullptr) != DD_OK) {
        device->m_directDraw = nullptr;
        return TRUE;
    }

    DDCAPS driverCaps;
    DDCAPS emulationCaps;
    std::memset(&driverCaps, 0, sizeof driverCaps);
    std::memset(&emulationCaps, 0, sizeof emulationCaps);
    // GetCaps rejects a structure whose dwSize is not set.
    driverCaps.dwSize = sizeof driverCaps;
    emulationCaps.dwSize = sizeof emulationCaps;
    // The driver's own caps decide: it must offer both 3D and texture surfaces.
    if (device->m_directDraw->GetCaps(&driverCaps, &emulationCaps) == DD_OK &&
        (driverCaps.dwCaps & DDCAPS_3D) && (driverCaps.ddsCaps.dwCaps & DDSCAPS_TEXTURE))
        return FALSE;

    SafeRelease(device->m_directDraw);
    return TRUE;
}

int qelD3DDevice::SetMode() {
    // The device holds a reference to the back-buffer surface, so it has to go before the surfaces
    // are made anew.
    SafeRelease(m_device);
    if (!qelDisplay::SetMode())
        return 0;
    // The Z-buffer must be attached before CreateDevice, as a Direct3D 7 device picks up the depth
    // surface of its target when it is created.
    if (!CreateZBuffer())
        return 0;

    IDirectDrawSurface7* target = m_backBuffer->GetSurface();
    // In order of preference, hardware before software; the first type that can be created is
    // kept.
    const GUID* deviceTypes[] = {&IID_IDirect3DHALDevice, &IID_IDirect3DMMXDevice,
                                 &IID_IDirect3DRGBDevice};
    for (const GUID* type : deviceTypes) {
        if (m_direct3D->CreateDevice(*type, target, &m_device) == D3D_OK)
            break;
        m_device = nullptr;
    }
    if (!m_device)
        return 0;

    D3DVIEWPORT7 viewport = {0,    0,   static_cast<DWORD>(m_width), static_cast<DWORD>(m_height),
                             0.0f, 1.0f};
    if (m_device->SetViewport(&viewport) != D3D_OK)
        return 0;
    return InitDeviceState() ? 1 : 0;
}

int qelD3DDevice::CreateZBuffer() {
    IDirectDrawSurface7* target = m_backBuffer ? m_backBuffer->GetSurface() : nullptr;
    if (!m_direct3D || !target)
        return 0;

    // The formats are the hardware device's even when a software device is made later.
    DDPIXELFORMAT format;
    std::memset(&format, 0, sizeof format);
    m_direct3D->EnumZBufferFormats(IID_IDirect3DHALDevice, AcceptZBufferFormat, &format);
    // The callback copies a whole format, dwSize included, so a dwSize still at zero means that
    // none was accepted.
    if (format.dwSize != sizeof format)
        return 0;

    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    // The depth surface has the same size as the back buffer it is attached to.
    desc.dwHeight = m_height;
    desc.dwWidth = m_width;
    desc.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY;
    desc.ddpfPixelFormat = format;

    SafeRelease(m_zBuffer);
    if (m_directDraw->CreateSurface(&desc, &m_zBuffer, nullptr) != DD_OK) {
        m_zBuffer = nullptr;
        return 0;
    }
    return target->AddAttachedSurface(m_zBuffer) == DD_OK ? 1 : 0;
}

HRESULT CALLBACK qelD3DDevice::AcceptZBufferFormat(LPDDPIXELFORMAT format, LPVOID context) {
    // Only a pure depth format will do; stencil formats are passed over.
    if (format->dwFlags != DDPF_ZBUFFER)
        return D3DENUMRET_OK;
    std::memcpy(context, format, sizeof *format);
    return D3DENUMRET_CANCEL;
}

int qelD3DDevice::CreateSurfaces() {
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    // A primary surface takes its size and format from the display mode, so neither is given.
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_3DDEVICE;

    SafeRelease(m_primary);
    if (m_directDraw->CreateSurface(&desc, &m_primary, nullptr) != DD_OK) {
        m_primary = nullptr;
        return 0;
    }

    // The sprite system gets this display before the back buffer, itself a sprite, is created.
    InitSpriteSystem(this);
    // The sprite object is kept across mode changes; Create is called on it again with the new
    // size.
    if (!m_backBuffer)
        m_backBuffer = new (std::nothrow) qelSprite;
    if (!m_backBuffer || !m_backBuffer->Create("BACKBUFFER", 0, m_width, m_height,
                                               DDSCAPS_3DDEVICE | DDSCAPS_OFFSCREENPLAIN, 0, 1))
        return 0;
    // Direct3D presents without an offset, so the flip buffer gets no surface.
    if (!m_flipBuffer)
        m_flipBuffer = new (std::nothrow) qelSprite;
    return AttachClipper();
}
