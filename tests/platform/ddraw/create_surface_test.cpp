// Surface creation: primary surfaces, memory placement, formats, Z-buffers and bad
// descriptions.
#include "tests/platform/ddraw/ddraw_fixture.h"

#include "platform/core/pixels.h"

namespace {

using CreateSurfaceTest = DDrawTest;

// Creates surfaces from descriptions and checks either what the new surface reports about itself
// or the exact error for a refused one. Most tests set up the platform configuration where they
// need it, make a DirectDraw object, pass a description to CreateSurface and read the result back
// through GetCaps, GetSurfaceDesc or GetPixelFormat. The tables of cases hold one description or
// setting per row with its expected outcome. Refusals are also checked for what they leave behind:
// no surface pointer and no live object.
DWORD CapsOf(IDirectDrawSurface7* surface) {
    DDSCAPS2 caps{};
    EXPECT_HR(DD_OK, surface->GetCaps(&caps));
    return caps.dwCaps;
}

TEST_F(CreateSurfaceTest, PrimaryTakesTheModeAndIsTheScreen) {
    // The pitch of 1024 * 2 = 2048 and the green mask expected below both depend on a 16-bit
    // desktop.
    plat::test::Config().desktopBits = 16;
    Ref<IDirectDraw7> dd(NewDirectDraw());
    Ref<IDirectDrawSurface7> primary(NewPrimary(dd.Get()));
    ASSERT_TRUE(primary);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    ASSERT_HR(DD_OK, primary->GetSurfaceDesc(&desc));
    EXPECT_EQ(desc.dwWidth, 1024u);
    EXPECT_EQ(desc.dwHeight, 768u);
    EXPECT_EQ(desc.lPitch, 2048);
    EXPECT_EQ(desc.ddpfPixelFormat.dwGBitMask, 0x07E0u);
    EXPECT_EQ(CapsOf(primary.Get()) & (DDSCAPS_PRIMARYSURFACE | DDSCAPS_VIDEOMEMORY),
              static_cast<DWORD>(DDSCAPS_PRIMARYSURFACE | DDSCAPS_VIDEOMEMORY));
    // Compares addresses, not contents: the screen is the primary's own buffer, so a write to the
    // primary needs no further copy to be seen there.
    EXPECT_EQ(plat::test::Screen(), plat::ddraw::SurfacePixels(primary.Get()));

    Ref<IDirectDrawSurface7> second;
    DDSURFACEDESC2 again = Desc(DDSCAPS_PRIMARYSURFACE);
    // Only one primary may exist at a time. The same description works again below, once the first
    // has been released.
    EXPECT_HR(DDERR_PRIMARYSURFACEALREADYEXISTS, dd->CreateSurface(&again, second.Out(), nullptr));
    primary.Reset();
    EXPECT_EQ(plat::test::Screen(), nullptr) << "releasing the primary leaves no screen";
    EXPECT_HR(DD_OK, dd->CreateSurface(&again, second.Out(), nullptr));
}

TEST_F(CreateSurfaceTest, PrimaryNeedsACooperativeLevelAndNoSize) {
    Ref<IDirectDraw7> dd(NewDirectDraw());
    Ref<IDirectDrawSurface7> surface;
    DDSURFACEDESC2 desc = Desc(DDSCAPS_PRIMARYSURFACE);
    // This has to run before SetCooperativeLevel, since the missing level is the only thing wrong
    // with the call.
    EXPECT_HR(DDERR_NOCOOPERATIVELEVELSET, dd->CreateSurface(&desc, surface.Out(), nullptr));
    ASSERT_HR(DD_OK, dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL));
    // The primary takes its size from the display mode, so a description that brings its own width
    // and height is refused even when it would be smaller than the screen.
    DDSURFACEDESC2 sized = Desc(DDSCAPS_PRIMARYSURFACE, 640, 480);
    EXPECT_HR(DDERR_INVALIDPARAMS, dd->CreateSurface(&sized, surface.Out(), nullptr));
    DDSURFACEDESC2 threeD = Desc(DDSCAPS_PRIMARYSURFACE | DDSCAPS_3DDEVICE);
    ASSERT_HR(DD_OK, dd->CreateSurface(&threeD, surface.Out(), nullptr));
    EXPECT_TRUE(CapsOf(surface.Get()) & DDSCAPS_3DDEVICE);
}

struct PlacementCase {
    const char* what;
    DWORD caps;
    // Bytes of video memory configured before the DirectDraw object is made.
    size_t videoMemory;
    HRESULT result;
    DWORD placement; // the memory caps the surface reports
};

TEST_F(CreateSurfaceTest, MemoryPlacementAndReportedCaps) {
    // A surface in video memory reports both bits, even if only DDSCAPS_VIDEOMEMORY was asked for.
    const DWORD video = DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;
    // What a 100 by 50 surface at 16 bits needs: 200 bytes a row, no padding, 10000 in all. With
    // this amount it just fits, with one byte less it does not.
    const size_t bytes = 100 * 2 * 50;
    // An explicit wish for video memory fails when there is too little, while a description
    // without a wish falls back to system memory. The fallback holds for a 3D device too.
    const PlacementCase cases[] = {
        {"system memory asked", DDSCAPS_SYSTEMMEMORY, bytes, DD_OK, DDSCAPS_SYSTEMMEMORY},
        {"video memory asked", DDSCAPS_VIDEOMEMORY, bytes, DD_OK, video},
        {"video memory asked, too little", DDSCAPS_VIDEOMEMORY, bytes - 1, DDERR_OUTOFVIDEOMEMORY,
         0},
        {"nothing asked, fits", 0, bytes, DD_OK, video},
        {"nothing asked, too little", 0, bytes - 1, DD_OK, DDSCAPS_SYSTEMMEMORY},
        {"texture, nothing asked", DDSCAPS_TEXTURE, bytes, DD_OK, video},
        {"3D device, too little", DDSCAPS_3DDEVICE | DDSCAPS_OFFSCREENPLAIN, 0, DD_OK,
         DDSCAPS_SYSTEMMEMORY},
    };
    for (const PlacementCase& c : cases) {
        // Puts the configuration back to its defaults for each row, before this row's amount of
        // video memory is set and the DirectDraw object is made.
        plat::test::Reset();
        plat::test::Config().videoMemory = c.videoMemory;
        Ref<IDirectDraw7> dd(NewDirectDraw());
        DDSURFACEDESC2 desc = Desc(c.caps, 100, 50, plat::Format565());
        Ref<IDirectDrawSurface7> surface;
        ASSERT_HR(c.result, dd->CreateSurface(&desc, surface.Out(), nullptr)) << c.what;
        if (c.result != DD_OK) {
            EXPECT_FALSE(surface) << c.what;
            continue;
        }
        const DWORD caps = CapsOf(surface.Get());
        EXPECT_EQ(caps & (DDSCAPS_SYSTEMMEMORY | video), c.placement) << c.what;
        // The memory bits were compared just above. DDSCAPS_OFFSCREENPLAIN is left out as well,
        // because a surface that asks for no kind, as in the rows with caps 0, gets it added.
        EXPECT_EQ(
            caps & ~(DDSCAPS_SYSTEMMEMORY | video) & ~static_cast<DWORD>(DDSCAPS_OFFSCREENPLAIN),
            c.caps & ~(DDSCAPS_SYSTEMMEMORY | video) & ~static_cast<DWORD>(DDSCAPS_OFFSCREENPLAIN))
            << c.what << ": the other caps are those asked for";
        EXPECT_EQ(plat::ddraw::SurfaceCaps(surface.Get()), caps) << c.what;
    }
}

TEST_F(CreateSurfaceTest, PlainSurfaceWithoutKindIsOffScreenPlain) {
    Ref<IDirectDraw7> dd(NewDirectDraw());
    Ref<IDirectDrawSurface7> surface(NewSurface(dd.Get(), 8, 8, 0));
    EXPECT_TRUE(CapsOf(surface.Get()) & DDSCAPS_OFFSCREENPLAIN);
}

TEST_F(CreateSurfaceTest, VideoMemoryRunsOutAndComesBack) {
    // Room for exactly three surfaces of 64 * 64 * 2 = 8192 bytes, so the fourth finds nothing
    // left.
    plat::test::Config().videoMemory = 3 * 64 * 64 * 2;
    Ref<IDirectDraw7> dd(NewDirectDraw());
    Ref<IDirectDrawSurface7> a(NewSurface(dd.Get(), 64, 64, DDSCAPS_VIDEOMEMORY));
    Ref<IDirectDrawSurface7> b(NewSurface(dd.Get(), 64, 64, DDSCAPS_VIDEOMEMORY));
    Ref<IDirectDrawSurface7> c(NewSurface(dd.Get(), 64, 64, DDSCAPS_VIDEOMEMORY));
    DDSURFACEDESC2 desc = Desc(DDSCAPS_VIDEOMEMORY, 64, 64, plat::Format565());
    Ref<IDirectDrawSurface7> d;
    EXPECT_HR(DDERR_OUTOFVIDEOMEMORY, dd->CreateSurface(&desc, d.Out(), nullptr));
    // Giving back any one of the three frees the 8192 bytes that d needs; here it is the middle
    // one.
    b.Reset();
    EXPECT_HR(DD_OK, dd->CreateSurface(&desc, d.Out(), nullptr));
}

struct FormatCase {
    DDPIXELFORMAT format;
    LONG pitch; // for 10 pixels
};

TEST_F(CreateSurfaceTest, ExplicitFormatsAndTheirPitch) {
    Ref<IDirectDraw7> dd(NewDirectDraw());
    // Rows are rounded up to 4 bytes: 10 pixels of 8 bits take 10 bytes and get a pitch of 12,
    // while 20 and 40 bytes are multiples already.
    const FormatCase cases[] = {
        {plat::Format8Palettized(), 12},
        {plat::Format565(), 20},
        {plat::Format555(), 20},
        {plat::Format32(), 40},
    };
    for (const FormatCase& c : cases) {
        Ref<IDirectDrawSurface7> surface(
            NewSurface(dd.Get(), 10, 3, DDSCAPS_SYSTEMMEMORY, c.format));
        ASSERT_TRUE(surface);
        DDPIXELFORMAT format{};
        format.dwSize = sizeof format;
        ASSERT_HR(DD_OK, surface->GetPixelFormat(&format));
        EXPECT_EQ(format.dwRGBBitCount, c.format.dwRGBBitCount);
        EXPECT_EQ(format.dwRBitMask, c.format.dwRBitMask);
        EXPECT_EQ(format.dwFlags, c.format.dwFlags);
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        ASSERT_HR(DD_OK, surface->GetSurfaceDesc(&desc));
        EXPECT_EQ(desc.lPitch, c.pitch) << c.format.dwRGBBitCount << " bits";
    }
}

TEST_F(CreateSurfaceTest, DefaultFormatIsTheCurrentMode) {
    plat::test::Config().desktopBits = 16;
    plat::test::Config().rgb555 = true;
    Ref<IDirectDraw7> dd(NewDirectDraw());
    // Leaves the pixel format out, so that the display mode has to supply it.
    DDSURFACEDESC2 desc = Desc(DDSCAPS_SYSTEMMEMORY, 4, 4);
    Ref<IDirectDrawSurface7> surface;
    ASSERT_HR(DD_OK, dd->CreateSurface(&desc, surface.Out(), nullptr));
    DDPIXELFORMAT format{};
    format.dwSize = sizeof format;
    ASSERT_HR(DD_OK, surface->GetPixelFormat(&format));
    // The red mask of 5-5-5. A 5-6-5 surface, which has the same bit count, would show 0xF800.
    EXPECT_EQ(format.dwRBitMask, 0x7C00u);
}

TEST_F(CreateSurfaceTest, ZBufferAndTexture) {
    Ref<IDirectDraw7> dd(NewDirectDraw());
    for (DWORD bits : {16u, 32u}) {
        DDSURFACEDESC2 desc =
            Desc(DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY, 32, 16, DepthFormat(bits));
        Ref<IDirectDrawSurface7> z;
        ASSERT_HR(DD_OK, dd->CreateSurface(&desc, z.Out(), nullptr)) << bits;
        DDSURFACEDESC2 got{};
        got.dwSize = sizeof got;
        ASSERT_HR(DD_OK, z->GetSurfaceDesc(&got));
        EXPECT_EQ(got.ddpfPixelFormat.dwFlags, static_cast<DWORD>(DDPF_ZBUFFER));
        EXPECT_EQ(got.ddpfPixelFormat.dwZBufferBitDepth, bits);
        // Depth rows are measured like colour rows: 32 pixels give 64 bytes at 16 bits and 128 at
        // 32 bits.
        EXPECT_EQ(got.lPitch, static_cast<LONG>(32 * bits / 8));
    }
    DDSURFACEDESC2 texture = Desc(DDSCAPS_TEXTURE, 16, 16);
    // The flag marks dwTextureStage as filled in, which matters here because the stage itself is
    // 0. It is accepted together with DDSCAPS_TEXTURE and must come back in the surface's
    // description.
    texture.dwFlags |= DDSD_TEXTURESTAGE;
    texture.dwTextureStage = 0;
    Ref<IDirectDrawSurface7> t;
    ASSERT_HR(DD_OK, dd->CreateSurface(&texture, t.Out(), nullptr));
    DDSURFACEDESC2 got{};
    got.dwSize = sizeof got;
    ASSERT_HR(DD_OK, t->GetSurfaceDesc(&got));
    EXPECT_TRUE(got.dwFlags & DDSD_TEXTURESTAGE);
    EXPECT_TRUE(got.ddsCaps.dwCaps & DDSCAPS_TEXTURE);
}

struct BadDesc {
    const char* what;
    DDSURFACEDESC2 desc;
    HRESULT result;
};

// Takes the description by value and returns the changed copy, as the two helpers below do, so
// that one good description can serve many rows.
DDSURFACEDESC2 WithSize(DDSURFACEDESC2 d, DWORD size) {
    d.dwSize = size;
    return d;
}

// Clears the flags but leaves the fields as they are: the row without a width still has 8 in
// dwWidth and must be refused for the missing flag.
DDSURFACEDESC2 WithFlagsCleared(DDSURFACEDESC2 d, DWORD flags) {
    d.dwFlags &= ~flags;
    return d;
}

DDSURFACEDESC2 WithFormatSize(DDSURFACEDESC2 d, DWORD size) {
    d.ddpfPixelFormat.dwSize = size;
    return d;
}

TEST_F(CreateSurfaceTest, BadDescriptionsAreRefused) {
    using T = CreateSurfaceTest;
    // Valid as it stands, so each row derived from it fails for its one change. After the loop it
    // also serves the calls with bad pointers.
    const DDSURFACEDESC2 good = T::Desc(DDSCAPS_SYSTEMMEMORY, 8, 8, plat::Format565());
    // The error tells the kinds of fault apart: bad sizes and records, unsupported formats, and
    // caps that contradict each other. Dimensions that are possible but too large together have
    // their own answer: 16384 * 16384 * 4 is 1 GiB and gives DDERR_OUTOFMEMORY, while a width of
    // 0x80000000 gives DDERR_INVALIDPARAMS.
    const BadDesc cases[] = {
        {"record size", WithSize(good, sizeof(DDSURFACEDESC2) - 4), DDERR_INVALIDPARAMS},
        {"no width", WithFlagsCleared(good, DDSD_WIDTH), DDERR_INVALIDPARAMS},
        {"no height", WithFlagsCleared(good, DDSD_HEIGHT), DDERR_INVALIDPARAMS},
        {"zero width", T::Desc(DDSCAPS_SYSTEMMEMORY, 0, 8), DDERR_INVALIDPARAMS},
        {"huge width", T::Desc(DDSCAPS_SYSTEMMEMORY, 0x80000000u, 8), DDERR_INVALIDPARAMS},
        {"huge height", T::Desc(DDSCAPS_SYSTEMMEMORY, 8, 0xFFFFFFFFu), DDERR_INVALIDPARAMS},
        {"too many bytes", T::Desc(DDSCAPS_SYSTEMMEMORY, 16384, 16384, plat::Format32()),
         DDERR_OUTOFMEMORY},
        {"pixel format size", WithFormatSize(good, 28), DDERR_INVALIDPARAMS},
        {"24 bits", T::Desc(0, 8, 8, plat::RgbFormat(24, 0xFF0000, 0xFF00, 0xFF)),
         DDERR_INVALIDPIXELFORMAT},
        {"odd masks", T::Desc(0, 8, 8, plat::RgbFormat(16, 0xF000, 0x0F00, 0x00FF)),
         DDERR_INVALIDPIXELFORMAT},
        {"depth format on a colour surface", T::Desc(0, 8, 8, T::DepthFormat(16)),
         DDERR_INVALIDPIXELFORMAT},
        {"Z-buffer without depth format", T::Desc(DDSCAPS_ZBUFFER, 8, 8), DDERR_INVALIDPIXELFORMAT},
        {"Z-buffer with colour format", T::Desc(DDSCAPS_ZBUFFER, 8, 8, plat::Format565()),
         DDERR_INVALIDPIXELFORMAT},
        {"24-bit depth", T::Desc(DDSCAPS_ZBUFFER, 8, 8, T::DepthFormat(24)),
         DDERR_INVALIDPIXELFORMAT},
        {"system and video memory", T::Desc(DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY, 8, 8),
         DDERR_INVALIDCAPS},
        {"flipping chain", T::Desc(DDSCAPS_FLIP | DDSCAPS_COMPLEX, 8, 8), DDERR_INVALIDCAPS},
        {"Z-buffer texture", T::Desc(DDSCAPS_ZBUFFER | DDSCAPS_TEXTURE, 8, 8, T::DepthFormat(16)),
         DDERR_INVALIDCAPS},
        {"stage without texture",
         [] {
             // A lambda called on the spot, since setting an extra flag takes statements and a
             // table row has room only for an expression.
             DDSURFACEDESC2 d = T::Desc(0, 8, 8);
             d.dwFlags |= DDSD_TEXTURESTAGE;
             return d;
         }(),
         DDERR_INVALIDPARAMS},
        {"client memory",
         [] {
             DDSURFACEDESC2 d = T::Desc(0, 8, 8);
             // Asks for a surface over memory supplied by the caller, which is refused.
             d.dwFlags |= DDSD_LPSURFACE;
             return d;
         }(),
         DDERR_INVALIDPARAMS},
    };
    Ref<IDirectDraw7> dd(NewDirectDraw());
    for (const BadDesc& c : cases) {
        DDSURFACEDESC2 desc = c.desc;
        // Starts as a non-null value that is never dereferenced, so the check below proves that a
        // refused call really writes null to the pointer.
        IDirectDrawSurface7* surface = reinterpret_cast<IDirectDrawSurface7*>(1);
        EXPECT_HR(c.result, dd->CreateSurface(&desc, &surface, nullptr)) << c.what;
        EXPECT_EQ(surface, nullptr) << c.what;
    }
    EXPECT_EQ(plat::test::LiveComObjects(), 1) << "only the DirectDraw object";
    DDSURFACEDESC2 desc = good;
    IDirectDrawSurface7* surface = nullptr;
    EXPECT_HR(DDERR_INVALIDPARAMS, dd->CreateSurface(nullptr, &surface, nullptr));
    EXPECT_HR(DDERR_INVALIDPARAMS, dd->CreateSurface(&desc, nullptr, nullptr));
    // The last argument would make the surface part of an outer COM object; anything but null
    // there is refused.
    EXPECT_HR(DDERR_INVALIDPARAMS, dd->CreateSurface(&desc, &surface, dd.Get()));
}

TEST_F(CreateSurfaceTest, InjectedFailureMakesNothing) {
    Ref<IDirectDraw7> dd(NewDirectDraw());
    // The description below is a good one, so the failure can come only from this injected one.
    plat::test::FailCall("IDirectDraw7::CreateSurface");
    DDSURFACEDESC2 desc = Desc(DDSCAPS_VIDEOMEMORY, 8, 8);
    Ref<IDirectDrawSurface7> surface;
    EXPECT_TRUE(FAILED(dd->CreateSurface(&desc, surface.Out(), nullptr)));
    EXPECT_FALSE(surface);
    // The DirectDraw object alone is alive, so the failed call left no half-made surface behind.
    EXPECT_EQ(plat::test::LiveComObjects(), 1);
}

} // namespace
