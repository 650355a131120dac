// Every DirectDraw operation honours failure injection: it reports an error and has no
// effect.
#include "tests/platform/ddraw/ddraw_fixture.h"

#include "platform/core/pixels.h"

#include <functional>

namespace {

// Each operation is made to fail once by name, and the test then checks that it returned an error
// and changed nothing. SetUp builds a primary surface, a depth buffer, a palette and a clipper but
// leaves them unconnected, so a call that attaches one despite its error can be noticed. The table
// in the first test pairs each call with such a check. The second test covers Unlock and
// ReleaseDC, which first need a lock or a DC to give back.
class FailureTest : public DDrawTest {
protected:
    void SetUp() override {
        DDrawTest::SetUp();
        // Set before the primary surface is created, since that takes the desktop's format and an
        // 8-bit palette needs an 8-bit surface.
        plat::test::Config().desktopBits = 8;
        hwnd = NewWindow();
        dd.reset(new Ref<IDirectDraw7>(NewDirectDraw()));
        ASSERT_HR(DD_OK, (*dd)->SetCooperativeLevel(hwnd, DDSCL_NORMAL));
        DDSURFACEDESC2 desc = Desc(DDSCAPS_PRIMARYSURFACE | DDSCAPS_3DDEVICE);
        ASSERT_HR(DD_OK, (*dd)->CreateSurface(&desc, primary.Out(), nullptr));
        // The same size as the desktop and so as the primary surface, which a depth buffer has to
        // match to be attached.
        DDSURFACEDESC2 zDesc = Desc(DDSCAPS_ZBUFFER, 1024, 768, DepthFormat(16));
        ASSERT_HR(DD_OK, (*dd)->CreateSurface(&zDesc, z.Out(), nullptr));
        // All zero, so that an entry with red 9 written by SetEntries would stand out.
        PALETTEENTRY entries[256]{};
        ASSERT_HR(DD_OK, (*dd)->CreatePalette(DDPCAPS_8BIT, entries, palette.Out(), nullptr));
        ASSERT_HR(DD_OK, (*dd)->CreateClipper(0, clipper.Out(), nullptr));
    }
    void TearDown() override {
        // The fixture's members are destroyed only after TearDown, so the references are released
        // by hand before the base class cleans up. The DirectDraw object goes last, after what it
        // created.
        primary.Reset();
        z.Reset();
        palette.Reset();
        clipper.Reset();
        dd.reset();
        DDrawTest::TearDown();
    }
    HWND hwnd = nullptr;
    // Ref cannot be copied or assigned, so the object is held by pointer and made in SetUp.
    std::unique_ptr<Ref<IDirectDraw7>> dd;
    Ref<IDirectDrawSurface7> primary, z;
    Ref<IDirectDrawPalette> palette;
    Ref<IDirectDrawClipper> clipper;
};

struct Case {
    const char* op;
    std::function<HRESULT()> call;
    std::function<bool()> unchanged; // the call's effect did not happen
};

TEST_F(FailureTest, EachOperationFailsWithoutEffect) {
    IDirectDraw7* d = dd->Get();
    IDirectDrawSurface7* p = primary.Get();
    // Shared by several rows: dwWidth must still be 0 when the GetSurfaceDesc row runs, after
    // GetDisplayMode and Lock have failed with the same record.
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    DDCAPS caps{};
    caps.dwSize = sizeof caps;
    DDSCAPS2 zCaps{DDSCAPS_ZBUFFER, 0, 0, {0}};
    DDCOLORKEY key{1, 1};
    // Serves two rows in opposite ways. SetEntries must not store the 9 in the zeroed palette, and
    // GetEntries must not replace the 9 with the palette's 0.
    PALETTEENTRY entry{9, 9, 9, 0};
    HDC dc = nullptr;
    void* out = nullptr;
    Ref<IDirectDrawSurface7> found;
    Ref<IDirectDrawPalette> gotPalette;
    Ref<IDirectDrawClipper> gotClipper;
    HWND gotHwnd = nullptr;
    // Starts as a real handle because the clipper has no window: a GetHWnd that wrote its result
    // would turn this into null.
    HWND untouched = hwnd;
    // A surface that is still locked or has a DC out refuses another lock, so a successful one
    // proves it free. It uses its own record to leave desc alone, and unlocks again for the rows
    // that follow.
    auto primaryFree = [&] {
        DDSURFACEDESC2 probe{};
        probe.dwSize = sizeof probe;
        if (p->Lock(nullptr, &probe, 0, nullptr) != DD_OK)
            return false;
        return p->Unlock(nullptr) == DD_OK;
    };
    // The lambdas capture by reference and run only in the loop below, so each sees the variables
    // as the earlier rows left them.
    const Case cases[] = {
        {"IDirectDraw7::QueryInterface", [&] { return d->QueryInterface(IID_IDirectDraw7, &out); },
         [&] { return out == nullptr; }},
        {"IDirectDraw7::GetCaps", [&] { return d->GetCaps(&caps, nullptr); },
         [&] { return caps.dwCaps == 0; }},
        {"IDirectDraw7::GetDisplayMode", [&] { return d->GetDisplayMode(&desc); },
         [&] { return desc.dwWidth == 0; }},
        {"IDirectDraw7::SetCooperativeLevel",
         [&] { return d->SetCooperativeLevel(hwnd, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE); },
         [&] { return p->IsLost() == DD_OK; }},
        {"IDirectDraw7::CreatePalette",
         [&] { return d->CreatePalette(DDPCAPS_8BIT, &entry, gotPalette.Out(), nullptr); },
         [&] { return !gotPalette; }},
        {"IDirectDrawSurface7::AddAttachedSurface", [&] { return p->AddAttachedSurface(z.Get()); },
         [&] { return plat::ddraw::AttachedZBuffer(p) == nullptr; }},
        {"IDirectDrawSurface7::GetAttachedSurface",
         [&] { return p->GetAttachedSurface(&zCaps, found.Out()); }, [&] { return !found; }},
        {"IDirectDrawSurface7::Lock", [&] { return p->Lock(nullptr, &desc, 0, nullptr); },
         primaryFree},
        {"IDirectDrawSurface7::GetDC", [&] { return p->GetDC(&dc); },
         [&] { return dc == nullptr && primaryFree(); }},
        {"IDirectDrawSurface7::SetColorKey", [&] { return p->SetColorKey(DDCKEY_SRCBLT, &key); },
         [&] { return p->GetColorKey(DDCKEY_SRCBLT, &key) == DDERR_NOCOLORKEY; }},
        {"IDirectDrawSurface7::SetClipper", [&] { return p->SetClipper(clipper.Get()); },
         [&] { return p->GetClipper(gotClipper.Out()) == DDERR_NOCLIPPERATTACHED; }},
        {"IDirectDrawSurface7::SetPalette", [&] { return p->SetPalette(palette.Get()); },
         [&] { return p->GetPalette(gotPalette.Out()) == DDERR_NOPALETTEATTACHED; }},
        {"IDirectDrawSurface7::GetSurfaceDesc", [&] { return p->GetSurfaceDesc(&desc); },
         [&] { return desc.dwWidth == 0; }},
        {"IDirectDrawPalette::SetEntries", [&] { return palette->SetEntries(0, 0, 1, &entry); },
         [&] {
             PALETTEENTRY e{};
             return palette->GetEntries(0, 0, 1, &e) == DD_OK && e.peRed == 0;
         }},
        {"IDirectDrawPalette::GetEntries", [&] { return palette->GetEntries(0, 0, 1, &entry); },
         [&] { return entry.peRed == 9; }},
        {"IDirectDrawClipper::SetHWnd", [&] { return clipper->SetHWnd(0, hwnd); },
         [&] { return clipper->GetHWnd(&gotHwnd) == DD_OK && gotHwnd == nullptr; }},
        {"IDirectDrawClipper::GetHWnd", [&] { return clipper->GetHWnd(&untouched); },
         [&] { return untouched == hwnd; }},
    };
    for (const Case& c : cases) {
        // Set just before the call, which uses the failure up. The check may then use the same
        // operation normally, as the Lock row does when primaryFree locks the surface.
        plat::test::FailCall(c.op);
        EXPECT_TRUE(FAILED(c.call())) << c.op;
        EXPECT_TRUE(c.unchanged()) << c.op << " had an effect";
    }
    // Drops any failure left unused, so that it cannot hit a call made later.
    plat::test::ClearFailures();
}

TEST_F(FailureTest, ReleaseOperationsFailAndKeepTheirState) {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    ASSERT_HR(DD_OK, primary->Lock(nullptr, &desc, 0, nullptr));
    plat::test::FailCall("IDirectDrawSurface7::Unlock");
    EXPECT_TRUE(FAILED(primary->Unlock(nullptr)));
    // Unlocking a surface that is not locked is an error, so success here shows that the lock was
    // kept. It also frees the surface for GetDC below.
    EXPECT_HR(DD_OK, primary->Unlock(nullptr)) << "still locked after the failed unlock";

    HDC dc = nullptr;
    ASSERT_HR(DD_OK, primary->GetDC(&dc));
    plat::test::FailCall("IDirectDrawSurface7::ReleaseDC");
    EXPECT_TRUE(FAILED(primary->ReleaseDC(dc)));
    // The same DC is handed back again, so the failed call must not have invalidated it.
    EXPECT_HR(DD_OK, primary->ReleaseDC(dc)) << "the DC was still out";
}

} // namespace
