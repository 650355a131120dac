// Locks: the pixel pointer, pitch and format, and the busy and lost states.
#include "tests/platform/ddraw/ddraw_fixture.h"

#include "platform/core/pixels.h"

namespace {

// Locks a small patterned surface and checks what the filled-in record says, which calls are
// refused meanwhile, and when the result reaches the screen. The fixture creates a DirectDraw
// object and a 10 x 6 surface before each test and releases them in reverse order. Every
// successful Lock is paired with an Unlock, since the surface stays busy in between.
class LockTest : public DDrawTest {
protected:
    void SetUp() override {
        DDrawTest::SetUp();
        dd.reset(new Ref<IDirectDraw7>(NewDirectDraw()));
        surface.reset(new Ref<IDirectDrawSurface7>(NewSurface(dd->Get(), 10, 6)));
        Pattern(S());
    }
    // Both references must go before the base class tears down; left to the member destructors,
    // they would be released only after TearDown had finished.
    void TearDown() override {
        surface.reset();
        dd.reset();
        DDrawTest::TearDown();
    }
    IDirectDrawSurface7* S() { return surface->Get(); }
    // Lock refuses a record whose dwSize is wrong, so the size is set before each use.
    static DDSURFACEDESC2 Empty() {
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        return d;
    }
    std::unique_ptr<Ref<IDirectDraw7>> dd;
    std::unique_ptr<Ref<IDirectDrawSurface7>> surface;
};

TEST_F(LockTest, WholeSurfaceAndRectangle) {
    DDSURFACEDESC2 desc = Empty();
    ASSERT_HR(DD_OK, S()->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
    EXPECT_EQ(desc.dwWidth, 10u);
    EXPECT_EQ(desc.dwHeight, 6u);
    EXPECT_EQ(desc.lPitch, 20);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRBitMask, 0xF800u);
    ASSERT_NE(desc.lpSurface, nullptr);
    const uint8_t* base = static_cast<uint8_t*>(desc.lpSurface);
    EXPECT_EQ(base[0] | base[1] << 8, static_cast<int>(PixelAt(S(), 0, 0)));
    ASSERT_HR(DD_OK, S()->Unlock(nullptr));

    // The corner is column 3 of row 2, so the pointer moves 2 * 20 + 3 * 2 = 46 bytes from base.
    // This relies on the pixels staying at one address across the two locks.
    RECT area{3, 2, 7, 5};
    desc = Empty();
    ASSERT_HR(DD_OK, S()->Lock(&area, &desc, 0, nullptr));
    const uint8_t* at = static_cast<uint8_t*>(desc.lpSurface);
    EXPECT_EQ(at - base, 2 * 20 + 3 * 2) << "the pointer addresses the rectangle's corner";
    EXPECT_EQ(at[0] | at[1] << 8, static_cast<int>(PixelAt(S(), 3, 2)));
    ASSERT_HR(DD_OK, S()->Unlock(&area));
}

TEST_F(LockTest, LockedSurfaceIsBusyUntilUnlocked) {
    Ref<IDirectDrawSurface7> other(NewSurface(dd->Get(), 10, 6));
    DDSURFACEDESC2 desc = Empty();
    ASSERT_HR(DD_OK, S()->Lock(nullptr, &desc, 0, nullptr));
    DDSURFACEDESC2 again = Empty();
    // DDLOCK_WAIT does not wait here: a second lock of the same surface fails at once. Blits are
    // refused whether the locked surface is the destination or the source.
    EXPECT_HR(DDERR_SURFACEBUSY, S()->Lock(nullptr, &again, DDLOCK_WAIT, nullptr));
    EXPECT_HR(DDERR_SURFACEBUSY, S()->Blt(nullptr, other.Get(), nullptr, 0, nullptr));
    EXPECT_HR(DDERR_SURFACEBUSY, other->Blt(nullptr, S(), nullptr, 0, nullptr));
    EXPECT_HR(DDERR_SURFACEBUSY, S()->BltFast(0, 0, other.Get(), nullptr, 0));
    HDC dc = nullptr;
    EXPECT_HR(DDERR_SURFACEBUSY, S()->GetDC(&dc));
    ASSERT_HR(DD_OK, S()->Unlock(nullptr));
    EXPECT_HR(DDERR_NOTLOCKED, S()->Unlock(nullptr));
    EXPECT_HR(DD_OK, S()->Blt(nullptr, other.Get(), nullptr, 0, nullptr));
}

TEST_F(LockTest, RecordAndArgumentsAreChecked) {
    DDSURFACEDESC2 small{};
    small.dwSize = sizeof small - 4;
    EXPECT_HR(DDERR_INVALIDPARAMS, S()->Lock(nullptr, &small, 0, nullptr));
    EXPECT_HR(DDERR_INVALIDPARAMS, S()->Lock(nullptr, nullptr, 0, nullptr));
    DDSURFACEDESC2 desc = Empty();
    // The forced failure must not mark the surface as locked, which the Unlock below shows.
    plat::test::FailCall("IDirectDrawSurface7::Lock");
    EXPECT_TRUE(FAILED(S()->Lock(nullptr, &desc, 0, nullptr)));
    EXPECT_HR(DDERR_NOTLOCKED, S()->Unlock(nullptr)) << "the failed lock left it unlocked";
}

TEST_F(LockTest, UnlockOfThePrimaryShowsIt) {
    Ref<IDirectDrawSurface7> primary(NewPrimary(dd->Get()));
    const int before = plat::test::PresentCount();
    DDSURFACEDESC2 desc = Empty();
    ASSERT_HR(DD_OK, primary->Lock(nullptr, &desc, 0, nullptr));
    static_cast<uint8_t*>(desc.lpSurface)[0] = 0x7F;
    // Writing through the pointer presents nothing; the single present comes with Unlock.
    EXPECT_EQ(plat::test::PresentCount(), before);
    ASSERT_HR(DD_OK, primary->Unlock(nullptr));
    EXPECT_EQ(plat::test::PresentCount(), before + 1);
    EXPECT_EQ(plat::test::Screen()->bytes[0], 0x7F);
}

} // namespace
