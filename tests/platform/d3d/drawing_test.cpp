// Scenes, Clear and the draw calls on real DirectDraw surfaces: what they write, what they
// refuse, lost surfaces, textures and the screen.
#include "tests/platform/d3d/d3d_fixture.h"

#include "app/particle.h"
#include "platform/testapi/platform_test.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The screen saver's particle is drawn; its vertex format, short for the tables below.
constexpr DWORD kMeshFormat = kMeshVertexFormat;

// Holds the target and device that most of the drawing tests work on. SetUp makes a 64 x 48 pair
// through UseTarget, and a test that needs another size, another format or a fresh device calls
// UseTarget again. A typical test clears, places the particle, opens a scene, draws, and then
// reads pixels back from m_target or ZBuffer(). The device refers to the target, so it is dropped
// first wherever both are replaced or torn down.
class DrawingTest : public D3DTest {
protected:
    // A 5-6-5 target with a 16-bit Z-buffer and a device in the state the device code sets:
    // a camera 10 units back, the projection with its near plane at 1, white material.
    void SetUp() override {
        // Comes first, because UseTarget creates its objects through the base's DirectDraw and
        // Direct3D pointers.
        D3DTest::SetUp();
        UseTarget(64, 48, plat::Format565());
    }
    void UseTarget(int width, int height, const DDPIXELFORMAT& format) {
        // The old device goes before its target is replaced; it would otherwise hold the old
        // surface until the new device is assigned.
        m_device.reset();
        m_target = NewTarget(width, height, format);
        AttachZBuffer(m_target.get());
        m_device = NewDevice(m_target.get());
        ASSERT_TRUE(m_device);
        // Row vectors, with the translation in the last row: view z is world z plus 10.
        D3DMATRIX view = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1};
        // Gives w = z and a depth of (z - 1) / z: 0 at the near plane z = 1, 0.5 at z = 2, and
        // towards 1 far away. x and y are doubled before the division by w.
        D3DMATRIX projection = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0};
        m_device->SetTransform(D3DTRANSFORMSTATE_VIEW, &view);
        m_device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection);
        D3DMATERIAL7 material{};
        // The other material colours stay zero, so the lit colour is plain white without any light
        // being set.
        material.emissive = {{1}, {1}, {1}, {1}};
        m_device->SetMaterial(&material);
    }
    void TearDown() override {
        // Both go before the base releases the Direct3D and DirectDraw objects they were made
        // from.
        m_device.reset();
        m_target.reset();
        D3DTest::TearDown();
    }
    // Moves the particle to (x, y, z) in the world, 10 units in front of the camera at z 0.
    void Place(float x, float y, float z) {
        // Only the last row differs from the identity. Place(0, 0, -8) puts the particle's origin
        // at view z = -8 + 10 = 2.
        D3DMATRIX world = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
        ASSERT_HR(D3D_OK, m_device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world));
    }
    HRESULT DrawParticle() {
        // One triangle, from three vertices and three indices. The casts are there because the
        // interface takes non-const pointers. The result is returned unchecked, so that tests can
        // also expect a refusal, such as a draw outside a scene.
        return m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, kMeshFormat,
                                              const_cast<MeshVertex*>(kParticleVertices), 3,
                                              const_cast<WORD*>(kParticleIndices), 3, 0);
    }
    // Writes one 16-bit pixel through a lock of the surface.
    static void WriteLocked(IDirectDrawSurface7* surface, int x, int y, uint16_t pixel) {
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        ASSERT_HR(DD_OK, surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
        // lPitch counts bytes and may exceed the width of a row, so the row is found on a byte
        // pointer and x is applied afterwards in 16-bit steps: (7, 5) lies 5 * lPitch + 14 bytes
        // in.
        auto* row = static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch;
        reinterpret_cast<uint16_t*>(row)[x] = pixel;
        ASSERT_HR(DD_OK, surface->Unlock(nullptr));
    }
    // The primary surface at the normal cooperative level; desc gets its description.
    Ref<IDirectDrawSurface7> NewPrimary(DDSURFACEDESC2& desc) {
        // DirectDraw wants a cooperative level before it creates surfaces. The call also loses
        // video memory surfaces, as other tests here rely on, so the primary is made before the
        // target.
        EXPECT_HR(DD_OK, m_directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL));
        desc = {};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        IDirectDrawSurface7* made = nullptr;
        EXPECT_HR(DD_OK, m_directDraw->CreateSurface(&desc, &made, nullptr));
        Ref<IDirectDrawSurface7> primary(made);
        if (primary) {
            // Replaces the creation request in desc with the real size and format, which callers
            // use to build a matching target.
            EXPECT_HR(DD_OK, primary->GetSurfaceDesc(&desc));
        }
        return primary;
    }
    IDirectDrawSurface7* ZBuffer() {
        DDSCAPS2 caps{DDSCAPS_ZBUFFER, 0, 0, {0}};
        IDirectDrawSurface7* z = nullptr;
        m_target->GetAttachedSurface(&caps, &z);
        // GetAttachedSurface added a reference. Giving it back here makes the returned pointer a
        // borrowed one: good while m_target keeps its Z-buffer, and not to be released by the
        // caller. The target must have a Z-buffer attached, as UseTarget sees to.
        z->Release(); // the target keeps it
        return z;
    }

    Ref<IDirectDrawSurface7> m_target;
    Ref<IDirect3DDevice7> m_device;
};

TEST_F(DrawingTest, ScenesDoNotNest) {
    EXPECT_HR(D3DERR_SCENE_NOT_IN_SCENE, m_device->EndScene());
    ASSERT_HR(D3D_OK, m_device->BeginScene());
    // The refused call leaves the open scene as it was, so the single EndScene below still
    // succeeds.
    EXPECT_HR(D3DERR_SCENE_IN_SCENE, m_device->BeginScene());
    ASSERT_HR(D3D_OK, m_device->EndScene());
    EXPECT_HR(D3DERR_SCENE_NOT_IN_SCENE, m_device->EndScene());
}

TEST_F(DrawingTest, InjectedSceneFailuresChangeNothing) {
    plat::test::FailCall("IDirect3DDevice7::BeginScene");
    EXPECT_HR(D3DERR_SCENE_BEGIN_FAILED, m_device->BeginScene());
    // The draw is refused because the failed BeginScene opened nothing.
    EXPECT_HR(D3DERR_SCENE_NOT_IN_SCENE, DrawParticle());
    ASSERT_HR(D3D_OK, m_device->BeginScene());
    plat::test::FailCall("IDirect3DDevice7::EndScene");
    EXPECT_HR(D3DERR_SCENE_END_FAILED, m_device->EndScene());
    // The failed EndScene left the scene open; if it had closed it, this call would report no
    // scene.
    EXPECT_HR(D3D_OK, m_device->EndScene());
}

TEST_F(DrawingTest, ClearFillsTargetAndDepthOverTheViewport) {
    Fill(m_target.get(), 0xFFFF);
    // Covers x 8 to 39 and y 4 to 23, so the checks below take the first and last pixel inside and
    // their neighbours outside.
    D3DVIEWPORT7 vp{8, 4, 32, 20, 0, 1};
    ASSERT_HR(D3D_OK, m_device->SetViewport(&vp));
    ASSERT_HR(D3D_OK,
              m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000022, 0.5f, 0));
    EXPECT_EQ(0x0004u, PixelAt(m_target.get(), 8, 4)); // blue 34 in five bits
    EXPECT_EQ(0x0004u, PixelAt(m_target.get(), 39, 23));
    EXPECT_EQ(0xFFFFu, PixelAt(m_target.get(), 7, 4));
    EXPECT_EQ(0xFFFFu, PixelAt(m_target.get(), 40, 23));
    // 3072 pixels less the 640 of the viewport: 2432 keep the white fill.
    EXPECT_EQ(64 * 48 - 32 * 20, CountNot(m_target.get(), 0x0004));
    // Depth 0.5 of 65535 is 32767.5, which is stored rounded up.
    EXPECT_EQ(32768u, PixelAt(ZBuffer(), 20, 10));
    // Outside the viewport the Z-buffer still holds the zero it was created with.
    EXPECT_EQ(0u, PixelAt(ZBuffer(), 0, 0));

    // x2 and y2 are exclusive, so columns 10 and 11 are filled. The bottom of 100 is cut to the
    // viewport's end, which makes row 23 the last one.
    D3DRECT rect;
    rect.x1 = 10;
    rect.y1 = 5;
    rect.x2 = 12;
    rect.y2 = 100;
    ASSERT_HR(D3D_OK, m_device->Clear(1, &rect, D3DCLEAR_TARGET, 0x00FFFFFF, 0, 0));
    EXPECT_EQ(0xFFFFu, PixelAt(m_target.get(), 11, 23));
    EXPECT_EQ(0x0004u, PixelAt(m_target.get(), 12, 23));
    EXPECT_EQ(0x0004u, PixelAt(m_target.get(), 11, 4));
}

TEST_F(DrawingTest, ClearRefusesWhatItCannotDo) {
    // One rectangle is announced but none is given.
    EXPECT_HR(DDERR_INVALIDPARAMS, m_device->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1, 0));
    // No buffer chosen at all, then a flag bit that Clear does not know.
    EXPECT_HR(DDERR_INVALIDPARAMS, m_device->Clear(0, nullptr, 0, 0, 1, 0));
    EXPECT_HR(DDERR_INVALIDPARAMS, m_device->Clear(0, nullptr, 0x10, 0, 1, 0));
    // The 16-bit Z-buffer has no stencil bits.
    EXPECT_HR(DDERR_INVALIDPARAMS, m_device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1, 0));
    // A target without a Z-buffer: asking for depth fails, while clearing the colour alone works.
    Ref<IDirectDrawSurface7> bare = NewTarget(8, 8);
    Ref<IDirect3DDevice7> device = NewDevice(bare.get());
    EXPECT_HR(D3DERR_ZBUFFER_NOTPRESENT, device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1, 0));
    EXPECT_HR(D3D_OK, device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0));
    plat::test::FailCall("IDirect3DDevice7::Clear");
    EXPECT_HR(DDERR_GENERIC, device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00FFFFFF, 1, 0));
    // Still black from the clear before: the failed white clear wrote nothing.
    EXPECT_EQ(0, CountNot(bare.get(), 0));
}

TEST_F(DrawingTest, AZBufferIsUsedOnceAttachedAndAnUnusableOneRefusedEveryTime) {
    Ref<IDirectDrawSurface7> late = NewTarget(8, 8);
    Ref<IDirect3DDevice7> device = NewDevice(late.get());
    EXPECT_HR(D3DERR_ZBUFFER_NOTPRESENT, device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1, 0));
    // Attached after the device was made and after a clear had already failed for want of it; the
    // next clear has to notice it.
    AttachZBuffer(late.get());
    EXPECT_HR(D3D_OK, device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1, 0));
    DDSCAPS2 caps{DDSCAPS_ZBUFFER, 0, 0, {0}};
    IDirectDrawSurface7* z = nullptr;
    ASSERT_HR(DD_OK, late->GetAttachedSurface(&caps, &z));
    // Takes over the reference that GetAttachedSurface added.
    Ref<IDirectDrawSurface7> zRef(z);
    // Depth 1 is stored as 0xFFFF in 16 bits.
    EXPECT_EQ(0, CountNot(z, 0xFFFF));

    Ref<IDirectDrawSurface7> odd = NewTarget(8, 8);
    Ref<IDirect3DDevice7> oddDevice = NewDevice(odd.get());
    AttachZBuffer(odd.get(), DepthFormat(16, 0xF0F0)); // a depth mask the rasterizer cannot use
    // Only the colour is asked for, yet the attached Z-buffer makes the call fail. The second pass
    // checks that the refusal is repeated and not forgotten after the first.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_HR(DDERR_INVALIDPIXELFORMAT,
                  oddDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00FFFFFF, 1, 0));
    EXPECT_EQ(0, CountNot(odd.get(), 0));
}

TEST_F(DrawingTest, AParticleDrawsIntoTargetAndDepth) {
    ASSERT_HR(D3D_OK, m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1, 0));
    Place(0, 0, -8); // 2 units in front of the camera: about 3 x 2 pixels
    ASSERT_HR(D3D_OK, m_device->BeginScene());
    ASSERT_HR(D3D_OK, DrawParticle());
    ASSERT_HR(D3D_OK, m_device->EndScene());
    int drawn = CountNot(m_target.get(), 0);
    // Loose bounds, so the test does not hang on the exact rasterization of the edges.
    EXPECT_GT(drawn, 2);
    EXPECT_LT(drawn, 20);
    EXPECT_EQ(0xFFFFu, PixelAt(m_target.get(), 32, 23)); // emissive white, lighting on
    // Each pixel drawn writes colour and depth together, so the pixels that left the cleared depth
    // are as many as those that left black.
    EXPECT_EQ(drawn, CountNot(ZBuffer(), 0xFFFF));
}

TEST_F(DrawingTest, ZeroVerticesDrawNothingAndSucceed) {
    ASSERT_HR(D3D_OK, m_device->BeginScene());
    // With a count of zero the null pointers are accepted; the same null with three vertices is
    // refused in the bad-draw test.
    EXPECT_HR(D3D_OK, m_device->DrawPrimitive(D3DPT_TRIANGLELIST, kMeshFormat, nullptr, 0, 0));
    EXPECT_HR(D3D_OK, m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, kMeshFormat, nullptr, 0,
                                                     nullptr, 0, 0));
    EXPECT_EQ(0, CountNot(m_target.get(), 0));
}

// One refused draw. The indices and their count matter only when indexed is set; vertexCount goes
// to both kinds of call.
struct BadDraw {
    const char* name;
    D3DPRIMITIVETYPE type;
    DWORD format;
    DWORD vertexCount;
    bool indexed;
    WORD indices[4];
    DWORD indexCount;
    HRESULT expected;
};

TEST_F(DrawingTest, DrawsRefuseBadPrimitivesWithoutTouchingAnything) {
    // Each row breaks one rule. Two vertices and four indices are no multiple of three, and index
    // 3 would need a fourth vertex. 0x10002 is 65538, or 3 * 21846, so it passes the
    // multiple-of-three rule and fails on size alone; it has to be refused before the vertices are
    // read, since the array passed is far shorter.
    const BadDraw kCases[] = {
        {"points", D3DPT_POINTLIST, kMeshFormat, 3, false, {}, 0, D3DERR_INVALIDPRIMITIVETYPE},
        {"strip", D3DPT_TRIANGLESTRIP, kMeshFormat, 3, false, {}, 0, D3DERR_INVALIDPRIMITIVETYPE},
        {"transformed vertices",
         D3DPT_TRIANGLELIST,
         D3DFVF_XYZRHW,
         3,
         false,
         {},
         0,
         D3DERR_INVALIDVERTEXTYPE},
        {"unknown format bits",
         D3DPT_TRIANGLELIST,
         kMeshFormat | 0x1000,
         3,
         false,
         {},
         0,
         D3DERR_INVALIDVERTEXTYPE},
        {"no position",
         D3DPT_TRIANGLELIST,
         D3DFVF_NORMAL,
         3,
         false,
         {},
         0,
         D3DERR_INVALIDVERTEXTYPE},
        {"two vertices", D3DPT_TRIANGLELIST, kMeshFormat, 2, false, {}, 0, DDERR_INVALIDPARAMS},
        {"four indices",
         D3DPT_TRIANGLELIST,
         kMeshFormat,
         3,
         true,
         {0, 1, 2, 0},
         4,
         DDERR_INVALIDPARAMS},
        {"index past the vertices",
         D3DPT_TRIANGLELIST,
         kMeshFormat,
         3,
         true,
         {0, 1, 3},
         3,
         DDERR_INVALIDPARAMS},
        {"too many vertices",
         D3DPT_TRIANGLELIST,
         kMeshFormat,
         0x10002,
         false,
         {},
         0,
         DDERR_INVALIDPARAMS},
    };
    Place(0, 0, -8);
    ASSERT_HR(D3D_OK, m_device->BeginScene());
    for (const BadDraw& c : kCases) {
        WORD indices[4];
        // The call takes a non-const WORD pointer and the table is const, so it gets a copy.
        std::copy(c.indices, c.indices + 4, indices);
        HRESULT hr = c.indexed ? m_device->DrawIndexedPrimitive(
                                     c.type, c.format, const_cast<MeshVertex*>(kParticleVertices),
                                     c.vertexCount, indices, c.indexCount, 0)
                               : m_device->DrawPrimitive(c.type, c.format,
                                                         const_cast<MeshVertex*>(kParticleVertices),
                                                         c.vertexCount, 0);
        EXPECT_HR(c.expected, hr) << c.name;
    }
    // Null data with a count of three is an error, first for the vertices and then for the
    // indices.
    EXPECT_HR(DDERR_INVALIDPARAMS,
              m_device->DrawPrimitive(D3DPT_TRIANGLELIST, kMeshFormat, nullptr, 3, 0));
    EXPECT_HR(DDERR_INVALIDPARAMS,
              m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, kMeshFormat,
                                             const_cast<MeshVertex*>(kParticleVertices), 3, nullptr,
                                             3, 0));
    EXPECT_EQ(0, CountNot(m_target.get(), 0));
}

TEST_F(DrawingTest, DrawingOutsideASceneIsRefused) {
    Place(0, 0, -8);
    EXPECT_HR(D3DERR_SCENE_NOT_IN_SCENE, DrawParticle());
    EXPECT_HR(D3DERR_SCENE_NOT_IN_SCENE,
              m_device->DrawPrimitive(D3DPT_TRIANGLELIST, kMeshFormat,
                                      const_cast<MeshVertex*>(kParticleVertices), 3, 0));
    EXPECT_EQ(0, CountNot(m_target.get(), 0));
}

TEST_F(DrawingTest, ALostTargetRefusesDrawsAndClears) {
    // Video memory again, so that setting the cooperative level loses the surface under a device
    // that already exists.
    Ref<IDirectDrawSurface7> target = NewTarget(
        16, 16, plat::Format565(), DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY);
    Ref<IDirect3DDevice7> device = NewDevice(target.get(), IID_IDirect3DHALDevice);
    ASSERT_HR(DD_OK, m_directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL));
    ASSERT_HR(DDERR_SURFACELOST, target->IsLost());
    EXPECT_HR(DDERR_SURFACELOST, device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0));
    // A scene may open on a lost target; it is the draw inside it that reports the loss.
    ASSERT_HR(D3D_OK, device->BeginScene());
    EXPECT_HR(DDERR_SURFACELOST,
              device->DrawPrimitive(D3DPT_TRIANGLELIST, kMeshFormat,
                                    const_cast<MeshVertex*>(kParticleVertices), 3, 0));
    // Restore gives the surface memory again but not its old content, so only the result of the
    // next draw is checked. The same device and the same open scene carry on.
    ASSERT_HR(DD_OK, target->Restore());
    EXPECT_HR(D3D_OK, device->DrawPrimitive(D3DPT_TRIANGLELIST, kMeshFormat,
                                            const_cast<MeshVertex*>(kParticleVertices), 3, 0));
}

TEST_F(DrawingTest, DrawingOnThePrimarySurfaceShowsIt) {
    ASSERT_HR(DD_OK, m_directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL));
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_3DDEVICE;
    IDirectDrawSurface7* primary = nullptr;
    ASSERT_HR(DD_OK, m_directDraw->CreateSurface(&desc, &primary, nullptr));
    Ref<IDirectDrawSurface7> owned(primary);
    Ref<IDirect3DDevice7> device = NewDevice(primary);
    ASSERT_TRUE(device);
    // A baseline, since creating the surface and the device may already have presented.
    int presents = plat::test::PresentCount();
    ASSERT_HR(D3D_OK, device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00FF0000, 1, 0));
    EXPECT_EQ(presents + 1, plat::test::PresentCount());
    ASSERT_HR(D3D_OK, device->BeginScene());
    ASSERT_HR(D3D_OK, device->DrawPrimitive(D3DPT_TRIANGLELIST, kMeshFormat,
                                            const_cast<MeshVertex*>(kParticleVertices), 3, 0));
    // One present for the clear and one for the draw; BeginScene adds none.
    EXPECT_EQ(presents + 2, plat::test::PresentCount());
}

TEST_F(DrawingTest, TexturesMustBeTextureSurfacesTheRasterizerReads) {
    Ref<IDirectDrawSurface7> plain =
        NewTarget(4, 4, plat::Format565(), DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY);
    // A good format but no DDSCAPS_TEXTURE; the next surface has the caps and fails on its
    // palettized format.
    EXPECT_HR(DDERR_INVALIDPARAMS, m_device->SetTexture(0, plain.get()));
    Ref<IDirectDrawSurface7> eightBit = NewTexture(4, 4, plat::Format8Palettized());
    EXPECT_HR(DDERR_INVALIDPIXELFORMAT, m_device->SetTexture(0, eightBit.get()));
    // Non-null to begin with, so the null afterwards shows both that GetTexture wrote it and that
    // neither refused surface was bound.
    IDirectDrawSurface7* none = plain.get();
    ASSERT_HR(D3D_OK, m_device->GetTexture(0, &none));
    EXPECT_EQ(nullptr, none);
}

TEST_F(DrawingTest, ATextureModulatesTheParticle) {
    Ref<IDirectDrawSurface7> texture = NewTexture(2, 2);
    Fill(texture.get(), 0x07E0); // green
    ASSERT_HR(D3D_OK, m_device->SetTexture(0, texture.get()));
    ASSERT_HR(D3D_OK, m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1, 0));
    Place(0, 0, -8);
    ASSERT_HR(D3D_OK, m_device->BeginScene());
    ASSERT_HR(D3D_OK, DrawParticle());
    EXPECT_EQ(0x07E0u, PixelAt(m_target.get(), 32, 23)); // white times green
    // Without a texture the particle is plain white again, so the second draw is told from the
    // first by its colour.
    ASSERT_HR(D3D_OK, m_device->SetTexture(0, nullptr));
    ASSERT_HR(D3D_OK, DrawParticle()); // same depth: passes LESSEQUAL
    EXPECT_EQ(0xFFFFu, PixelAt(m_target.get(), 32, 23));
}

// A draw that repeats the one before it is left out while nothing else wrote the buffers; any
// write in between, through any of DirectDraw's ways or a clear, has it drawn again.
TEST_F(DrawingTest, ARepeatedDrawIsDrawnAgainAfterAnyWriteOfItsBuffers) {
    // The ways the buffers are changed between two otherwise equal draws.
    enum class Write { Blt, Lock, ClearDepth, Texture };
    // Equal depth passes, so that a draw made again shows in the colour; after a clear of the
    // Z-buffer alone only the depth it writes can show it, and any depth passes.
    const struct {
        const char* name;
        Write write;
        DWORD func;
    } cases[] = {{"a fill of the target", Write::Blt, D3DCMP_LESSEQUAL},
                 {"a lock of the target", Write::Lock, D3DCMP_LESSEQUAL},
                 {"a clear of the Z-buffer", Write::ClearDepth, D3DCMP_LESS},
                 {"a fill of the texture", Write::Texture, D3DCMP_LESSEQUAL}};
    for (const auto& c : cases) {
        Ref<IDirectDrawSurface7> texture = NewTexture(2, 2);
        Fill(texture.get(), 0x07E0); // green, before the device sees it
        ASSERT_HR(D3D_OK, m_device->SetTexture(0, texture.get()));
        // With LESSEQUAL the second draw passes at its own old depth. LESS would refuse that, but
        // it serves the case where the depth is cleared to 1 in between.
        ASSERT_HR(D3D_OK, m_device->SetRenderState(D3DRENDERSTATE_ZFUNC, c.func));
        ASSERT_HR(D3D_OK, m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1, 0));
        Place(0, 0, -8);
        ASSERT_HR(D3D_OK, m_device->BeginScene());
        ASSERT_HR(D3D_OK, DrawParticle());
        ASSERT_EQ(0x07E0u, PixelAt(m_target.get(), 32, 23)) << c.name;
        // Green unless the case changes the texture itself.
        uint32_t expected = 0x07E0;
        // Zeroed, so a colour fill paints black unless dwFillColor is set.
        DDBLTFX fx{};
        fx.dwSize = sizeof fx;
        switch (c.write) {
        case Write::Blt:
            // Blackens the whole target but not the Z-buffer; a second draw wrongly left out would
            // leave 0 at the pixel checked.
            ASSERT_HR(DD_OK, m_target->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));
            break;
        case Write::Lock:
            // Blackens only the pixel that is checked below.
            WriteLocked(m_target.get(), 32, 23, 0);
            break;
        case Write::ClearDepth:
            // The green stays on the target, so the colour check would pass even without a new
            // draw; the depth check at the end decides this case.
            ASSERT_HR(D3D_OK, m_device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1, 0));
            break;
        case Write::Texture:
            fx.dwFillColor = 0xF800; // red
            // Changes the texture behind the device while it stays bound. The second draw has to
            // read the new red; a skipped draw or an old copy of the texture would leave green.
            ASSERT_HR(DD_OK, texture->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));
            expected = 0xF800;
            break;
        }
        ASSERT_HR(D3D_OK, DrawParticle());
        ASSERT_HR(D3D_OK, m_device->EndScene());
        EXPECT_EQ(expected, PixelAt(m_target.get(), 32, 23)) << c.name;
        if (c.write == Write::ClearDepth) {
            // The clear put 0xFFFF here, so any other value was written by the second draw.
            EXPECT_NE(0xFFFFu, PixelAt(ZBuffer(), 32, 23)) << c.name;
        }
    }
}

// The same particle drawn twice with nothing but a matrix set between the draws: the second
// draw is no repeat of the first, and shows where the new matrix puts the particle.
TEST_F(DrawingTest, AParticleDrawnAgainFollowsTheMatrixSetBetweenTheDraws) {
    // Both matrices aim at column 48. The projection adds 0.5 * z to x and divides by w = z, a
    // shift of 0.5 at any depth: 0.5 * 32 = 16 pixels from the centre at 32. The world shift does
    // depend on depth: 0.375 * 2 / w * 32 = 24 / w pixels, or 16 at w = 1.5.
    const struct {
        const char* name;
        D3DTRANSFORMSTATETYPE state;
        D3DMATRIX matrix;
    } cases[] = {
        {"the world moved right",
         D3DTRANSFORMSTATE_WORLD,
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.375f, 0, -8, 1}},
        {"the projection shifted right",
         D3DTRANSFORMSTATE_PROJECTION,
         {2, 0, 0, 0, 0, 2, 0, 0, 0.5f, 0, 1, 1, 0, 0, -1, 0}},
    };
    for (const auto& c : cases) {
        // A fresh device, so the projection or world matrix of one case does not carry over into
        // the next.
        UseTarget(64, 48, plat::Format565());
        ASSERT_HR(D3D_OK, m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1, 0));
        Place(0, 0, -8);
        ASSERT_HR(D3D_OK, m_device->BeginScene());
        ASSERT_HR(D3D_OK, DrawParticle());
        // Black after the first draw, so the white found later can come only from the second.
        ASSERT_EQ(0u, PixelAt(m_target.get(), 48, 23)) << c.name;
        // SetTransform takes a non-const pointer, and the table is const.
        D3DMATRIX matrix = c.matrix;
        ASSERT_HR(D3D_OK, m_device->SetTransform(c.state, &matrix));
        ASSERT_HR(D3D_OK, DrawParticle());
        ASSERT_HR(D3D_OK, m_device->EndScene());
        EXPECT_EQ(0xFFFFu, PixelAt(m_target.get(), 48, 23)) << c.name;
    }
}

// The target's copy onto the primary hands its memory over; the target must still hold the
// frame for the draws and partial clears that follow, and the screen must not see them.
TEST_F(DrawingTest, AfterAWholeCopyToThePrimaryTheTargetStillHoldsTheFrame) {
    DDSURFACEDESC2 desc{};
    Ref<IDirectDrawSurface7> primary = NewPrimary(desc);
    ASSERT_TRUE(primary);
    // The primary's own size and format, so that the Blt without rectangles copies the whole
    // target onto the whole screen.
    UseTarget(static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight),
              desc.ddpfPixelFormat);
    // A reference to the live screen: its bytes change with each copy, which is why the frame is
    // saved separately below.
    const plat::PixelBuffer& screen = *plat::test::Screen();
    // No rectangles on either side, which makes this the whole copy the test is about.
    const auto present = [&] {
        ASSERT_HR(DD_OK, primary->Blt(nullptr, m_target.get(), nullptr, DDBLT_WAIT, nullptr));
    };
    // Every pixel lit on the screen is lit alike on the target, which has more.
    const auto screenWithin = [&](IDirectDrawSurface7* target) {
        // The result is -1 as soon as a lit screen pixel differs on the target, and otherwise the
        // number of pixels lit on the target alone. With 3 pixels lit alike on both and 2 more on
        // the target it is 2.
        int more = 0;
        for (int y = 0; y < screen.height; ++y)
            for (int x = 0; x < screen.width; ++x) {
                const uint32_t shown = screen.Get(x, y), held = PixelAt(target, x, y);
                if (shown != 0 && shown != held)
                    return -1;
                more += shown == 0 && held != 0;
            }
        return more;
    };

    ASSERT_HR(D3D_OK, m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1, 0));
    ASSERT_HR(D3D_OK, m_device->BeginScene());
    Place(-0.3f, 0, -8);
    ASSERT_HR(D3D_OK, DrawParticle());
    ASSERT_HR(D3D_OK, m_device->EndScene());
    present();
    // A copy of the bytes, not a reference, to compare with the screen after the next draw.
    const std::vector<uint8_t> shown = screen.bytes;
    // On an all-black screen the comparisons below would hold without proving anything.
    ASSERT_TRUE(std::any_of(shown.begin(), shown.end(), [](uint8_t b) { return b != 0; }));

    ASSERT_HR(D3D_OK, m_device->BeginScene());
    // On the other side of the centre and with no clear before it, so the first particle has to be
    // there still.
    Place(0.3f, 0, -8);
    ASSERT_HR(D3D_OK, DrawParticle());
    ASSERT_HR(D3D_OK, m_device->EndScene());
    EXPECT_EQ(screen.bytes, shown) << "a draw after the copy stays off the screen";
    // Zero would mean that the draw is missing, and -1 that the copied frame was lost from the
    // target.
    EXPECT_GT(screenWithin(m_target.get()), 0) << "the draw adds to the copied frame";

    // A clear of part of the target keeps the rest of the frame.
    present();
    const D3DRECT corner{0, 0, 8, 8};
    ASSERT_HR(D3D_OK,
              m_device->Clear(1, const_cast<D3DRECT*>(&corner), D3DCLEAR_TARGET, 0x00FFFFFF, 1, 0));
    // 8 * 8 = 64 white pixels that are black on the screen. Had the clear lost the rest of the
    // frame, the result would be -1.
    EXPECT_EQ(screenWithin(m_target.get()), 64) << "only the corner is new";
}

// A clear of the whole target fills only what was drawn since the one before, on each of the
// two memories that a whole copy to the primary swaps. It must still set every pixel, however
// the buffers were written in between.
TEST_F(DrawingTest, AWholeClearSetsEveryPixelWhateverWroteTheBuffersBefore) {
    // The kinds of writing tried between two whole clears, each meant to leave something that the
    // last clear has to remove.
    enum class Write {
        Draws,
        Frames,
        DrawAfterCopy,
        LockTarget,
        LockZBuffer,
        Fill,
        Copy,
        DC,
        ClearPart,
        Colour
    };
    const struct {
        const char* name;
        Write write;
    } cases[] = {{"draws elsewhere", Write::Draws},
                 {"frames copied to the primary", Write::Frames},
                 {"a draw after a copy to the primary", Write::DrawAfterCopy},
                 {"a lock of the target", Write::LockTarget},
                 {"a lock of the Z-buffer", Write::LockZBuffer},
                 {"a fill of part of the target", Write::Fill},
                 {"a copy onto the target", Write::Copy},
                 {"a device context", Write::DC},
                 {"a clear of part in another colour", Write::ClearPart},
                 {"a clear in another colour", Write::Colour}};
    DDSURFACEDESC2 desc{};
    Ref<IDirectDrawSurface7> primary = NewPrimary(desc);
    ASSERT_TRUE(primary);
    const int width = static_cast<int>(desc.dwWidth), height = static_cast<int>(desc.dwHeight);
    // D3DCOLOR keeps blue in its low byte while RGB takes red first, so both this and the next
    // line mean a blue of 0x22.
    constexpr D3DCOLOR kClear = 0x00000022;
    const uint32_t clearPixel = plat::ColorToPixel(RGB(0, 0, 0x22), desc.ddpfPixelFormat);
    Ref<IDirectDrawSurface7> other = NewTarget(16, 16, desc.ddpfPixelFormat);
    // The source for the copy case; its pixels differ from the clear colour.
    Fill(other.get(), 0x1234);

    for (const auto& c : cases) {
        // A new target and device for each case, so that nothing is remembered from the case
        // before.
        UseTarget(width, height, desc.ddpfPixelFormat);
        // Depth 1 goes with every whole clear, hence the 0xFFFF expected of the Z-buffer at the
        // end.
        const auto clear = [&](D3DCOLOR colour) {
            ASSERT_HR(D3D_OK, m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER,
                                              colour, 1, 0));
        };
        // One scene with three particles in a column at x, so that a frame touches rows well apart
        // from each other.
        const auto frame = [&](float x) {
            ASSERT_HR(D3D_OK, m_device->BeginScene());
            for (float y : {-0.5f, 0.0f, 0.5f}) {
                Place(x, y, -8);
                ASSERT_HR(D3D_OK, DrawParticle());
            }
            ASSERT_HR(D3D_OK, m_device->EndScene());
        };
        const auto present = [&] {
            ASSERT_HR(DD_OK, primary->Blt(nullptr, m_target.get(), nullptr, DDBLT_WAIT, nullptr));
        };
        // Two frames, so that both memories know what they hold.
        for (float x : {-0.6f, -0.3f}) {
            clear(kClear);
            frame(x);
            present();
        }
        // Starts the case from a cleared target, so the switch below is the only writing between
        // this clear and the last.
        clear(kClear);
        RECT part{100, 50, 140, 90};
        DDBLTFX fx{};
        fx.dwSize = sizeof fx;
        fx.dwFillColor = 0x1234;
        const D3DRECT corner{0, 0, 40, 20};
        HDC dc = nullptr;
        switch (c.write) {
        case Write::Draws:
            frame(0.3f);
            break;
        case Write::Frames:
            // Two more rounds of draw, copy and clear, so each memory has been cleared after older
            // drawing. The frame that follows is left uncopied for the last clear to remove.
            for (float x : {0.3f, 0.6f}) {
                frame(x);
                present();
                clear(kClear);
            }
            frame(0.0f);
            break;
        case Write::DrawAfterCopy:
            frame(0.3f);
            // No clear follows this copy: the target keeps the copied frame at 0.3 and gains the
            // one at 0. Both have to go in the last clear, not just what was drawn since the copy.
            present();
            frame(0.0f);
            break;
        case Write::LockTarget:
            // One stray pixel written through a pointer, with no draw call to announce it.
            WriteLocked(m_target.get(), 7, 5, 0x1234);
            break;
        case Write::LockZBuffer:
            // The same for depth: the colour stays untouched, and only the Z-buffer check at the
            // end can catch a value left behind.
            WriteLocked(ZBuffer(), 7, 5, 0x1234);
            break;
        case Write::Fill:
            // Fills x 100 to 139 and y 50 to 89, a block that no draw call covers as such.
            ASSERT_HR(DD_OK, m_target->Blt(&part, nullptr, nullptr, DDBLT_COLORFILL, &fx));
            break;
        case Write::Copy:
            // Puts the 16 x 16 surface at (200, 100); like the fill, it goes through DirectDraw
            // and not through the device.
            ASSERT_HR(DD_OK, m_target->BltFast(200, 100, other.get(), nullptr, 0));
            break;
        case Write::DC:
            ASSERT_HR(DD_OK, m_target->GetDC(&dc));
            SetPixel(dc, 300, 200, RGB(0xFF, 0xFF, 0xFF));
            // The surface stays locked while its device context is out, so it has to be given back
            // before the clear.
            ASSERT_HR(DD_OK, m_target->ReleaseDC(dc));
            break;
        case Write::ClearPart:
            // Writes both buffers through the device's own Clear, but in another colour and at
            // depth 0.5, so the corner does not count as cleared already.
            ASSERT_HR(D3D_OK,
                      m_device->Clear(1, const_cast<D3DRECT*>(&corner),
                                      D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00FFFFFF, 0.5f, 0));
            break;
        case Write::Colour:
            // Leaves the whole target freshly cleared but white. Nothing was drawn since, yet the
            // last clear has to change every pixel because the colour differs.
            clear(0x00FFFFFF);
            break;
        }
        // The clear under test: a single pixel left in either buffer fails the case, which its
        // name identifies.
        clear(kClear);
        EXPECT_EQ(CountNot(m_target.get(), clearPixel), 0) << c.name;
        EXPECT_EQ(CountNot(ZBuffer(), 0xFFFF), 0) << c.name;
    }
}

} // namespace
