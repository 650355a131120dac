// The window manager's answers to a backend's calls up: where the active window's client area
// lies, what a real display shows of the screen, and this program's windows for other programs.
#include "tests/support/platform_fixture.h"

#include "platform/backend/backend.h"

#include <windows.h>

namespace {

class BackendCallsTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        WNDCLASSA c{};
        c.lpfnWndProc = DefWindowProcA;
        c.lpszClassName = "D3DIM";
        ASSERT_TRUE(RegisterClassA(&c));
    }
    HWND Open(DWORD style, int x, int y, HWND parent = nullptr) {
        // Class and title are the same for each window opened here, so a lookup by name cannot
        // tell a child from its parent by these alone.
        return CreateWindowExA(0, "D3DIM", "D3DIM", style, x, y, 320, 200, parent, nullptr, nullptr,
                               nullptr);
    }
};

// The calls from the backend name a window by a 64-bit number, which is the value of its handle.
uint64_t Id(HWND hwnd) {
    return reinterpret_cast<uintptr_t>(hwnd);
}

// RECT is a plain C record without equality. The tests wrap the comparison in EXPECT_TRUE because
// EXPECT_EQ would not find an operator in this unnamed namespace.
bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(BackendCallsTest, TheShownRegionIsTheWholeModeOrTheActiveClientArea) {
    RECT region{};
    EXPECT_FALSE(plat::ShownRegion(640, 480, false, &region)) << "no window is active";
    ASSERT_TRUE(plat::ShownRegion(640, 480, true, &region));
    EXPECT_TRUE(region == (RECT{0, 0, 640, 480}));

    ASSERT_NE(Open(WS_POPUP | WS_VISIBLE, 10, 20), nullptr);
    RECT client{};
    ASSERT_TRUE(plat::ActiveClientRect(&client));
    // A popup without a border is all client area, so the rectangle is the window's own: 10 + 320
    // = 330 and 20 + 200 = 220.
    EXPECT_TRUE(client == (RECT{10, 20, 330, 220}));
    ASSERT_TRUE(plat::ShownRegion(640, 480, false, &region));
    EXPECT_TRUE(region == client);
    ASSERT_TRUE(plat::ShownRegion(640, 480, true, &region));
    EXPECT_TRUE(region == (RECT{0, 0, 640, 480})) << "an exclusive mode shows all of it";
}

TEST_F(BackendCallsTest, OtherProgramsFindAndRaiseOnlyTopLevelWindowsOfThisOne) {
    HWND saver = Open(WS_POPUP | WS_VISIBLE, 0, 0);
    HWND child = Open(WS_CHILD | WS_VISIBLE, 0, 0, saver);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(plat::FindOwnWindow("d3dim", "D3DIM"), Id(saver)) << "the class in any case";
    // A null class or title matches anything, yet the answer is still the top-level window and not
    // its child.
    EXPECT_EQ(plat::FindOwnWindow(nullptr, nullptr), Id(saver));
    EXPECT_EQ(plat::FindOwnWindow("D3DIM", "another title"), 0u);
    EXPECT_EQ(plat::FindOwnWindow("another class", nullptr), 0u);

    EXPECT_FALSE(plat::RaiseOwnWindow(Id(child), true));
    EXPECT_FALSE(plat::RaiseOwnWindow(Id(saver) + 1, true)) << "names no window";
    ASSERT_TRUE(plat::RaiseOwnWindow(Id(saver), true));
    // Raising with true leaves the window with the topmost style, which it was not created with.
    EXPECT_TRUE(GetWindowLongA(saver, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

} // namespace
