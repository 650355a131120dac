// Device state: Direct3D 7's initial values, what Set stores and Get returns, and the
// arguments Set refuses.
#include "tests/platform/d3d/d3d_fixture.h"

#include "platform/testapi/platform_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Gives each test its own 64 x 48 target with a Z-buffer and a new device on it. Expected values
// below rest on this setup, such as the size of the first viewport, the enabled depth test and the
// default states.
class StateTest : public D3DTest {
protected:
    void SetUp() override {
        D3DTest::SetUp();
        m_target = NewTarget(64, 48);
        // The Z-buffer has to be there before the device is made, since the device chooses its
        // initial ZENABLE by it.
        AttachZBuffer(m_target.get());
        m_device = NewDevice(m_target.get());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use
        // a null device. TearDown still runs.
        ASSERT_TRUE(m_device);
    }
    void TearDown() override {
        // The device goes first, then its target, and both before the base class tears down. Left
        // to the destructor, they would outlive D3DTest::TearDown.
        m_device.reset();
        m_target.reset();
        D3DTest::TearDown();
    }
    // Reads one state and reports a failed call with its number. The odd start value makes a Get
    // that writes nothing show up as a wrong value too. EXPECT is used because the ASSERT macros
    // return without a value and so work only in void functions.
    DWORD RenderState(D3DRENDERSTATETYPE state) {
        DWORD value = 0xDEADBEEF;
        EXPECT_HR(D3D_OK, m_device->GetRenderState(state, &value)) << "state " << state;
        return value;
    }
    // The counterpart of RenderState for one texture stage, with the same start value that no test
    // expects to read.
    DWORD StageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state) {
        DWORD value = 0xDEADBEEF;
        EXPECT_HR(D3D_OK, m_device->GetTextureStageState(stage, state, &value))
            << "state " << state;
        return value;
    }

    Ref<IDirectDrawSurface7> m_target;
    Ref<IDirect3DDevice7> m_device;
};

// A render state and a value for it. One test reads the values as defaults, another sets them and
// reads them back.
struct Default {
    D3DRENDERSTATETYPE state;
    DWORD value;
};

TEST_F(StateTest, RenderStatesStartAtTheirDefaults) {
    const Default kDefaults[] = {
        {D3DRENDERSTATE_ANTIALIAS, 0},
        {D3DRENDERSTATE_TEXTUREPERSPECTIVE, TRUE},
        {D3DRENDERSTATE_ZENABLE, D3DZB_TRUE}, // a Z-buffer is attached
        {D3DRENDERSTATE_FILLMODE, D3DFILL_SOLID},
        {D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD},
        {D3DRENDERSTATE_ZWRITEENABLE, TRUE},
        {D3DRENDERSTATE_ALPHATESTENABLE, FALSE},
        {D3DRENDERSTATE_LASTPIXEL, TRUE},
        {D3DRENDERSTATE_SRCBLEND, 2},
        {D3DRENDERSTATE_DESTBLEND, 1},
        {D3DRENDERSTATE_CULLMODE, D3DCULL_CCW},
        {D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRENDERSTATE_ALPHAREF, 0},
        {D3DRENDERSTATE_ALPHAFUNC, D3DCMP_ALWAYS},
        {D3DRENDERSTATE_DITHERENABLE, FALSE},
        {D3DRENDERSTATE_ALPHABLENDENABLE, FALSE},
        {D3DRENDERSTATE_FOGENABLE, FALSE},
        {D3DRENDERSTATE_SPECULARENABLE, FALSE},
        {D3DRENDERSTATE_STIPPLEDALPHA, FALSE},
        {D3DRENDERSTATE_FOGCOLOR, 0},
        {D3DRENDERSTATE_COLORKEYENABLE, FALSE},
        {D3DRENDERSTATE_STENCILENABLE, FALSE},
        {D3DRENDERSTATE_TEXTUREFACTOR, 0xFFFFFFFF},
        {D3DRENDERSTATE_CLIPPING, TRUE},
        {D3DRENDERSTATE_LIGHTING, TRUE},
        {D3DRENDERSTATE_EXTENTS, FALSE},
        {D3DRENDERSTATE_AMBIENT, 0},
        {D3DRENDERSTATE_FOGVERTEXMODE, 0},
        {D3DRENDERSTATE_COLORVERTEX, TRUE},
        {D3DRENDERSTATE_LOCALVIEWER, TRUE},
        {D3DRENDERSTATE_NORMALIZENORMALS, FALSE},
        {D3DRENDERSTATE_COLORKEYBLENDENABLE, FALSE},
        {D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
        {D3DRENDERSTATE_SPECULARMATERIALSOURCE, D3DMCS_COLOR2},
        {D3DRENDERSTATE_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL},
        {D3DRENDERSTATE_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL},
        {D3DRENDERSTATE_VERTEXBLEND, 0},
        {D3DRENDERSTATE_CLIPPLANEENABLE, 0},
    };
    // EXPECT lets the loop run through the whole table, so one run reports every wrong default,
    // each with its state number.
    for (const Default& d : kDefaults)
        EXPECT_EQ(d.value, RenderState(d.state)) << "state " << d.state;
}

TEST_F(StateTest, DepthStartsDisabledWithoutAZBuffer) {
    // No AttachZBuffer here, unlike in SetUp. The second device exists beside the one of the
    // fixture, which plays no part in this test.
    Ref<IDirectDrawSurface7> bare = NewTarget(8, 8);
    Ref<IDirect3DDevice7> device = NewDevice(bare.get());
    DWORD value = 0xDEADBEEF;
    ASSERT_HR(D3D_OK, device->GetRenderState(D3DRENDERSTATE_ZENABLE, &value));
    EXPECT_EQ(static_cast<DWORD>(D3DZB_FALSE), value);
}

// Two columns because stage 0 starts switched on and stage 1 off. The rows differ only in the two
// operations and in the texture coordinate index.
struct StageDefault {
    D3DTEXTURESTAGESTATETYPE state;
    DWORD stage0, stage1;
};

TEST_F(StateTest, TextureStagesStartAtTheirDefaults) {
    const StageDefault kDefaults[] = {
        {D3DTSS_COLOROP, D3DTOP_MODULATE, D3DTOP_DISABLE},
        {D3DTSS_COLORARG1, D3DTA_TEXTURE, D3DTA_TEXTURE},
        {D3DTSS_COLORARG2, D3DTA_CURRENT, D3DTA_CURRENT},
        {D3DTSS_ALPHAOP, D3DTOP_SELECTARG1, D3DTOP_DISABLE},
        {D3DTSS_ALPHAARG1, D3DTA_TEXTURE, D3DTA_TEXTURE},
        {D3DTSS_ALPHAARG2, D3DTA_CURRENT, D3DTA_CURRENT},
        {D3DTSS_TEXCOORDINDEX, 0, 1},
        {D3DTSS_ADDRESS, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP},
        {D3DTSS_ADDRESSU, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP},
        {D3DTSS_ADDRESSV, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP},
        {D3DTSS_BORDERCOLOR, 0, 0},
        {D3DTSS_MAGFILTER, D3DTFG_POINT, D3DTFG_POINT},
        {D3DTSS_MINFILTER, D3DTFN_POINT, D3DTFN_POINT},
        {D3DTSS_MIPFILTER, D3DTFP_NONE, D3DTFP_NONE},
    };
    for (const StageDefault& d : kDefaults) {
        EXPECT_EQ(d.stage0, StageState(0, d.state)) << "stage 0 state " << d.state;
        EXPECT_EQ(d.stage1, StageState(1, d.state)) << "stage 1 state " << d.state;
    }
    // The index starts as the stage's own number. Stage 7 is the last one, as stage 8 is refused.
    EXPECT_EQ(7u, StageState(7, D3DTSS_TEXCOORDINDEX));
}

TEST_F(StateTest, TransformsViewportMaterialAndTextureStartEmpty) {
    const D3DMATRIX identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (D3DTRANSFORMSTATETYPE t :
         {D3DTRANSFORMSTATE_WORLD, D3DTRANSFORMSTATE_VIEW, D3DTRANSFORMSTATE_PROJECTION}) {
        // Starts as all zeros, so a Get that succeeds without writing anything fails the
        // comparison with the identity.
        D3DMATRIX m{};
        ASSERT_HR(D3D_OK, m_device->GetTransform(t, &m));
        // Compares bytes, not numbers: a -0.0 in place of 0 would fail here although the two are
        // equal as floats.
        EXPECT_EQ(0, std::memcmp(&identity, &m, sizeof m)) << "transform " << t;
    }
    D3DVIEWPORT7 vp{};
    ASSERT_HR(D3D_OK, m_device->GetViewport(&vp));
    EXPECT_EQ(0u, vp.dwX);
    EXPECT_EQ(0u, vp.dwY);
    // The first viewport covers the whole target made in SetUp, so these two numbers must change
    // along with its size.
    EXPECT_EQ(64u, vp.dwWidth);
    EXPECT_EQ(48u, vp.dwHeight);
    EXPECT_EQ(0.0f, vp.dvMinZ);
    EXPECT_EQ(1.0f, vp.dvMaxZ);
    D3DMATERIAL7 material, zero{};
    // Filled with a pattern other than zero, so the zeros compared below can only have been
    // written by GetMaterial.
    std::memset(&material, 0xAB, sizeof material);
    ASSERT_HR(D3D_OK, m_device->GetMaterial(&material));
    EXPECT_EQ(0, std::memcmp(&zero, &material, sizeof material));
    // Starts non-null so that the null must come from GetTexture. This is a borrowed pointer and
    // m_target keeps its reference, so overwriting it loses nothing.
    IDirectDrawSurface7* texture = m_target.get();
    ASSERT_HR(D3D_OK, m_device->GetTexture(0, &texture));
    EXPECT_EQ(nullptr, texture);
    D3DLIGHT7 light{};
    // A light that was neither set nor enabled does not exist yet, so even reading it is refused
    // rather than answered with a default.
    EXPECT_HR(DDERR_INVALIDPARAMS, m_device->GetLight(0, &light));
    BOOL enabled = TRUE;
    EXPECT_HR(DDERR_INVALIDPARAMS, m_device->GetLightEnable(0, &enabled));
}

// The initial state the device code gives every new device.
TEST_F(StateTest, WhatIsSetIsWhatIsRead) {
    const Default kStates[] = {
        {D3DRENDERSTATE_EXTENTS, TRUE},          {D3DRENDERSTATE_ZENABLE, D3DZB_TRUE},
        {D3DRENDERSTATE_DITHERENABLE, TRUE},     {D3DRENDERSTATE_SPECULARENABLE, FALSE},
        {D3DRENDERSTATE_NORMALIZENORMALS, TRUE}, {D3DRENDERSTATE_LIGHTING, TRUE},
        {D3DRENDERSTATE_AMBIENT, 0x00404040},    {D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD}};
    for (const Default& s : kStates) {
        // ASSERT stops the test at a refused call, as the read after it would only return the old
        // value.
        ASSERT_HR(D3D_OK, m_device->SetRenderState(s.state, s.value));
        EXPECT_EQ(s.value, RenderState(s.state));
    }
    ASSERT_HR(D3D_OK, m_device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR));
    ASSERT_HR(D3D_OK, m_device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR));
    EXPECT_EQ(static_cast<DWORD>(D3DTFN_LINEAR), StageState(0, D3DTSS_MINFILTER));
    EXPECT_EQ(static_cast<DWORD>(D3DTFG_LINEAR), StageState(0, D3DTSS_MAGFILTER));
    // The combined address mode sets both directions.
    ASSERT_HR(D3D_OK, m_device->SetTextureStageState(2, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP));
    EXPECT_EQ(static_cast<DWORD>(D3DTADDRESS_CLAMP), StageState(2, D3DTSS_ADDRESSU));
    EXPECT_EQ(static_cast<DWORD>(D3DTADDRESS_CLAMP), StageState(2, D3DTSS_ADDRESSV));

    // The elements not set below stay zero, _44 among them, which makes w equal to z as a
    // perspective projection needs.
    D3DMATRIX projection{};
    projection._11 = 2;
    projection._22 = 2;
    projection._33 = 1;
    projection._34 = 1;
    projection._43 = -1;
    ASSERT_HR(D3D_OK, m_device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection));
    D3DMATRIX read{};
    ASSERT_HR(D3D_OK, m_device->GetTransform(D3DTRANSFORMSTATE_PROJECTION, &read));
    EXPECT_EQ(0, std::memcmp(&projection, &read, sizeof read));

    // Touches the right edge exactly, 4 + 60 = 64, which is still allowed, and ends at 2 + 40 = 42
    // of 48 rows.
    D3DVIEWPORT7 vp{4, 2, 60, 40, 0.25f, 0.75f}, vpRead{};
    ASSERT_HR(D3D_OK, m_device->SetViewport(&vp));
    ASSERT_HR(D3D_OK, m_device->GetViewport(&vpRead));
    EXPECT_EQ(0, std::memcmp(&vp, &vpRead, sizeof vp));

    D3DMATERIAL7 material{};
    material.diffuse = material.ambient = {{1}, {1}, {1}, {0}};
    material.power = 3;
    D3DMATERIAL7 materialRead{};
    ASSERT_HR(D3D_OK, m_device->SetMaterial(&material));
    ASSERT_HR(D3D_OK, m_device->GetMaterial(&materialRead));
    // The structure is made of floats alone and has no padding, so a comparison of bytes covers
    // every field, including those left at zero.
    EXPECT_EQ(0, std::memcmp(&material, &materialRead, sizeof material));
}

// A light that SetLight accepts, used as the base for the refused ones. Its direction is not of
// unit length, and GetLight must return it unchanged. The attenuation of 1 has no effect on a
// directional light but matters once a case turns it into a point or spot light.
D3DLIGHT7 InitialLight() {
    D3DLIGHT7 l{};
    l.dltType = D3DLIGHT_DIRECTIONAL;
    l.dcvDiffuse = {{1}, {1}, {1}, {0}};
    l.dcvSpecular = {{1}, {1}, {1}, {0}};
    l.dvPosition = {{0}, {-4}, {-1}};
    l.dvDirection = {{0}, {-4}, {-1}};
    l.dvRange = D3DLIGHT_RANGE_MAX;
    l.dvAttenuation0 = 1;
    return l;
}

TEST_F(StateTest, LightsAreKeptAsSetAndEnabledByIndex) {
    D3DLIGHT7 light = InitialLight(), read{};
    ASSERT_HR(D3D_OK, m_device->SetLight(0, &light));
    ASSERT_HR(D3D_OK, m_device->GetLight(0, &read));
    EXPECT_EQ(0, std::memcmp(&light, &read, sizeof light));
    // Starts as TRUE so that the FALSE below must come from the call. It shows that setting a
    // light does not turn it on.
    BOOL enabled = TRUE;
    ASSERT_HR(D3D_OK, m_device->GetLightEnable(0, &enabled));
    EXPECT_FALSE(enabled);
    ASSERT_HR(D3D_OK, m_device->LightEnable(0, TRUE));
    ASSERT_HR(D3D_OK, m_device->GetLightEnable(0, &enabled));
    EXPECT_TRUE(enabled);
    // Enabling a light that was never set makes a white directional light along +z.
    ASSERT_HR(D3D_OK, m_device->LightEnable(1000, TRUE));
    ASSERT_HR(D3D_OK, m_device->GetLight(1000, &read));
    EXPECT_EQ(D3DLIGHT_DIRECTIONAL, read.dltType);
    EXPECT_EQ(1.0f, read.dcvDiffuse.r);
    EXPECT_EQ(1.0f, read.dvDirection.z);
}

TEST_F(StateTest, AtMostEightLightsAreOnAtOnce) {
    // None of these lights was set before; LightEnable creates each one as it turns it on.
    for (DWORD i = 0; i < 8; ++i)
        ASSERT_HR(D3D_OK, m_device->LightEnable(i, TRUE));
    // The ninth light is refused because eight are on, not because of its index: the same call
    // succeeds below once light 3 is off.
    EXPECT_HR(DDERR_INVALIDPARAMS, m_device->LightEnable(8, TRUE));
    EXPECT_HR(D3D_OK, m_device->LightEnable(3, TRUE)); // already on
    ASSERT_HR(D3D_OK, m_device->LightEnable(3, FALSE));
    EXPECT_HR(D3D_OK, m_device->LightEnable(8, TRUE));
}

// A plain function pointer is enough, as the lambdas in the table capture nothing.
struct RejectedLight {
    const char* name;
    void (*change)(D3DLIGHT7&);
};

TEST_F(StateTest, SetLightRefusesLightsThatCannotBe) {
    // Each case breaks one rule and leaves the rest of InitialLight valid, so a refusal can be
    // traced to that rule. The value 2e19 lies just above D3DLIGHT_RANGE_MAX, about 1.84e19. The
    // NaN needs its own case because it compares false with both limits, so a check for "below
    // zero or above the maximum" would let it through.
    const RejectedLight kCases[] = {
        {"unknown type", [](D3DLIGHT7& l) { l.dltType = D3DLIGHT_PARALLELPOINT; }},
        {"negative range", [](D3DLIGHT7& l) { l.dvRange = -1; }},
        {"range past the maximum", [](D3DLIGHT7& l) { l.dvRange = 2e19f; }},
        {"range not a number",
         [](D3DLIGHT7& l) { l.dvRange = std::numeric_limits<float>::quiet_NaN(); }},
        {"no direction",
         [](D3DLIGHT7& l) {
             l.dvDirection = {{0}, {0}, {0}};
         }},
        {"spot cone wider inside than outside",
         [](D3DLIGHT7& l) {
             // Direction and attenuation stay valid, so only the cones are at fault: the inner
             // angle of 1.0 exceeds the outer one of 0.5.
             l.dltType = D3DLIGHT_SPOT;
             l.dvTheta = 1.0f;
             l.dvPhi = 0.5f;
         }},
        {"point light without attenuation",
         [](D3DLIGHT7& l) {
             l.dltType = D3DLIGHT_POINT;
             // The other two attenuation factors are already zero in InitialLight, so the divisor
             // of the light's strength would be zero at any distance.
             l.dvAttenuation0 = 0;
         }},
    };
    for (const RejectedLight& c : kCases) {
        // A new copy for each case, so that one change does not carry over into the next.
        D3DLIGHT7 light = InitialLight();
        c.change(light);
        EXPECT_HR(DDERR_INVALIDPARAMS, m_device->SetLight(5, &light)) << c.name;
    }
    D3DLIGHT7 read{};
    // Index 5 is used nowhere else in this test, so it would exist now if any refused call had
    // stored its light.
    EXPECT_HR(DDERR_INVALIDPARAMS, m_device->GetLight(5, &read)) << "nothing was stored";
    EXPECT_HR(DDERR_INVALIDPARAMS, m_device->SetLight(5, nullptr));
}

TEST_F(StateTest, SetCallsRefuseWhatTheDeviceDoesNotKnow) {
    EXPECT_HR(DDERR_INVALIDPARAMS, m_device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(3), 0));
    EXPECT_HR(DDERR_INVALIDPARAMS,
              m_device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(1000), 0));
    // The values tried lie outside the enumerations: cull modes run from 1 to 3, comparison
    // functions from 1 to 8 and shade modes from 1 to 3.
    EXPECT_HR(DDERR_INVALIDPARAMS, m_device->SetRenderState(D3DRENDERSTATE_CULLMODE, 4));
    EXPECT_HR(DDERR_INVALIDPARAMS, m_device->SetRenderState(D3DRENDERSTATE_ZFUNC, 0));
    EXPECT_HR(DDERR_INVALIDPARAMS, m_device->SetRenderState(D3DRENDERSTATE_SHADEMODE, 9));
    // Still the default, so the refused value 4 was not stored on the way to the error.
    EXPECT_EQ(static_cast<DWORD>(D3DCULL_CCW), RenderState(D3DRENDERSTATE_CULLMODE));
    DWORD value = 0;
    EXPECT_HR(DDERR_INVALIDPARAMS,
              m_device->GetRenderState(static_cast<D3DRENDERSTATETYPE>(1000), &value));
    EXPECT_HR(DDERR_INVALIDPARAMS, m_device->GetRenderState(D3DRENDERSTATE_ZENABLE, nullptr));

    EXPECT_HR(DDERR_INVALIDPARAMS,
              m_device->SetTextureStageState(8, D3DTSS_COLOROP, D3DTOP_DISABLE));
    // D3DTOP_ADD is a genuine Direct3D operation, but this device refuses it when it is set, not
    // later at the draw.
    EXPECT_HR(DDERR_INVALIDPARAMS, m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD));
    EXPECT_HR(DDERR_INVALIDPARAMS, m_device->SetTextureStageState(0, D3DTSS_COLORARG1, 0x10));
    EXPECT_HR(DDERR_INVALIDPARAMS,
              m_device->SetTextureStageState(0, static_cast<D3DTEXTURESTAGESTATETYPE>(7), 0));
    EXPECT_EQ(static_cast<DWORD>(D3DTOP_MODULATE), StageState(0, D3DTSS_COLOROP));

    D3DMATRIX m{};
    EXPECT_HR(DDERR_INVALIDPARAMS,
              m_device->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(4), &m));
    EXPECT_HR(DDERR_INVALIDPARAMS, m_device->SetTransform(D3DTRANSFORMSTATE_WORLD, nullptr));
    EXPECT_HR(DDERR_INVALIDPARAMS, m_device->SetMaterial(nullptr));
    // A null texture is a valid argument that unbinds a stage, so the refusal here is about stage
    // 8.
    EXPECT_HR(DDERR_INVALIDPARAMS, m_device->SetTexture(8, nullptr));
}

struct ViewportCase {
    const char* name;
    D3DVIEWPORT7 viewport;
};

TEST_F(StateTest, ViewportsMustLieInsideTheTarget) {
    // Two cases overstep by a single pixel: 65 of 64 across, and 1 + 48 = 49 of 48 down. In the
    // wrapping case 0xFFFFFFF0 + 0x20 overflows 32 bits to 0x10, or 16, so a check of the plain
    // sum against 64 would pass it.
    const ViewportCase kCases[] = {
        {"wider than the target", {0, 0, 65, 48, 0, 1}},
        {"past the bottom", {0, 1, 64, 48, 0, 1}},
        {"empty", {0, 0, 0, 48, 0, 1}},
        {"wrapping around", {0xFFFFFFF0u, 0, 0x20, 48, 0, 1}},
        {"depth past one", {0, 0, 64, 48, 0, 1.5f}},
        {"negative depth", {0, 0, 64, 48, -0.5f, 1}},
    };
    for (const ViewportCase& c : kCases) {
        // SetViewport takes a pointer to non-const data, so the constant table entry is copied
        // first.
        D3DVIEWPORT7 vp = c.viewport;
        EXPECT_HR(DDERR_INVALIDPARAMS, m_device->SetViewport(&vp)) << c.name;
    }
    D3DVIEWPORT7 read{};
    ASSERT_HR(D3D_OK, m_device->GetViewport(&read));
    // After all the refusals the device still has its first viewport; the widths tried above would
    // read 65, 0, or 32.
    EXPECT_EQ(64u, read.dwWidth);
    EXPECT_HR(DDERR_INVALIDPARAMS, m_device->SetViewport(nullptr));
}

TEST_F(StateTest, InjectedFailuresLeaveTheStateAlone) {
    plat::test::FailCall("IDirect3DDevice7::SetRenderState");
    // D3DCULL_NONE is a valid value, so the error comes from the injected failure, as its
    // different code also shows.
    EXPECT_HR(DDERR_GENERIC, m_device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE));
    EXPECT_EQ(static_cast<DWORD>(D3DCULL_CCW), RenderState(D3DRENDERSTATE_CULLMODE));
    D3DMATRIX m{};
    // Differs from the identity's 1. As m is used again for the read, a final 1 shows both that
    // the state was kept and that GetTransform wrote to m.
    m._11 = 5;
    plat::test::FailCall("IDirect3DDevice7::SetTransform");
    EXPECT_HR(DDERR_GENERIC, m_device->SetTransform(D3DTRANSFORMSTATE_WORLD, &m));
    ASSERT_HR(D3D_OK, m_device->GetTransform(D3DTRANSFORMSTATE_WORLD, &m));
    EXPECT_EQ(1.0f, m._11);
}

TEST_F(StateTest, TheTraceShowsStatesAndMatrices) {
    // Started only now, so that the counts below concern just the two calls this test makes.
    plat::test::StartTrace();
    m_device->SetRenderState(D3DRENDERSTATE_AMBIENT, 0x00404040);
    D3DMATRIX view = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1};
    m_device->SetTransform(D3DTRANSFORMSTATE_VIEW, &view);
    auto states = plat::test::TraceOf("IDirect3DDevice7::SetRenderState");
    auto transforms = plat::test::TraceOf("IDirect3DDevice7::SetTransform");
    // Fatal, because the next line indexes the first entry and must not run on an empty list.
    ASSERT_EQ(1u, states.size());
    // The state appears as the number of its enumerator, 139 for D3DRENDERSTATE_AMBIENT, and the
    // value in hexadecimal without leading zeros, so 0x00404040 becomes 0x404040.
    EXPECT_EQ("state=139 value=0x404040", states[0].args);
    ASSERT_EQ(1u, transforms.size());
    // Rows are separated by semicolons and whole floats appear without a decimal point. The 10 in
    // the last row is the translation along z.
    EXPECT_EQ("state=2 matrix={1 0 0 0; 0 1 0 0; 0 0 1 0; 0 0 10 1}", transforms[0].args);
}

} // namespace
