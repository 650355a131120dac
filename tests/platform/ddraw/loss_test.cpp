// Surface loss on mode and cooperative-level changes, and Restore.
#include "tests/platform/ddraw/ddraw_fixture.h"

#include <functional>

namespace {

// Changes the cooperative level or display mode and checks which surfaces lose their memory and
// how Restore brings them back. The fixture starts each test at the normal level with a primary, a
// video-memory and a system-memory surface, the last two filled with a known pattern. Tests then
// trigger a loss through the shared DirectDraw object and look at the surfaces. Only the
// system-memory surface is expected to keep its pixels.
class LossTest : public DDrawTest {
protected:
    void SetUp() override {
        DDrawTest::SetUp();
        hwnd = NewWindow();
        dd.reset(new Ref<IDirectDraw7>(NewDirectDraw()));
        ASSERT_HR(DD_OK, (*dd)->SetCooperativeLevel(hwnd, DDSCL_NORMAL));
        DDSURFACEDESC2 desc = Desc(DDSCAPS_PRIMARYSURFACE);
        ASSERT_HR(DD_OK, (*dd)->CreateSurface(&desc, primary.Out(), nullptr));
        video.reset(NewSurface(dd->Get(), 16, 16, DDSCAPS_VIDEOMEMORY));
        system.reset(NewSurface(dd->Get(), 16, 16, DDSCAPS_SYSTEMMEMORY));
        Pattern(video.get(), 5);
        Pattern(system.get(), 5);
    }
    // The surfaces go before the DirectDraw object, and everything goes before the base class
    // tears down. A test may already have reset dd; a second reset does nothing.
    void TearDown() override {
        primary.Reset();
        video.reset();
        system.reset();
        dd.reset();
        DDrawTest::TearDown();
    }
    // Lets a unique_ptr own one COM reference: the deleter calls Release, as a COM object must not
    // be deleted directly.
    struct Releaser {
        void operator()(IDirectDrawSurface7* s) const {
            if (s)
                s->Release();
        }
    };
    HWND hwnd = nullptr;
    std::unique_ptr<Ref<IDirectDraw7>> dd;
    Ref<IDirectDrawSurface7> primary;
    std::unique_ptr<IDirectDrawSurface7, Releaser> video, system;
};

// One way to cause a loss. The name appears in failure messages, and apply returns the result of
// the step that failed or of the last one.
struct Change {
    const char* what;
    std::function<HRESULT(IDirectDraw7*, HWND)> apply;
};

TEST_F(LossTest, ModeAndCooperativeChangesLoseThePrimaryAndVideoMemory) {
    const Change changes[] = {
        {"to exclusive",
         [](IDirectDraw7* d, HWND h) {
             return d->SetCooperativeLevel(h, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
         }},
        {"mode set",
         [](IDirectDraw7* d, HWND h) {
             HRESULT hr = d->SetCooperativeLevel(h, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
             // The mode is set only when the level change worked; otherwise that error is
             // returned.
             return FAILED(hr) ? hr : d->SetDisplayMode(640, 480, 16, 0, 0);
         }},
    };
    for (const Change& c : changes) {
        ASSERT_HR(DD_OK, c.apply(dd->Get(), hwnd)) << c.what;
        EXPECT_HR(DDERR_SURFACELOST, primary->IsLost()) << c.what;
        EXPECT_HR(DDERR_SURFACELOST, video->IsLost()) << c.what;
        EXPECT_HR(DD_OK, system->IsLost()) << c.what << ": system memory survives";
        EXPECT_TRUE(plat::ddraw::SurfaceIsLost(video.get()));
        EXPECT_HR(DD_OK, video->Restore());
        // The back-to-normal step of the next case loses them again.
        ASSERT_HR(DD_OK, (*dd)->SetCooperativeLevel(hwnd, DDSCL_NORMAL));
        EXPECT_HR(DDERR_SURFACELOST, video->IsLost());
        // Restored again so that the next case starts with a usable video surface and its loss is
        // a new one.
        ASSERT_HR(DD_OK, video->Restore());
    }
}

// SetUp has already chosen this level for the same window, so the call changes nothing.
TEST_F(LossTest, SameLevelAgainLosesNothing) {
    ASSERT_HR(DD_OK, (*dd)->SetCooperativeLevel(hwnd, DDSCL_NORMAL));
    EXPECT_HR(DD_OK, video->IsLost());
    EXPECT_HR(DD_OK, primary->IsLost());
}

TEST_F(LossTest, LostSurfacesRefusePixelWork) {
    ASSERT_HR(DD_OK, (*dd)->SetCooperativeLevel(hwnd, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE));
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    EXPECT_HR(DDERR_SURFACELOST, video->Lock(nullptr, &desc, 0, nullptr));
    EXPECT_HR(DDERR_SURFACELOST, video->Blt(nullptr, system.get(), nullptr, 0, nullptr));
    // The system-memory destination is intact here; a lost source alone is enough to refuse the
    // blit.
    EXPECT_HR(DDERR_SURFACELOST, system->Blt(nullptr, video.get(), nullptr, 0, nullptr));
    EXPECT_HR(DDERR_SURFACELOST, system->BltFast(0, 0, video.get(), nullptr, 0));
    HDC dc = nullptr;
    EXPECT_HR(DDERR_SURFACELOST, video->GetDC(&dc));
    EXPECT_EQ(dc, nullptr);
}

TEST_F(LossTest, RestoreBringsZeroedMemoryBack) {
    ASSERT_HR(DD_OK, (*dd)->SetCooperativeLevel(hwnd, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE));
    // The failure applies to one call, so the second Restore below goes through.
    plat::test::FailCall("IDirectDrawSurface7::Restore");
    EXPECT_TRUE(FAILED(video->Restore()));
    EXPECT_HR(DDERR_SURFACELOST, video->IsLost()) << "a failed restore leaves it lost";
    ASSERT_HR(DD_OK, video->Restore());
    EXPECT_HR(DD_OK, video->IsLost());
    for (uint8_t b : Bytes(video.get()))
        ASSERT_EQ(b, 0);
    EXPECT_HR(DD_OK, system->Restore()) << "restoring a surface that is not lost does nothing";
    // Pattern stored seed + x + y * width, here 5 + 3 + 3 * 16 = 56. Finding it unchanged shows
    // that Restore did not clear this surface.
    EXPECT_EQ(PixelAt(system.get(), 3, 3), 5u + 3 + 3 * 16);
}

TEST_F(LossTest, PrimaryRestoresOnlyInItsMode) {
    ASSERT_HR(DD_OK, (*dd)->SetCooperativeLevel(hwnd, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE));
    ASSERT_HR(DD_OK, (*dd)->SetDisplayMode(640, 480, 16, 0, 0));
    // The primary was created in the desktop's mode, so it cannot come back while 640 x 480 is
    // set.
    EXPECT_HR(DDERR_WRONGMODE, primary->Restore());
    ASSERT_HR(DD_OK, (*dd)->RestoreDisplayMode());
    EXPECT_HR(DD_OK, primary->Restore());
}

TEST_F(LossTest, ReleasingTheObjectGivesTheDesktopBack) {
    ASSERT_HR(DD_OK, (*dd)->SetCooperativeLevel(hwnd, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE));
    ASSERT_HR(DD_OK, (*dd)->SetDisplayMode(640, 480, 16, 0, 0));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    // Destroys the last reference to the object while its surfaces live on. The desktop's width
    // returns from 640 to 1024, and a new object reports the same.
    dd.reset();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    Ref<IDirectDraw7> other(NewDirectDraw());
    DDSURFACEDESC2 mode{};
    mode.dwSize = sizeof mode;
    ASSERT_HR(DD_OK, other->GetDisplayMode(&mode));
    EXPECT_EQ(mode.dwWidth, 1024u);
    EXPECT_HR(DDERR_SURFACELOST, video->IsLost());
    EXPECT_HR(DD_OK, video->Restore()) << "surfaces outlive their object safely";
}

} // namespace
