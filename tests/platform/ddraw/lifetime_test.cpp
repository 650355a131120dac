// Reference counts, release order and live-object counts; the surface internals other
// services use.
#include "tests/platform/ddraw/ddraw_fixture.h"

#include "platform/core/pixels.h"

namespace {

using LifetimeTest = DDrawTest;

// The four live objects are the DirectDraw object, two surfaces and the clipper. Surfaces hold no
// counted reference on the object that made them, so its single Release returns 0 while they go on
// working.
TEST_F(LifetimeTest, ReleasingTheObjectBeforeItsSurfacesIsSafe) {
    IDirectDraw7* dd = NewDirectDraw();
    IDirectDrawSurface7* primary = NewPrimary(dd);
    IDirectDrawSurface7* surface = NewSurface(dd, 8, 8, DDSCAPS_VIDEOMEMORY);
    Ref<IDirectDrawClipper> clipper;
    ASSERT_HR(DD_OK, dd->CreateClipper(0, clipper.Out(), nullptr));
    ASSERT_HR(DD_OK, primary->SetClipper(clipper.Get()));
    EXPECT_EQ(plat::test::LiveComObjects(), 4);
    EXPECT_EQ(dd->Release(), 0u);
    EXPECT_EQ(plat::test::LiveComObjects(), 3);
    // The DDBLTFX is static because its address is used after the lambda has returned. A colour
    // fill reads no source, so the source surface and both rectangles stay null.
    EXPECT_HR(DD_OK, surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, [] {
        static DDBLTFX fx{};
        fx.dwSize = sizeof fx;
        return &fx;
    }()));
    EXPECT_EQ(surface->Release(), 0u);
    // This drops only the test's reference. The primary's own reference keeps the clipper alive,
    // so releasing the primary takes the count from 2 straight to 0.
    clipper.Reset();
    EXPECT_EQ(plat::test::LiveComObjects(), 2) << "the primary and the clipper it holds";
    EXPECT_EQ(primary->Release(), 0u);
    EXPECT_EQ(plat::test::LiveComObjects(), 0);
    EXPECT_EQ(plat::test::Screen(), nullptr);
}

// QueryInterface hands out a third reference to the same pointer. Once same is reset two remain,
// which is why the next Release returns 1 and the surface still counts as live.
TEST_F(LifetimeTest, CountsFollowAddRefAndRelease) {
    Ref<IDirectDraw7> dd(NewDirectDraw());
    IDirectDrawSurface7* surface = NewSurface(dd.Get(), 8, 8);
    EXPECT_EQ(surface->AddRef(), 2u);
    Ref<IDirectDrawSurface7> same;
    ASSERT_HR(S_OK, surface->QueryInterface(IID_IDirectDrawSurface7, same.OutVoid()));
    EXPECT_EQ(same.Get(), surface);
    same.Reset();
    EXPECT_EQ(surface->Release(), 1u);
    EXPECT_EQ(plat::test::LiveComObjects(), 2);
    EXPECT_EQ(surface->Release(), 0u);
    EXPECT_EQ(plat::test::LiveComObjects(), 1);
}

TEST_F(LifetimeTest, SurfaceAccessForOtherServices) {
    Ref<IDirectDraw7> dd(NewDirectDraw());
    Ref<IDirectDrawSurface7> surface(NewSurface(dd.Get(), 5, 3, DDSCAPS_SYSTEMMEMORY));
    const plat::PixelBuffer* pixels = plat::ddraw::SurfacePixels(surface.Get());
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->width, 5);
    EXPECT_EQ(pixels->height, 3);
    // Five 16-bit pixels take 10 bytes, and the pitch is rounded up to 12.
    EXPECT_EQ(pixels->pitch, 12);
    EXPECT_EQ(plat::ddraw::SurfaceCaps(surface.Get()) & DDSCAPS_SYSTEMMEMORY,
              static_cast<DWORD>(DDSCAPS_SYSTEMMEMORY));
    EXPECT_FALSE(plat::ddraw::SurfaceIsLost(surface.Get()));
    EXPECT_EQ(plat::ddraw::SurfacePixels(nullptr), nullptr);
    EXPECT_EQ(plat::ddraw::SurfaceMemoryOf(nullptr), nullptr);
    EXPECT_EQ(plat::ddraw::SurfaceCaps(nullptr), 0u);

    // A writer outside DirectDraw: the primary is shown again, another surface is not; the
    // write count changes only once the write is done.
    Ref<IDirectDrawSurface7> primary(NewPrimary(dd.Get()));
    // Read after the primary exists, so a present caused by creating it cannot disturb the
    // comparison below.
    const int before = plat::test::PresentCount();
    plat::SurfaceMemory& memory = *plat::ddraw::SurfaceMemoryOf(surface.Get());
    const uint64_t writes = memory.Writes();
    {
        // The write lasts as long as this object. Leaving the scope ends it, and only then does
        // the write count change or, for the primary, the screen get presented.
        plat::SurfaceWrite write(memory);
        EXPECT_EQ(&write.Pixels(), pixels);
        EXPECT_EQ(memory.Writes(), writes);
    }
    EXPECT_NE(memory.Writes(), writes);
    EXPECT_EQ(plat::test::PresentCount(), before);
    { plat::SurfaceWrite write(*plat::ddraw::SurfaceMemoryOf(primary.Get())); }
    EXPECT_EQ(plat::test::PresentCount(), before + 1);
}

TEST_F(LifetimeTest, DeviceContextOverASurface) {
    Ref<IDirectDraw7> dd(NewDirectDraw());
    Ref<IDirectDrawSurface7> surface(NewSurface(dd.Get(), 4, 4));
    const int gdiBefore = plat::test::LiveGdiObjects();
    HDC dc = nullptr;
    ASSERT_HR(DD_OK, surface->GetDC(&dc));
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(plat::test::LiveGdiObjects(), gdiBefore + 1);
    HDC again = nullptr;
    EXPECT_HR(DDERR_SURFACEBUSY, surface->GetDC(&again)) << "one DC at a time";
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    EXPECT_HR(DDERR_SURFACEBUSY, surface->Lock(nullptr, &desc, 0, nullptr));
    // Full red survives the 16-bit surface: 255 >> 3 is 31, and 31 << 11 is 0xF800.
    EXPECT_EQ(SetPixel(dc, 1, 2, RGB(255, 0, 0)), RGB(255, 0, 0));
    EXPECT_EQ(PixelAt(surface.Get(), 1, 2), 0xF800u) << "GDI writes the surface's own pixels";
    // The address of desc stands for a handle GetDC did not return. Refusing it must leave the
    // real DC out, because the ReleaseDC after it has to succeed.
    EXPECT_HR(DDERR_INVALIDPARAMS, surface->ReleaseDC(reinterpret_cast<HDC>(&desc)));
    ASSERT_HR(DD_OK, surface->ReleaseDC(dc));
    EXPECT_HR(DDERR_NODC, surface->ReleaseDC(dc));
    EXPECT_EQ(plat::test::LiveGdiObjects(), gdiBefore);
    EXPECT_EQ(GetPixel(dc, 1, 2), CLR_INVALID) << "the released DC is gone";
}

TEST_F(LifetimeTest, ReleasingASurfaceWithItsDcOutFreesTheDc) {
    Ref<IDirectDraw7> dd(NewDirectDraw());
    Ref<IDirectDrawSurface7> surface(NewSurface(dd.Get(), 4, 4));
    HDC dc = nullptr;
    ASSERT_HR(DD_OK, surface->GetDC(&dc));
    // Drops the last reference without a ReleaseDC. The count is then compared with zero, so the
    // test must hold no other GDI object.
    surface.Reset();
    EXPECT_EQ(plat::test::LiveGdiObjects(), 0);
}

TEST_F(LifetimeTest, ColourKeys) {
    Ref<IDirectDraw7> dd(NewDirectDraw());
    Ref<IDirectDrawSurface7> surface(NewSurface(dd.Get(), 4, 4));
    DDCOLORKEY key{};
    EXPECT_HR(DDERR_NOCOLORKEY, surface->GetColorKey(DDCKEY_SRCBLT, &key));
    // Low and high are equal, so the key is a single colour. Source and destination keys are
    // stored apart: setting this one leaves DDCKEY_DESTBLT without a key.
    DDCOLORKEY set{0x1234, 0x1234};
    ASSERT_HR(DD_OK, surface->SetColorKey(DDCKEY_SRCBLT, &set));
    ASSERT_HR(DD_OK, surface->GetColorKey(DDCKEY_SRCBLT, &key));
    EXPECT_EQ(key.dwColorSpaceLowValue, 0x1234u);
    EXPECT_HR(DDERR_NOCOLORKEY, surface->GetColorKey(DDCKEY_DESTBLT, &key));
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    ASSERT_HR(DD_OK, surface->GetSurfaceDesc(&desc));
    EXPECT_TRUE(desc.dwFlags & DDSD_CKSRCBLT);
    EXPECT_EQ(desc.ddckCKSrcBlt.dwColorSpaceHighValue, 0x1234u);
    // A null key removes the stored one, after which reading it fails as it did at the start.
    ASSERT_HR(DD_OK, surface->SetColorKey(DDCKEY_SRCBLT, nullptr));
    EXPECT_HR(DDERR_NOCOLORKEY, surface->GetColorKey(DDCKEY_SRCBLT, &key));
    EXPECT_HR(DDERR_INVALIDPARAMS, surface->SetColorKey(DDCKEY_SRCBLT | DDCKEY_DESTBLT, &set));
    EXPECT_HR(DDERR_INVALIDPARAMS, surface->SetColorKey(DDCKEY_SRCOVERLAY, &set));
}

} // namespace
