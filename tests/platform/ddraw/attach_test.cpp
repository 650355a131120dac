// Z-buffers attached to 3D render targets.
#include "tests/platform/ddraw/ddraw_fixture.h"

#include "platform/core/pixels.h"

namespace {

// Attaches depth surfaces to 3D render targets and checks which pairs are accepted, what the
// target reports afterwards and how long the attached surface lives. Target and Depth return raw
// pointers that own a reference, and the tests hand them straight to Ref holders. An attachment is
// looked at from two sides, through GetAttachedSurface and through plat::ddraw::AttachedZBuffer,
// and both must name the same object.
class AttachTest : public DDrawTest {
protected:
    IDirectDrawSurface7* Target(IDirectDraw7* dd, int w, int h) {
        return NewSurface(dd, w, h, DDSCAPS_3DDEVICE | DDSCAPS_OFFSCREENPLAIN);
    }
    IDirectDrawSurface7* Depth(IDirectDraw7* dd, int w, int h) {
        DDSURFACEDESC2 desc = Desc(DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY, static_cast<DWORD>(w),
                                   static_cast<DWORD>(h), DepthFormat(16));
        IDirectDrawSurface7* z = nullptr;
        // A fatal assertion can only stand in a function that returns void, so a failed creation
        // is recorded here and z is still returned.
        EXPECT_HR(DD_OK, dd->CreateSurface(&desc, &z, nullptr));
        return z;
    }
};

TEST_F(AttachTest, ZBufferOnARenderTarget) {
    Ref<IDirectDraw7> dd(NewDirectDraw());
    Ref<IDirectDrawSurface7> target(Target(dd.Get(), 32, 16));
    Ref<IDirectDrawSurface7> z(Depth(dd.Get(), 32, 16));
    EXPECT_EQ(plat::ddraw::AttachedZBuffer(target.Get()), nullptr);
    ASSERT_HR(DD_OK, target->AddAttachedSurface(z.Get()));
    EXPECT_EQ(plat::ddraw::AttachedZBuffer(target.Get()), z.Get());
    EXPECT_HR(DDERR_SURFACEALREADYATTACHED, target->AddAttachedSurface(z.Get()));

    DDSCAPS2 caps{};
    caps.dwCaps = DDSCAPS_ZBUFFER;
    Ref<IDirectDrawSurface7> found;
    ASSERT_HR(DD_OK, target->GetAttachedSurface(&caps, found.Out()));
    EXPECT_EQ(found.Get(), z.Get());
    caps.dwCaps = DDSCAPS_TEXTURE;
    EXPECT_HR(DDERR_NOTFOUND, target->GetAttachedSurface(&caps, found.Out()));

    // The target holds a reference: the Z-buffer outlives the program's release of it.
    found.Reset();
    z.Reset();
    // The three are the DirectDraw object, the target and the Z-buffer, whose last reference is
    // now the target's. Had found not been reset too, its own reference would keep the Z-buffer
    // alive and the count would prove nothing.
    EXPECT_EQ(plat::test::LiveComObjects(), 3);
    EXPECT_NE(plat::ddraw::AttachedZBuffer(target.Get()), nullptr);
    target.Reset();
    // The Z-buffer goes with its target, which leaves the DirectDraw object.
    EXPECT_EQ(plat::test::LiveComObjects(), 1);
}

TEST_F(AttachTest, RefusedAttachments) {
    Ref<IDirectDraw7> dd(NewDirectDraw());
    Ref<IDirectDrawSurface7> target(Target(dd.Get(), 32, 16));
    Ref<IDirectDrawSurface7> plain(NewSurface(dd.Get(), 32, 16));
    // Same height and depth format as z below, but 16 wide against 32, so only the size can be the
    // reason for the refusal.
    Ref<IDirectDrawSurface7> small(Depth(dd.Get(), 16, 16));
    Ref<IDirectDrawSurface7> z(Depth(dd.Get(), 32, 16));
    EXPECT_HR(DDERR_CANNOTATTACHSURFACE, target->AddAttachedSurface(small.Get())) << "size";
    EXPECT_HR(DDERR_CANNOTATTACHSURFACE, target->AddAttachedSurface(plain.Get())) << "no depth";
    EXPECT_HR(DDERR_CANNOTATTACHSURFACE, plain->AddAttachedSurface(z.Get())) << "no 3D target";
    EXPECT_HR(DDERR_INVALIDPARAMS, target->AddAttachedSurface(nullptr));
    EXPECT_HR(DDERR_INVALIDPARAMS, target->AddAttachedSurface(target.Get()));
    Ref<IDirectDrawSurface7> other(Target(dd.Get(), 32, 16));
    // z fits target in size and format; it is this earlier attachment to other that makes the next
    // call fail.
    ASSERT_HR(DD_OK, other->AddAttachedSurface(z.Get()));
    EXPECT_HR(DDERR_SURFACEALREADYATTACHED, target->AddAttachedSurface(z.Get()))
        << "attached elsewhere";
    EXPECT_EQ(plat::ddraw::AttachedZBuffer(target.Get()), nullptr);
}

} // namespace
