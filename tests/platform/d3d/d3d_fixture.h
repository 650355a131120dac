// What the Direct3D tests share: a DirectDraw object with its IDirect3D7, render targets with
// Z-buffers on real DirectDraw surfaces, devices, owning pointers.
#pragma once

#include "platform/core/pixels.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/surface_pixels.h"

#include <d3d.h>

#include <memory>

struct Releaser {
    void operator()(IUnknown* p) const { p->Release(); }
};
template <class T> using Ref = std::unique_ptr<T, Releaser>;

#define EXPECT_HR(expected, actual)                                                                \
    EXPECT_EQ(static_cast<uint32_t>(expected), static_cast<uint32_t>(actual))
#define ASSERT_HR(expected, actual)                                                                \
    ASSERT_EQ(static_cast<uint32_t>(expected), static_cast<uint32_t>(actual))

using plat::DepthFormat;

class D3DTest : public PlatformTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // An off-screen 3D render target (5-6-5 in system memory unless told otherwise).
    Ref<IDirectDrawSurface7>
    NewTarget(int width, int height, const DDPIXELFORMAT& format = plat::Format565(),
              DWORD caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_SYSTEMMEMORY);
    // A Z-buffer of the target's size attached to it (the target holds the reference).
    void AttachZBuffer(IDirectDrawSurface7* target,
                       const DDPIXELFORMAT& format = DepthFormat(16, 0xFFFF));
    Ref<IDirect3DDevice7> NewDevice(IDirectDrawSurface7* target,
                                    REFCLSID type = IID_IDirect3DRGBDevice);
    Ref<IDirectDrawSurface7> NewTexture(int width, int height,
                                        const DDPIXELFORMAT& format = plat::Format565());

    Ref<IDirectDraw7> m_directDraw;
    Ref<IDirect3D7> m_direct3D;
};
