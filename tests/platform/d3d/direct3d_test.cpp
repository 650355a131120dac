// The IDirect3D7 interface: how DirectDraw hands it out, the depth formats of each device
// type, device creation with its checks and failures, and object lifetimes.
#include "tests/platform/d3d/d3d_fixture.h"

#include "platform/testapi/platform_test.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Exercises IDirect3D7 through the fixture's object: queries it for interfaces, enumerates depth
// formats, creates devices and counts the COM objects left. The enumeration tests go through
// Formats, which passes a vector as the context that the callbacks append to. Several tests first
// change the machine's configuration or arm a failure, then check both the result code and the
// output pointer. Pointers taken raw from a call are released by hand, as a leftover reference
// would keep objects alive.
HRESULT CALLBACK Collect(LPDDPIXELFORMAT format, LPVOID context) {
    static_cast<std::vector<DDPIXELFORMAT>*>(context)->push_back(*format);
    return D3DENUMRET_OK;
}

// Cancels after one format, so the vector's size tells whether the enumeration heeded the return
// value.
HRESULT CALLBACK TakeFirst(LPDDPIXELFORMAT format, LPVOID context) {
    static_cast<std::vector<DDPIXELFORMAT>*>(context)->push_back(*format);
    return D3DENUMRET_CANCEL;
}

// The context must be a std::vector<DDPIXELFORMAT>, as both callbacks cast it back to that without
// a check.
std::vector<DDPIXELFORMAT> Formats(IDirect3D7* d3d, REFCLSID type,
                                   LPD3DENUMPIXELFORMATSCALLBACK callback = Collect) {
    std::vector<DDPIXELFORMAT> formats;
    EXPECT_HR(D3D_OK, d3d->EnumZBufferFormats(type, callback, &formats));
    return formats;
}

// Compares the fields that describe depth and stencil one by one; dwFourCC and the alpha mask play
// no part.
bool SameFormat(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b) {
    return a.dwSize == b.dwSize && a.dwFlags == b.dwFlags &&
           a.dwZBufferBitDepth == b.dwZBufferBitDepth && a.dwZBitMask == b.dwZBitMask &&
           a.dwStencilBitDepth == b.dwStencilBitDepth && a.dwStencilBitMask == b.dwStencilBitMask;
}

using Direct3DTest = D3DTest;

TEST_F(Direct3DTest, QueryInterfaceReachesBothInterfaces) {
    IDirect3D7* again = nullptr;
    ASSERT_HR(S_OK, m_direct3D->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&again)));
    EXPECT_EQ(m_direct3D.get(), again);
    // QueryInterface adds a reference even when it returns the same pointer, so each success needs
    // its own Release.
    again->Release();
    IDirectDraw7* dd = nullptr;
    ASSERT_HR(S_OK, m_direct3D->QueryInterface(IID_IDirectDraw7, reinterpret_cast<void**>(&dd)));
    EXPECT_EQ(m_directDraw.get(), dd);
    dd->Release();
    // Starts out non-null, so that the null check below proves that a failed query clears the
    // pointer.
    void* other = &dd;
    EXPECT_HR(E_NOINTERFACE, m_direct3D->QueryInterface(IID_IDirect3DHALDevice, &other));
    EXPECT_EQ(nullptr, other);
}

TEST_F(Direct3DTest, HardwareFormatsAreTheMachinesInOrder) {
    std::vector<DDPIXELFORMAT> machine = plat::test::Config().zFormats;
    std::vector<DDPIXELFORMAT> formats = Formats(m_direct3D.get(), IID_IDirect3DHALDevice);
    // Fatal on a mismatch, because the loop indexes both vectors with one counter.
    ASSERT_EQ(machine.size(), formats.size());
    for (size_t i = 0; i < formats.size(); ++i)
        EXPECT_TRUE(SameFormat(machine[i], formats[i])) << "format " << i;
}

TEST_F(Direct3DTest, CancelStopsTheEnumeration) {
    std::vector<DDPIXELFORMAT> formats =
        Formats(m_direct3D.get(), IID_IDirect3DHALDevice, TakeFirst);
    ASSERT_EQ(1u, formats.size());
    EXPECT_TRUE(SameFormat(plat::test::Config().zFormats[0], formats[0]));
}

TEST_F(Direct3DTest, HardwareFormatsFollowTheMachineEvenWhenTheDeviceCannotBeMade) {
    // One 32-bit format with 24 bits of depth (0xFFFFFF00) and 8 of stencil (0xFF), so both flags
    // are expected.
    plat::test::Config().zFormats = {DepthFormat(32, 0xFFFFFF00, 0xFF)};
    // Enumeration reports what the configuration lists, whether or not a device of the type can be
    // created.
    plat::test::Config().deviceCreatable[static_cast<int>(plat::DeviceType::Hal)] = false;
    std::vector<DDPIXELFORMAT> formats = Formats(m_direct3D.get(), IID_IDirect3DHALDevice);
    ASSERT_EQ(1u, formats.size());
    EXPECT_EQ(DDPF_ZBUFFER | DDPF_STENCILBUFFER, formats[0].dwFlags);
}

TEST_F(Direct3DTest, SoftwareDevicesOfferPureDepthFormats) {
    for (const GUID* type : {&IID_IDirect3DMMXDevice, &IID_IDirect3DRGBDevice}) {
        std::vector<DDPIXELFORMAT> formats = Formats(m_direct3D.get(), *type);
        ASSERT_EQ(2u, formats.size());
        EXPECT_EQ(16u, formats[0].dwZBufferBitDepth);
        EXPECT_EQ(32u, formats[1].dwZBufferBitDepth);
        for (const DDPIXELFORMAT& f : formats) {
            // Exactly this flag: a stencil bit beside it would fail the comparison.
            EXPECT_EQ(DDPF_ZBUFFER, f.dwFlags);
            EXPECT_EQ(sizeof(DDPIXELFORMAT), f.dwSize);
        }
    }
}

TEST_F(Direct3DTest, EnumerationRejectsBadArgumentsAndFailsWhenTold) {
    std::vector<DDPIXELFORMAT> formats;
    EXPECT_HR(DDERR_INVALIDPARAMS,
              m_direct3D->EnumZBufferFormats(IID_IDirect3DRefDevice, Collect, &formats));
    EXPECT_HR(DDERR_INVALIDPARAMS,
              m_direct3D->EnumZBufferFormats(IID_IDirect3DHALDevice, nullptr, &formats));
    // The arguments of the next call are good, so DDERR_GENERIC can only come from the armed
    // failure.
    plat::test::FailCall("IDirect3D7::EnumZBufferFormats");
    EXPECT_HR(DDERR_GENERIC,
              m_direct3D->EnumZBufferFormats(IID_IDirect3DHALDevice, Collect, &formats));
    // Covers all three calls: none of them may have reached the callback.
    EXPECT_TRUE(formats.empty());
}

TEST_F(Direct3DTest, EachDeviceTypeCanBeMadeOnATarget) {
    Ref<IDirectDrawSurface7> target = NewTarget(32, 16);
    for (const GUID* type :
         {&IID_IDirect3DHALDevice, &IID_IDirect3DMMXDevice, &IID_IDirect3DRGBDevice}) {
        // Released at the end of each pass, so the three types use the one target in turn, not
        // together.
        Ref<IDirect3DDevice7> device = NewDevice(target.get(), *type);
        ASSERT_TRUE(device);
        IDirect3DDevice7* same = nullptr;
        ASSERT_HR(S_OK,
                  device->QueryInterface(IID_IDirect3DDevice7, reinterpret_cast<void**>(&same)));
        EXPECT_EQ(device.get(), same);
        same->Release();
    }
}

// The order the device code tries: hardware, then MMX, then RGB.
TEST_F(Direct3DTest, TypesThatTheMachineLacksFailAndTheNextOneServes) {
    // A reference, so the changes reach the machine's own configuration and not a copy.
    plat::Machine& m = plat::test::Config();
    m.deviceCreatable[static_cast<int>(plat::DeviceType::Hal)] = false;
    m.deviceCreatable[static_cast<int>(plat::DeviceType::Mmx)] = false;
    Ref<IDirectDrawSurface7> target = NewTarget(16, 16);
    IDirect3DDevice7* device = nullptr;
    EXPECT_HR(D3DERR_INVALID_DEVICE,
              m_direct3D->CreateDevice(IID_IDirect3DHALDevice, target.get(), &device));
    EXPECT_EQ(nullptr, device);
    EXPECT_HR(D3DERR_INVALID_DEVICE,
              m_direct3D->CreateDevice(IID_IDirect3DMMXDevice, target.get(), &device));
    EXPECT_HR(D3D_OK, m_direct3D->CreateDevice(IID_IDirect3DRGBDevice, target.get(), &device));
    ASSERT_NE(nullptr, device);
    device->Release();
}

TEST_F(Direct3DTest, AnInjectedFailureFailsOneCreation) {
    Ref<IDirectDrawSurface7> target = NewTarget(16, 16);
    plat::test::FailCall("IDirect3D7::CreateDevice");
    IDirect3DDevice7* device = nullptr;
    EXPECT_HR(DDERR_GENERIC,
              m_direct3D->CreateDevice(IID_IDirect3DHALDevice, target.get(), &device));
    EXPECT_EQ(nullptr, device);
    // The armed failure is spent on one call; the same creation now succeeds. The temporary Ref
    // releases the device at once.
    EXPECT_TRUE(NewDevice(target.get(), IID_IDirect3DHALDevice));
}

// One row for the creation check: a target to build and the result expected from CreateDevice on
// it. The name only labels a failed expectation.
struct TargetCase {
    const char* name;
    DDPIXELFORMAT format;
    DWORD caps;
    HRESULT expected;
};

TEST_F(Direct3DTest, CreationChecksTheTargetAndTheType) {
    // Each refused row has one thing wrong: the first has a good format without DDSCAPS_3DDEVICE,
    // the second has the caps but a palettized format.
    const TargetCase kCases[] = {
        {"no 3D caps", plat::Format565(), DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY,
         DDERR_INVALIDCAPS},
        {"8-bit", plat::Format8Palettized(),
         DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_SYSTEMMEMORY,
         DDERR_INVALIDPIXELFORMAT},
        {"5-5-5", plat::Format555(), DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE, D3D_OK},
        {"32-bit", plat::Format32(), DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE, D3D_OK},
    };
    for (const TargetCase& c : kCases) {
        Ref<IDirectDrawSurface7> target = NewTarget(8, 8, c.format, c.caps);
        IDirect3DDevice7* device = nullptr;
        EXPECT_HR(c.expected,
                  m_direct3D->CreateDevice(IID_IDirect3DRGBDevice, target.get(), &device))
            << c.name;
        // A device comes back exactly when the call succeeds; a refusal leaves the pointer null.
        EXPECT_EQ(c.expected == D3D_OK, device != nullptr) << c.name;
        if (device)
            device->Release();
    }
    // A target that is good in itself, so the type or the null pointer is what the calls below are
    // refused for.
    Ref<IDirectDrawSurface7> target = NewTarget(8, 8);
    IDirect3DDevice7* device = nullptr;
    EXPECT_HR(DDERR_INVALIDPARAMS,
              m_direct3D->CreateDevice(IID_IDirect3DRefDevice, target.get(), &device));
    EXPECT_HR(DDERR_INVALIDPARAMS,
              m_direct3D->CreateDevice(IID_IDirect3DTnLHalDevice, target.get(), &device));
    EXPECT_HR(DDERR_INVALIDPARAMS,
              m_direct3D->CreateDevice(IID_IDirect3DRGBDevice, nullptr, &device));
    EXPECT_HR(DDERR_INVALIDPARAMS,
              m_direct3D->CreateDevice(IID_IDirect3DRGBDevice, target.get(), nullptr));
    EXPECT_EQ(nullptr, device);
}

TEST_F(Direct3DTest, ALostTargetTakesNoDevice) {
    // In video memory, because the change of cooperative level below has to lose it.
    Ref<IDirectDrawSurface7> target = NewTarget(
        8, 8, plat::Format565(), DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY);
    ASSERT_HR(DD_OK, m_directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL)); // loses it
    ASSERT_HR(DDERR_SURFACELOST, target->IsLost());
    IDirect3DDevice7* device = nullptr;
    EXPECT_HR(DDERR_SURFACELOST,
              m_direct3D->CreateDevice(IID_IDirect3DRGBDevice, target.get(), &device));
}

TEST_F(Direct3DTest, DevicesKeepWhatTheyUseAliveAndLeaveNothingBehind) {
    // Counts the fixture's DirectDraw and Direct3D objects too. The block gives both up, so with 2
    // before it 0 must remain after it. The inner scope matters: the device has to be gone before
    // the second count.
    int before = plat::test::LiveComObjects();
    {
        Ref<IDirectDrawSurface7> target = NewTarget(16, 16);
        AttachZBuffer(target.get());
        Ref<IDirectDrawSurface7> texture = NewTexture(4, 4);
        Ref<IDirect3DDevice7> device = NewDevice(target.get());
        ASSERT_HR(D3D_OK, device->SetTexture(0, texture.get()));
        // The program may release in any order; the device still holds its target, texture
        // and Direct3D object, and Direct3D its DirectDraw object.
        target.reset();
        texture.reset();
        m_direct3D.reset();
        m_directDraw.reset();
        // Uses the target and its Z-buffer after the test has dropped its own references, so it
        // works only if the device kept them.
        EXPECT_HR(D3D_OK, device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1, 0));
        IDirectDrawSurface7* held = nullptr;
        ASSERT_HR(D3D_OK, device->GetTexture(0, &held));
        ASSERT_NE(nullptr, held);
        // GetTexture added a reference; without this Release the texture would outlive the block
        // and spoil the count.
        held->Release();
    }
    EXPECT_EQ(before - 2, plat::test::LiveComObjects()); // the fixture's two objects are gone too
}

} // namespace
