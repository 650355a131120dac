// The Direct3D tests' shared helpers.
#include "tests/platform/d3d/d3d_fixture.h"

// Builds the chain that the tests draw with: a DirectDraw object, the IDirect3D7 it hands out,
// then surfaces and devices made from these two. SetUp has to succeed before a helper is called,
// since the helpers go through m_directDraw and m_direct3D. Each new object goes straight into an
// owning Ref, and TearDown releases in the reverse order of creation.
void D3DTest::SetUp() {
    PlatformTest::SetUp();
    IDirectDraw7* dd = nullptr;
    ASSERT_HR(DD_OK, DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7,
                                        nullptr));
    m_directDraw.reset(dd);
    IDirect3D7* d3d = nullptr;
    ASSERT_HR(DD_OK, dd->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&d3d)));
    m_direct3D.reset(d3d);
}

void D3DTest::TearDown() {
    // A test may have emptied these pointers itself; reset then does nothing. Devices and surfaces
    // of a derived fixture go before this runs.
    m_direct3D.reset();
    m_directDraw.reset();
    PlatformTest::TearDown();
}

Ref<IDirectDrawSurface7> D3DTest::NewTarget(int width, int height, const DDPIXELFORMAT& format,
                                            DWORD caps) {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    desc.ddpfPixelFormat = format;
    desc.ddsCaps.dwCaps = caps;
    IDirectDrawSurface7* surface = nullptr;
    // EXPECT, not ASSERT, because ASSERT cannot be used in a function that returns a value. A
    // pointer left null makes an empty Ref, which callers can test.
    EXPECT_HR(DD_OK, m_directDraw->CreateSurface(&desc, &surface, nullptr));
    return Ref<IDirectDrawSurface7>(surface);
}

void D3DTest::AttachZBuffer(IDirectDrawSurface7* target, const DDPIXELFORMAT& format) {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    target->GetSurfaceDesc(&desc);
    // The size comes from the target, since a Z-buffer has to match it.
    Ref<IDirectDrawSurface7> z =
        NewTarget(static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight), format,
                  DDSCAPS_ZBUFFER | DDSCAPS_SYSTEMMEMORY);
    ASSERT_TRUE(z);
    ASSERT_HR(DD_OK, target->AddAttachedSurface(z.get()));
}

Ref<IDirect3DDevice7> D3DTest::NewDevice(IDirectDrawSurface7* target, REFCLSID type) {
    IDirect3DDevice7* device = nullptr;
    EXPECT_HR(D3D_OK, m_direct3D->CreateDevice(type, target, &device));
    return Ref<IDirect3DDevice7>(device);
}

Ref<IDirectDrawSurface7> D3DTest::NewTexture(int width, int height, const DDPIXELFORMAT& format) {
    return NewTarget(width, height, format, DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY);
}
