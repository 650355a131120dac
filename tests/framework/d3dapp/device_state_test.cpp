// The initial device state: every value, the order of the calls, and a new device with that
// state after a switch between full screen and window.
#include "tests/framework/d3dapp/d3dapp_fixture.h"

#include "display/identity_matrix.h"

#include <cstring>

namespace {

// Checks the state a Direct3D device has after the application is created, by reading it back
// through the device's getters. The two tables and ExpectInitialState hold the expected values and
// serve both the creation test and the tests that switch between full screen and window. Other
// tests record the setter calls to compare their order, or make chosen calls fail to see which
// failures Create passes on. As the state is set during Create, traces, failures and the desktop
// depth have to be arranged before CreateApp.
struct StateValue {
    D3DRENDERSTATETYPE state;
    DWORD value;
};

// These eight entries match the eight SetRenderState calls expected in
// InitialStateIsSetInItsOrder, and the five stage entries its SetTextureStageState calls. A state
// added to the application belongs in both places. The order within the tables carries no meaning.
const StateValue kRenderStates[] = {
    {D3DRENDERSTATE_EXTENTS, TRUE},          {D3DRENDERSTATE_ZENABLE, D3DZB_TRUE},
    {D3DRENDERSTATE_DITHERENABLE, TRUE},     {D3DRENDERSTATE_SPECULARENABLE, FALSE},
    {D3DRENDERSTATE_NORMALIZENORMALS, TRUE}, {D3DRENDERSTATE_LIGHTING, TRUE},
    {D3DRENDERSTATE_AMBIENT, 0x00404040},    {D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD},
};

struct StageValue {
    D3DTEXTURESTAGESTATETYPE state;
    DWORD value;
};

// Stage 0 multiplies the texture's colour by the diffuse colour and filters linearly in both
// directions.
const StageValue kStageStates[] = {
    {D3DTSS_COLORARG1, D3DTA_TEXTURE}, {D3DTSS_COLORARG2, D3DTA_DIFFUSE},
    {D3DTSS_COLOROP, D3DTOP_MODULATE}, {D3DTSS_MINFILTER, D3DTFN_LINEAR},
    {D3DTSS_MAGFILTER, D3DTFG_LINEAR},
};

// Exact comparison is fine here because the expected components are 0 and 1, which a float holds
// exactly.
void ExpectColor(const D3DCOLORVALUE& actual, float r, float g, float b, float a,
                 const char* what) {
    EXPECT_EQ(actual.r, r) << what;
    EXPECT_EQ(actual.g, g) << what;
    EXPECT_EQ(actual.b, b) << what;
    EXPECT_EQ(actual.a, a) << what;
}

// Returns the matrix as the device reports it. The 0xFF fill makes each element a NaN, which
// equals nothing, so an element the getter leaves unwritten fails the comparison in ExpectMatrix.
D3DMATRIX Transform(IDirect3DDevice7* device, D3DTRANSFORMSTATETYPE state) {
    D3DMATRIX matrix;
    std::memset(&matrix, 0xFF, sizeof matrix);
    EXPECT_EQ(device->GetTransform(state, &matrix), D3D_OK);
    return matrix;
}

// Walks the sixteen floats in memory order from _11 and names the one that differs: index 14 is
// row 14 / 4 + 1 and column 14 % 4 + 1, so "_43".
void ExpectMatrix(const D3DMATRIX& actual, const D3DMATRIX& expected, const char* what) {
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ((&actual._11)[i], (&expected._11)[i])
            << what << " element _" << i / 4 + 1 << i % 4 + 1;
}

// An ASSERT in here returns from this helper only; the calling test goes on after it.
void ExpectInitialState(IDirect3DDevice7* device) {
    for (const StateValue& s : kRenderStates) {
        // The marker value is in neither table, so a getter that reports success without writing
        // is noticed.
        DWORD value = 0xDEADBEEF;
        EXPECT_EQ(device->GetRenderState(s.state, &value), D3D_OK);
        EXPECT_EQ(value, s.value) << "render state " << s.state;
    }
    for (const StageValue& s : kStageStates) {
        DWORD value = 0xDEADBEEF;
        EXPECT_EQ(device->GetTextureStageState(0, s.state, &value), D3D_OK);
        EXPECT_EQ(value, s.value) << "stage 0 state " << s.state;
    }

    D3DMATERIAL7 material;
    std::memset(&material, 0xFF, sizeof material);
    ASSERT_EQ(device->GetMaterial(&material), D3D_OK);
    ExpectColor(material.diffuse, 1, 1, 1, 0, "material diffuse");
    ExpectColor(material.ambient, 1, 1, 1, 0, "material ambient");
    ExpectColor(material.specular, 0, 0, 0, 0, "material specular");
    ExpectColor(material.emissive, 0, 0, 0, 0, "material emissive");
    EXPECT_EQ(material.power, 0.0f);

    D3DLIGHT7 light;
    std::memset(&light, 0xFF, sizeof light);
    ASSERT_EQ(device->GetLight(0, &light), D3D_OK);
    EXPECT_EQ(light.dltType, D3DLIGHT_DIRECTIONAL);
    ExpectColor(light.dcvDiffuse, 1, 1, 1, 0, "light diffuse");
    ExpectColor(light.dcvSpecular, 1, 1, 1, 0, "light specular");
    ExpectColor(light.dcvAmbient, 0, 0, 0, 0, "light ambient");
    EXPECT_EQ(light.dvPosition.x, 0.0f);
    EXPECT_EQ(light.dvPosition.y, -4.0f);
    EXPECT_EQ(light.dvPosition.z, -1.0f);
    // The direction reads back with the length it was set with, not scaled to a unit vector.
    EXPECT_EQ(light.dvDirection.x, 0.0f);
    EXPECT_EQ(light.dvDirection.y, -4.0f);
    EXPECT_EQ(light.dvDirection.z, -1.0f);
    // Comparing bits pins the range to one exact float: 0x5F7FFFFF is the last one below 2^64,
    // which is 0x5F800000.
    uint32_t rangeBits = 0;
    std::memcpy(&rangeBits, &light.dvRange, sizeof rangeBits);
    EXPECT_EQ(rangeBits, 0x5F7FFFFFu) << "the square root of FLT_MAX";
    EXPECT_EQ(light.dvFalloff, 0.0f);
    EXPECT_EQ(light.dvAttenuation0, 1.0f);
    EXPECT_EQ(light.dvAttenuation1, 0.0f);
    EXPECT_EQ(light.dvAttenuation2, 0.0f);
    EXPECT_EQ(light.dvTheta, 0.0f);
    EXPECT_EQ(light.dvPhi, 0.0f);
    // Starts as FALSE so that only a written result can pass.
    BOOL enabled = FALSE;
    EXPECT_EQ(device->GetLightEnable(0, &enabled), D3D_OK);
    EXPECT_TRUE(enabled);

    ExpectMatrix(Transform(device, D3DTRANSFORMSTATE_WORLD), IdentityMatrix(), "world");
    // With row vectors _43 is a shift along z, so the world's origin lies 10 units in front of the
    // eye.
    D3DMATRIX view = IdentityMatrix();
    view._43 = 10.0f;
    ExpectMatrix(Transform(device, D3DTRANSFORMSTATE_VIEW), view, "view");
    // A view-space point (x, y, z) becomes (2x, 2y, z - 1) with w = z. Depth is therefore 0 at z =
    // 1 and 0.9 at z = 10, and it approaches 1 with distance.
    D3DMATRIX projection = {};
    projection._11 = projection._22 = 2.0f;
    projection._33 = projection._34 = 1.0f;
    projection._43 = -1.0f;
    ExpectMatrix(Transform(device, D3DTRANSFORMSTATE_PROJECTION), projection, "projection");

    D3DVIEWPORT7 viewport;
    std::memset(&viewport, 0xFF, sizeof viewport);
    ASSERT_EQ(device->GetViewport(&viewport), D3D_OK);
    EXPECT_EQ(viewport.dwX, 0u);
    EXPECT_EQ(viewport.dwY, 0u);
    EXPECT_EQ(viewport.dwWidth, 640u);
    EXPECT_EQ(viewport.dwHeight, 480u);
    EXPECT_EQ(viewport.dvMinZ, 0.0f);
    EXPECT_EQ(viewport.dvMaxZ, 1.0f);
}

TEST_F(D3DAppTest, NewDeviceHasTheInitialState) {
    ASSERT_EQ(CreateApp(), 1);
    ExpectInitialState(app->m_device);
}

TEST_F(D3DAppTest, InitialStateIsSetInItsOrder) {
    plat::test::StartTrace();
    ASSERT_EQ(CreateApp(), 1);
    std::vector<std::string> calls;
    for (const plat::test::TraceEntry& entry : plat::test::TakeTrace()) {
        // LightEnable is named separately because it lacks the Set prefix. SetViewport is left
        // out, as it comes before the state; FailedViewportFailsTheMode relies on that too.
        const bool setter = entry.op.rfind("IDirect3DDevice7::Set", 0) == 0 ||
                            entry.op == "IDirect3DDevice7::LightEnable";
        // "IDirect3DDevice7::SetLight" is kept as "SetLight".
        if (setter && entry.op != "IDirect3DDevice7::SetViewport")
            calls.push_back(entry.op.substr(entry.op.find("::") + 2));
    }
    const std::vector<std::string> expected = {
        "SetMaterial",          "SetRenderState",       "SetRenderState",
        "SetTextureStageState", "SetTextureStageState", "SetTextureStageState",
        "SetTextureStageState", "SetTextureStageState", "SetRenderState",
        "SetRenderState",       "SetRenderState",       "SetLight",
        "LightEnable",          "SetRenderState",       "SetRenderState",
        "SetRenderState",       "SetTransform",         "SetTransform",
        "SetTransform"};
    EXPECT_EQ(calls, expected);
}

TEST_F(D3DAppTest, OnlyAFailedWorldTransformFailsTheState) {
    // Failures of render states and of the light are tolerated: Create still returns 1.
    plat::test::FailCall("IDirect3DDevice7::SetRenderState", 1, true);
    plat::test::FailCall("IDirect3DDevice7::SetLight", 1, true);
    EXPECT_EQ(CreateApp(), 1);

    plat::test::Reset();
    app = std::make_unique<CountingApp>();
    plat::test::FailCall("IDirect3DDevice7::SetTransform");
    EXPECT_EQ(CreateApp(), 0);
    // A count of 1 shows that the first failing transform, the world's, ends the sequence.
    EXPECT_EQ(CallCount("IDirect3DDevice7::SetTransform"), 1) << "view and projection are not set";
}

TEST_F(D3DAppTest, FailedViewportFailsTheMode) {
    plat::test::FailCall("IDirect3DDevice7::SetViewport");
    EXPECT_EQ(CreateApp(), 0);
    // No material call means that the viewport is set before the initial state is begun.
    EXPECT_EQ(CallCount("IDirect3DDevice7::SetMaterial"), 0);
}

// Alt+Enter on a 16-bit desktop, where the window may be used.
class ToggleTest : public D3DAppTest {
protected:
    void SetUp() override {
        D3DAppTest::SetUp();
        // The depth must be in place before Create. With the default 32 bits Alt+Enter would keep
        // the device, as WithoutWindowedModeAltEnterKeepsTheDevice shows.
        plat::test::Config().desktopBits = 16;
        ASSERT_EQ(CreateApp(), 1);
        ASSERT_EQ(app->m_coopFlags, static_cast<DWORD>(DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE));
    }

    // Bit 29 of the last argument says that Alt is held down. SendMessageA returns after the
    // window procedure has run, so the switch is over when this returns.
    void AltEnter() { SendMessageA(app->m_window, WM_SYSKEYUP, VK_RETURN, 0x20000000); }
};

TEST_F(ToggleTest, AltEnterMakesANewDeviceWithTheInitialState) {
    // State an application would set; the new device does not have it.
    app->m_device->SetRenderState(D3DRENDERSTATE_AMBIENT, 0x00123456);
    D3DMATERIAL7 red = {};
    // Green and blue of the diffuse colour and red of the emissive one now differ from the initial
    // material, so a device that kept its state would fail below.
    red.diffuse.r = red.emissive.r = 1.0f;
    app->m_device->SetMaterial(&red);

    AltEnter();

    EXPECT_EQ(app->m_coopFlags, static_cast<DWORD>(DDSCL_NORMAL));
    EXPECT_EQ(app->restores, 1);
    ASSERT_NE(app->m_device, nullptr);
    ExpectInitialState(app->m_device);

    // The way back must build a device with the initial state as well; restores counts on from the
    // first switch.
    AltEnter();
    EXPECT_EQ(app->m_coopFlags, static_cast<DWORD>(DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE));
    EXPECT_EQ(app->restores, 2);
    ASSERT_NE(app->m_device, nullptr);
    ExpectInitialState(app->m_device);
}

// The flags stay those of full screen when the switch fails, yet the application still gets its
// one RestoreObjects call.
TEST_F(ToggleTest, RestoreObjectsRunsWhenTheSwitchFails) {
    plat::test::FailCall("IDirectDraw7::RestoreDisplayMode");
    AltEnter();
    EXPECT_EQ(app->restores, 1);
    EXPECT_EQ(app->m_coopFlags, static_cast<DWORD>(DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE));
}

TEST_F(D3DAppTest, WithoutWindowedModeAltEnterKeepsTheDevice) {
    ASSERT_EQ(CreateApp(), 1); // the default desktop runs at 32 bits
    app->m_device->SetRenderState(D3DRENDERSTATE_AMBIENT, 0x00123456);

    SendMessageA(app->m_window, WM_SYSKEYUP, VK_RETURN, 0x20000000);

    // Objects are restored and a full redraw is requested even though the device, with its changed
    // ambient colour, stays.
    EXPECT_EQ(app->restores, 1);
    EXPECT_EQ(app->m_redrawAll, 1);
    DWORD ambient = 0;
    app->m_device->GetRenderState(D3DRENDERSTATE_AMBIENT, &ambient);
    EXPECT_EQ(ambient, 0x00123456u);
}

} // namespace
