// Driver enumeration and DirectDraw object creation.
#include "tests/platform/ddraw/ddraw_fixture.h"

#include <d3d.h>

#include <string>

namespace {

// These tests check how drivers are listed and how DirectDraw objects are created, queried and
// counted. SetUp adds two drivers to the configured primary one, each with a GUID that differs
// only in its first field, so a test can rebuild the GUID from its number. Record() copies what
// the enumeration reports into a Seen passed as the context pointer. The creation and
// QueryInterface tests use LiveComObjects() to show that failed calls leave no object behind and
// that references keep objects alive.
GUID MakeGuid(DWORD n) {
    return GUID{n, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
}

plat::DriverConfig Driver(const std::string& name, DWORD n, DWORD caps) {
    plat::DriverConfig d;
    // A secondary driver is reported with its GUID, whereas the primary one is reported with a
    // null pointer.
    d.primary = false;
    d.guid = MakeGuid(n);
    d.description = name + " description";
    d.name = name;
    d.caps = caps;
    return d;
}

struct Seen {
    std::vector<std::string> names;
    std::vector<bool> nullGuid;
    std::vector<GUID> guids;
    // Larger than the number of drivers configured here, so by default the enumeration runs to its
    // end.
    size_t stopAfter = 100;
};

BOOL WINAPI Record(GUID* guid, LPSTR description, LPSTR name, LPVOID context) {
    Seen& seen = *static_cast<Seen*>(context);
    seen.names.push_back(std::string(name) + "/" + description);
    seen.nullGuid.push_back(guid == nullptr);
    // Keeps the three lists the same length; nullGuid tells this zero GUID from a reported one.
    seen.guids.push_back(guid ? *guid : GUID{});
    // The count includes the entry just added. With stopAfter = 2 the first call returns 1 < 2,
    // TRUE, and the second 2 < 2, FALSE, so two names are recorded.
    return seen.names.size() < seen.stopAfter;
}

class EnumerationTest : public DDrawTest {
protected:
    void SetUp() override {
        DDrawTest::SetUp();
        // The list already holds the primary driver at index 0, so these become 1 and 2;
        // CreationErrors relies on that index.
        auto& drivers = plat::test::Config().drivers;
        drivers.push_back(Driver("second", 2, DDCAPS_BLT));
        drivers.push_back(Driver("third", 3, DDCAPS_3D));
    }
};

TEST_F(EnumerationTest, ReportsDriversInOrderWithTheirGuids) {
    Seen seen;
    ASSERT_HR(DD_OK, DirectDrawEnumerateA(Record, &seen));
    ASSERT_EQ(seen.names.size(), 3u);
    EXPECT_EQ(seen.names[0], "display/Primary Display Driver");
    EXPECT_EQ(seen.names[1], "second/second description");
    EXPECT_EQ(seen.names[2], "third/third description");
    EXPECT_TRUE(seen.nullGuid[0]) << "the primary driver is reported with a null GUID";
    EXPECT_FALSE(seen.nullGuid[1]);
    EXPECT_TRUE(IsEqualGUID(seen.guids[2], MakeGuid(3)));
}

TEST_F(EnumerationTest, CallbackReturningFalseStops) {
    Seen seen;
    seen.stopAfter = 2;
    ASSERT_HR(DD_OK, DirectDrawEnumerateA(Record, &seen));
    EXPECT_EQ(seen.names.size(), 2u);
}

TEST_F(EnumerationTest, NullCallbackAndInjectedFailure) {
    EXPECT_HR(DDERR_INVALIDPARAMS, DirectDrawEnumerateA(nullptr, nullptr));
    plat::test::FailCall("DirectDrawEnumerateA");
    Seen seen;
    EXPECT_TRUE(FAILED(DirectDrawEnumerateA(Record, &seen)));
    // The failure must come before the first callback, not after a partial list.
    EXPECT_TRUE(seen.names.empty());
}

TEST_F(EnumerationTest, CreatesTheObjectOfTheNamedDriver) {
    GUID third = MakeGuid(3);
    Ref<IDirectDraw7> dd(NewDirectDraw(&third));
    ASSERT_TRUE(dd);
    DDCAPS driver{}, emulation{};
    // GetCaps needs dwSize set in each record it fills.
    driver.dwSize = emulation.dwSize = sizeof(DDCAPS);
    ASSERT_HR(DD_OK, dd->GetCaps(&driver, &emulation));
    EXPECT_EQ(driver.dwCaps, static_cast<DWORD>(DDCAPS_3D));

    Ref<IDirectDraw7> primary(NewDirectDraw(nullptr));
    ASSERT_HR(DD_OK, primary->GetCaps(&driver, nullptr));
    // A default DriverConfig describes the primary driver, so its caps are the expected value.
    EXPECT_EQ(driver.dwCaps, plat::DriverConfig{}.caps);
}

TEST_F(EnumerationTest, CreationErrors) {
    // "second" stays in the list with its GUID, so this case differs from the unknown GUID.
    plat::test::Config().drivers[1].creatable = false;
    GUID unknown = MakeGuid(99), second = MakeGuid(2);
    void* out = reinterpret_cast<void*>(1);
    struct Case {
        const char* what;
        GUID* guid;
        const IID* iid;
        bool outer;
    } cases[] = {
        {"unknown GUID", &unknown, &IID_IDirectDraw7, false},
        {"driver that cannot be created", &second, &IID_IDirectDraw7, false},
        {"wrong interface", nullptr, &IID_IDirectDrawSurface7, false},
        {"outer object", nullptr, &IID_IDirectDraw7, true},
    };
    for (const Case& c : cases) {
        // Only the last case creates an outer object. It lives for one iteration, so it no longer
        // counts in the check after the loop.
        Ref<IDirectDraw7> outer(c.outer ? NewDirectDraw() : nullptr);
        // A non-null start value shows that the failed call itself wrote null.
        out = reinterpret_cast<void*>(1);
        HRESULT hr = DirectDrawCreateEx(c.guid, &out, *c.iid, outer.Get());
        EXPECT_TRUE(FAILED(hr)) << c.what;
        EXPECT_EQ(out, nullptr) << c.what;
    }
    EXPECT_EQ(plat::test::LiveComObjects(), 0);
}

TEST_F(EnumerationTest, InjectedCreationFailure) {
    plat::test::FailCall("DirectDrawCreateEx");
    void* out = nullptr;
    EXPECT_TRUE(FAILED(DirectDrawCreateEx(nullptr, &out, IID_IDirectDraw7, nullptr)));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(plat::test::LiveComObjects(), 0);
}

TEST_F(EnumerationTest, QueryInterfaceForItselfAddsAReference) {
    Ref<IDirectDraw7> dd(NewDirectDraw());
    Ref<IDirectDraw7> again;
    ASSERT_HR(S_OK, dd->QueryInterface(IID_IDirectDraw7, again.OutVoid()));
    EXPECT_EQ(again.Get(), dd.Get());
    Ref<IDirectDrawSurface7> wrong;
    EXPECT_HR(E_NOINTERFACE, dd->QueryInterface(IID_IDirectDrawSurface7, wrong.OutVoid()));
    EXPECT_FALSE(wrong);
    again.Reset();
    // Objects are counted, not references: dd and again held the same one, and it survives the
    // release of one reference.
    EXPECT_EQ(plat::test::LiveComObjects(), 1);
}

TEST_F(EnumerationTest, QueryInterfaceForDirect3DGivesAnObjectThatHoldsTheDirectDraw) {
    Ref<IDirectDraw7> dd(NewDirectDraw());
    Ref<IDirect3D7> d3d;
    ASSERT_HR(S_OK, dd->QueryInterface(IID_IDirect3D7, d3d.OutVoid()));
    ASSERT_TRUE(d3d);
    EXPECT_EQ(plat::test::LiveComObjects(), 2);
    // Gives up the test's own reference; the object must live on through the one that the Direct3D
    // object holds.
    dd.Reset();
    EXPECT_EQ(plat::test::LiveComObjects(), 2) << "Direct3D keeps its DirectDraw object";
    d3d.Reset();
    EXPECT_EQ(plat::test::LiveComObjects(), 0);
}

} // namespace
