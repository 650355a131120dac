// The Direct3D device: choice of driver, Z-buffer format, device type fallbacks, the initial
// device state and a new device after a mode switch.
#include "tests/framework/d3dapp/d3dapp_fixture.h"

#include "platform/core/pixels.h"

#include <cstring>

namespace {

using plat::DeviceType;
using plat::DriverConfig;

// Can blit but lacks DDCAPS_3D, which is enough for a driver to be passed over.
const DWORD kNoHardware3D = DDCAPS_BLT;

// Builds a secondary driver whose GUID, name and description all follow from id, so that several
// can stand in one list. With creatable false it is still listed, but creating its object fails.
DriverConfig Driver(int id, DWORD caps, DWORD surfaceCaps, bool creatable = true) {
    DriverConfig driver;
    driver.primary = false;
    driver.guid.Data1 = 0x5100 + id;
    driver.description = "driver " + std::to_string(id);
    driver.name = "display" + std::to_string(id);
    // The colour-fill bit marks which driver's object was kept.
    driver.caps = caps | (id == 2 ? DDCAPS_BLTCOLORFILL : 0);
    driver.surfaceCaps = surfaceCaps;
    driver.creatable = creatable;
    return driver;
}

const DWORD kAllSurfaceCaps = DriverConfig{}.surfaceCaps;
// Everything but textures: the second reason to pass over a driver, even one with DDCAPS_3D.
const DWORD kNoTextures = kAllSurfaceCaps & ~DDSCAPS_TEXTURE;

// Meets both conditions, 3D in hardware and texture surfaces. Qualifying(2) also reports the
// colour-fill bit, which tells it from Qualifying(1).
DriverConfig Qualifying(int id) {
    return Driver(id, DDCAPS_3D, kAllSurfaceCaps);
}

DWORD ChosenCaps(IDirectDraw7* directDraw) {
    DDCAPS caps;
    std::memset(&caps, 0, sizeof caps);
    // DirectDraw checks dwSize to know which version of the structure it was given, so it has to
    // be set before the call.
    caps.dwSize = sizeof caps;
    EXPECT_EQ(directDraw->GetCaps(&caps, nullptr), DD_OK);
    return caps.dwCaps;
}

struct DriverCase {
    const char* name;
    std::vector<DriverConfig> drivers;
    DWORD chosenCaps; // of the driver whose object is kept
    int createCalls;  // DirectDrawCreateEx calls, the fallback's included
};

class DriverChoiceTest : public D3DAppTest, public ::testing::WithParamInterface<DriverCase> {};

TEST_P(DriverChoiceTest, KeepsTheFirstQualifyingDriver) {
    const DriverCase& c = GetParam();
    // The drivers have to be in place before CreateApp, which enumerates them and keeps one.
    plat::test::Config().drivers = c.drivers;

    ASSERT_EQ(CreateApp(), 1);

    EXPECT_EQ(ChosenCaps(app->m_directDraw), c.chosenCaps);
    EXPECT_EQ(CallCount("DirectDrawCreateEx"), c.createCalls);
    EXPECT_NE(app->m_direct3D, nullptr);
}

// Leaves the primary flag and the GUID at their defaults, so this entry stands for the primary
// display driver.
DriverConfig Primary(DWORD caps, DWORD surfaceCaps) {
    DriverConfig driver;
    driver.caps = caps;
    driver.surfaceCaps = surfaceCaps;
    return driver;
}

// The call counts show where the search stops. In SecondQualifies both drivers are created, which
// makes 2; in FirstOfTwoQualifying the search ends after 1. A failed creation counts too, so
// UncreatableIsSkipped also has 2. NoneQualifies has two tries and then the fallback, 3 in all,
// and ends with the primary's caps although it has no textures.
INSTANTIATE_TEST_SUITE_P(
    Drivers, DriverChoiceTest,
    ::testing::Values(DriverCase{"SecondQualifies",
                                 {Driver(1, kNoHardware3D, kAllSurfaceCaps), Qualifying(2)},
                                 DDCAPS_3D | DDCAPS_BLTCOLORFILL,
                                 2},
                      DriverCase{
                          "FirstOfTwoQualifying", {Qualifying(1), Qualifying(2)}, DDCAPS_3D, 1},
                      DriverCase{"UncreatableIsSkipped",
                                 {Driver(1, DDCAPS_3D, kAllSurfaceCaps, false), Qualifying(2)},
                                 DDCAPS_3D | DDCAPS_BLTCOLORFILL,
                                 2},
                      // Nothing qualifies: the primary display driver is used whatever its caps.
                      DriverCase{"NoneQualifies",
                                 {Primary(DDCAPS_3D | DDCAPS_BLT, kNoTextures),
                                  Driver(2, kNoHardware3D, kAllSurfaceCaps)},
                                 DDCAPS_3D | DDCAPS_BLT,
                                 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The object count once the application is up with the given drivers.
int LiveObjectsWith(const std::vector<DriverConfig>& drivers) {
    // Starts from a fresh machine, so that objects of an earlier call do not enter the count.
    plat::test::Reset();
    plat::test::Config().drivers = drivers;
    CountingApp app;
    EXPECT_EQ(app.Create(TestInstance(), 101, SW_SHOWNORMAL, 640, 480, 640, 480, 16, 1), 1);
    // The count is taken while app is still alive, so it covers what the running application
    // holds. The application is destroyed only after that.
    return plat::test::LiveComObjects();
}

TEST_F(D3DAppTest, PassedOverDriverIsReleased) {
    const int alone = LiveObjectsWith({Qualifying(2)});
    // Driver 1 fails for want of 3D and driver 3 for want of textures. Driver 2 is kept in both
    // runs, so a higher count here could only come from a passed-over driver that was not
    // released.
    const int afterAnother = LiveObjectsWith({Driver(1, kNoHardware3D, kAllSurfaceCaps),
                                              Driver(3, DDCAPS_3D, kNoTextures), Qualifying(2)});
    EXPECT_EQ(afterAnother, alone);
}

TEST_F(D3DAppTest, FailedEnumerationFallsBackToThePrimaryDriver) {
    // Driver 2 qualifies as well, but without an enumeration it is never seen. The single creation
    // call is the fallback's, and the missing colour-fill bit confirms which driver it was.
    plat::test::Config().drivers = {Primary(DDCAPS_3D | DDCAPS_BLT, kAllSurfaceCaps),
                                    Qualifying(2)};
    plat::test::FailCall("DirectDrawEnumerateA");

    ASSERT_EQ(CreateApp(), 1);
    EXPECT_EQ(ChosenCaps(app->m_directDraw), DDCAPS_3D | DDCAPS_BLT);
    EXPECT_EQ(CallCount("DirectDrawCreateEx"), 1);
}

TEST_F(D3DAppTest, NoDirectDrawObjectFailsCreation) {
    plat::test::FailCall("DirectDrawCreateEx", 1, true);
    EXPECT_EQ(CreateApp(), 0);
    EXPECT_EQ(app->m_directDraw, nullptr);
}

TEST_F(D3DAppTest, MissingDirect3DFailsCreation) {
    plat::test::FailCall("IDirectDraw7::QueryInterface");
    EXPECT_EQ(CreateApp(), 0);
    EXPECT_EQ(app->m_direct3D, nullptr);
    // Creation stops at the missing interface and does not go on to ask for a device.
    EXPECT_EQ(CallCount("IDirect3D7::CreateDevice"), 0);
}

struct DeviceTypeCase {
    const char* name;
    bool hal, mmx, rgb;
    // Includes the types that failed; on success the last one is the type that was created.
    std::vector<std::string> tried; // device types in the order CreateDevice saw them
    int created;
};

// The device type of every traced call of op, in order.
std::vector<std::string> TracedTypes(const std::string& op) {
    std::vector<std::string> types;
    for (const plat::test::TraceEntry& entry : plat::test::TraceOf(op)) {
        // Cuts out the word after "type=", which is 5 characters long. In "type=HAL x=1" the next
        // space is at 8, so 8 - 0 - 5 = 3 characters remain: "HAL". With no space after it, substr
        // runs to the end, and arguments without "type=" are taken whole.
        const size_t at = entry.args.find("type=");
        types.push_back(at == std::string::npos
                            ? entry.args
                            : entry.args.substr(at + 5, entry.args.find(' ', at) - at - 5));
    }
    return types;
}

class DeviceTypeTest : public D3DAppTest, public ::testing::WithParamInterface<DeviceTypeCase> {};

TEST_P(DeviceTypeTest, TriesHardwareThenMmxThenRgb) {
    const DeviceTypeCase& c = GetParam();
    bool* creatable = plat::test::Config().deviceCreatable;
    creatable[static_cast<int>(DeviceType::Hal)] = c.hal;
    creatable[static_cast<int>(DeviceType::Mmx)] = c.mmx;
    creatable[static_cast<int>(DeviceType::Rgb)] = c.rgb;
    // Started before CreateApp, so that the trace holds the calls made during creation.
    plat::test::StartTrace();

    EXPECT_EQ(CreateApp(), c.created);

    EXPECT_EQ(TracedTypes("IDirect3D7::CreateDevice"), c.tried);
    // One enumeration in every case, even where the hardware device cannot be created and a
    // software device is used in the end.
    EXPECT_EQ(TracedTypes("IDirect3D7::EnumZBufferFormats"), std::vector<std::string>{"HAL"})
        << "the depth formats are always the hardware device's";
    EXPECT_EQ(app->m_device != nullptr, c.created == 1);
}

// Each row switches off the types that have to fail before the expected one. The list of tried
// types ends at the first success, and in the last row all three fail, so creation fails too.
INSTANTIATE_TEST_SUITE_P(
    Fallbacks, DeviceTypeTest,
    ::testing::Values(DeviceTypeCase{"Hardware", true, true, true, {"HAL"}, 1},
                      DeviceTypeCase{"Mmx", false, true, true, {"HAL", "MMX"}, 1},
                      DeviceTypeCase{"MmxBeforeRgb", false, true, false, {"HAL", "MMX"}, 1},
                      DeviceTypeCase{"Rgb", false, false, true, {"HAL", "MMX", "RGB"}, 1},
                      DeviceTypeCase{"None", false, false, false, {"HAL", "MMX", "RGB"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(D3DAppTest, FailedHardwareDeviceFallsBack) {
    // Here the device type is available and the call itself fails. Only the first call does: the
    // second, for the next type, succeeds, hence the count of 2.
    plat::test::FailCall("IDirect3D7::CreateDevice");
    ASSERT_EQ(CreateApp(), 1);
    EXPECT_EQ(CallCount("IDirect3D7::CreateDevice"), 2);
}

DDPIXELFORMAT DepthFormat(DWORD bits, DWORD stencilBits) {
    // The depth mask is the low 16 bits or the upper 24 of 32. The stencil mask follows from the
    // bit count: 8 gives (1 << 8) - 1 = 0xFF, and 0 gives an empty mask, a pure depth format.
    return plat::DepthFormat(bits, bits == 16 ? 0xFFFF : 0xFFFFFF00, (1u << stencilBits) - 1);
}

TEST_F(D3DAppTest, OnlyStencilDepthFormatsFailTheMode) {
    plat::test::Config().zFormats = {DepthFormat(32, 8)};
    // The software devices would have pure depth formats; they are not asked.
    plat::test::Config().deviceCreatable[static_cast<int>(DeviceType::Hal)] = false;
    EXPECT_EQ(CreateApp(), 0);
    EXPECT_EQ(app->m_zBuffer, nullptr);
    // The depth buffer comes before the device, so without a usable format no device type is tried
    // at all.
    EXPECT_EQ(CallCount("IDirect3D7::CreateDevice"), 0);
}

TEST_F(D3DAppTest, FirstPureDepthFormatIsAttached) {
    // The stencil format is skipped and the 16-bit one is taken although a 32-bit pure format
    // follows: the order of the list decides, not the depth.
    plat::test::Config().zFormats = {DepthFormat(32, 8), DepthFormat(16, 0), DepthFormat(32, 0)};
    ASSERT_EQ(CreateApp(), 1);
    ASSERT_NE(app->m_zBuffer, nullptr);
    DDPIXELFORMAT format;
    std::memset(&format, 0, sizeof format);
    format.dwSize = sizeof format;
    ASSERT_EQ(app->m_zBuffer->GetPixelFormat(&format), DD_OK);
    // Compared as a whole value, so an additional stencil flag would fail the test.
    EXPECT_EQ(format.dwFlags, static_cast<DWORD>(DDPF_ZBUFFER));
    EXPECT_EQ(format.dwZBufferBitDepth, 16u);
}

TEST_F(D3DAppTest, FailedZBufferSurfaceFailsTheMode) {
    plat::test::FailCall("IDirectDrawSurface7::AddAttachedSurface");
    EXPECT_EQ(CreateApp(), 0);
    // A Direct3D 7 device uses the depth buffer attached to its render target when it is created,
    // so the attachment has to come first and its failure ends the attempt before any device is
    // requested.
    EXPECT_EQ(CallCount("IDirect3D7::CreateDevice"), 0);
}

} // namespace
