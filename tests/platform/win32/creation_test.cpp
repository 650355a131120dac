// Window creation: the messages and their order, the creation record, refusals, placement.
#include "tests/platform/win32/win32_fixture.h"

#include "platform/win32/window_access.h"

namespace {

using CreationTest = Win32Test;
using Names = std::vector<std::string>;

TEST_F(CreationTest, SendsTheMessagesOfCreationInOrder) {
    HWND hwnd = Open();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(Log().Names(), (Names{"WM_GETMINMAXINFO", "WM_NCCREATE", "WM_NCCALCSIZE", "WM_CREATE",
                                    "WM_SIZE", "WM_MOVE"}));
    // The handle is already the final one in the first message, before CreateWindowExA has
    // returned it to the caller.
    for (const LoggedMessage& m : Log().entries)
        EXPECT_EQ(m.hwnd, hwnd) << MessageName(m.message);
    EXPECT_EQ(plat::test::LiveWindows(), 1);
}

TEST_F(CreationTest, CreationRecordCarriesTheParameterAndTheArguments) {
    int object = 0;
    std::vector<CREATESTRUCTA> seen;
    Log().hook = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        // Both messages carry a pointer to the creation record in lParam. The record is copied
        // because the pointer is good only while the message is being handled.
        if (message == WM_NCCREATE || message == WM_CREATE)
            seen.push_back(*reinterpret_cast<CREATESTRUCTA*>(lParam));
        // No value means the hook does not answer, and the message gets its usual handling.
        return std::nullopt;
    };
    HWND hwnd = CreateWindowExA(0, kClass, "title", WS_OVERLAPPEDWINDOW, 11, 22, 333, 244, nullptr,
                                nullptr, ProgramInstance(), &object);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_EQ(seen.size(), 2u);
    for (const CREATESTRUCTA& c : seen) {
        EXPECT_EQ(c.lpCreateParams, &object);
        EXPECT_STREQ(c.lpszClass, kClass);
        EXPECT_STREQ(c.lpszName, "title");
        EXPECT_EQ(static_cast<DWORD>(c.style), static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
        EXPECT_EQ(c.hInstance, ProgramInstance());
        EXPECT_EQ((std::vector<int>{c.x, c.y, c.cx, c.cy}), (std::vector<int>{11, 22, 333, 244}));
    }
}

// A procedure refuses with FALSE to WM_NCCREATE or with -1 to WM_CREATE. Either way the caller
// gets null and the half-made window is still sent WM_DESTROY and WM_NCDESTROY, so a procedure
// must be ready for these without having completed its creation. The earlier refusal also skips
// WM_NCCALCSIZE.
TEST_F(CreationTest, ProcedureCanRefuseCreation) {
    struct Case {
        UINT message;
        LRESULT answer;
        Names expected;
    };
    const Case cases[] = {
        {WM_NCCREATE, FALSE, {"WM_GETMINMAXINFO", "WM_NCCREATE", "WM_DESTROY", "WM_NCDESTROY"}},
        {WM_CREATE,
         -1,
         {"WM_GETMINMAXINFO", "WM_NCCREATE", "WM_NCCALCSIZE", "WM_CREATE", "WM_DESTROY",
          "WM_NCDESTROY"}},
    };
    for (const Case& c : cases) {
        // Names() lists what has been logged so far, so the messages of the previous case have to
        // go first.
        Log().Clear();
        Log().hook = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == c.message)
                return c.answer;
            return std::nullopt;
        };
        EXPECT_EQ(Open(), nullptr) << MessageName(c.message);
        EXPECT_EQ(Log().Names(), c.expected) << MessageName(c.message);
        EXPECT_EQ(plat::test::LiveWindows(), 0) << MessageName(c.message);
    }
}

TEST_F(CreationTest, ChildWindowNeedsALiveParent) {
    // WS_CHILD without a parent is refused, whatever other styles come with it.
    EXPECT_EQ(Open(WS_CHILD | WS_OVERLAPPEDWINDOW), nullptr) << "no parent";
    HWND parent = Open();
    HWND child = Open(WS_CHILD, 5, 6, 50, 40, parent);
    EXPECT_NE(child, nullptr);
    DestroyWindow(parent);
    EXPECT_FALSE(IsWindow(child)) << "children go with their parent";
    EXPECT_EQ(Open(WS_CHILD, 5, 6, 50, 40, parent), nullptr) << "stale parent";
    // For a popup the same argument names an owner instead of a parent, and a destroyed one is
    // refused all the same.
    EXPECT_EQ(Open(WS_POPUP, 5, 6, 50, 40, parent), nullptr) << "stale owner";
    EXPECT_EQ(plat::test::LiveWindows(), 0);
}

TEST_F(CreationTest, SizeAndMoveReportTheClientArea) {
    HWND hwnd = Open(WS_OVERLAPPEDWINDOW, 40, 50, 300, 200);
    RECT client;
    GetClientRect(hwnd, &client);
    // The client area's own corner, turned into screen coordinates, is the position that WM_MOVE
    // must report.
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    const LoggedMessage* size = Log().First(WM_SIZE);
    const LoggedMessage* move = Log().First(WM_MOVE);
    ASSERT_TRUE(size && move);
    EXPECT_EQ(size->wParam, WPARAM{SIZE_RESTORED});
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height. They
    // are packed with the width in the low word.
    EXPECT_EQ(size->lParam, MAKELPARAM(client.right, client.bottom));
    EXPECT_EQ(move->lParam, MAKELPARAM(origin.x, origin.y));
    // The frame and caption take room, so the client area starts to the right of the window's 40
    // and is narrower than its 300.
    EXPECT_GT(origin.x, 40);
    EXPECT_LT(client.right, 300);
}

TEST_F(CreationTest, DefaultPlacementLiesOnTheCurrentScreen) {
    struct Case {
        int screenWidth, screenHeight; // 0: the desktop
    };
    for (Case c : {Case{0, 0}, Case{640, 480}, Case{320, 200}}) {
        // A size of 0 by 0 gives the screen back to the desktop, and the metrics then report the
        // configured desktop size.
        plat::win32::SetScreenSize(c.screenWidth, c.screenHeight);
        int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
        EXPECT_EQ(width, c.screenWidth ? c.screenWidth : plat::test::Config().desktopWidth);
        EXPECT_EQ(height, c.screenHeight ? c.screenHeight : plat::test::Config().desktopHeight);
        HWND hwnd =
            Open(WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
        RECT r;
        ASSERT_TRUE(GetWindowRect(hwnd, &r));
        // The exact rectangle is left open. It must lie fully on the screen and cover more than
        // half of it each way: over 320 by 240 on a 640x480 screen.
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height &&
                    r.right - r.left > width / 2 && r.bottom - r.top > height / 2)
            << "screen " << width << "x" << height << ": {" << r.left << ", " << r.top << ", "
            << r.right << ", " << r.bottom << "}";
        DestroyWindow(hwnd);
    }
}

TEST_F(CreationTest, DefaultPlacementOfAPopupIsTheOriginWithNoSize) {
    // Only x and the width ask for the default, yet the given 7 and 9 are dropped with them: a
    // popup has no default placement, so position and size all become 0.
    HWND hwnd = Open(WS_POPUP, CW_USEDEFAULT, 7, CW_USEDEFAULT, 9);
    RECT r;
    ASSERT_TRUE(GetWindowRect(hwnd, &r));
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
              (std::vector<LONG>{0, 0, 0, 0}));
}

TEST_F(CreationTest, ExplicitSizeKeepsDefaultPosition) {
    // Position and size default separately, so an explicit size is kept to the pixel while the
    // position is still chosen.
    HWND hwnd = Open(WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 646, 505);
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.right - r.left, 646);
    EXPECT_EQ(r.bottom - r.top, 505);
}

TEST_F(CreationTest, VisibleStyleShowsAndActivatesOnceCreated) {
    HWND hwnd = Open(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_NE(hwnd, nullptr);
    Names names = Log().Names();
    // The six creation messages take places 0 to 5, so showing starts at 6. The assertion also
    // keeps the indexing below within the list.
    ASSERT_GE(names.size(), 7u);
    EXPECT_EQ(names[5], "WM_MOVE");
    EXPECT_EQ(names[6], "WM_SHOWWINDOW");
    EXPECT_TRUE(GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(plat::win32::ActiveWindow(), hwnd);
}

TEST_F(CreationTest, InjectedFailureCreatesNothing) {
    plat::test::FailCall("CreateWindowExA");
    EXPECT_EQ(Open(), nullptr);
    // The failure comes before the first message, so the window procedure never hears of the
    // attempt.
    EXPECT_TRUE(Log().entries.empty());
    EXPECT_EQ(plat::test::LiveWindows(), 0);
    EXPECT_NE(Open(), nullptr);
}

TEST_F(CreationTest, HugeSizesClampInsteadOfOverflowing) {
    // The right edge would be 0x7FFFFFF0 + 0x7FFFFFFF, more than a 32-bit int can hold, so it
    // stops at 0x7FFFFFFF. The height of -5 counts as 0, which puts the bottom edge on the top
    // one.
    HWND hwnd = Open(WS_OVERLAPPEDWINDOW, 0x7FFFFFF0, -0x7FFFFFF0, 0x7FFFFFFF, -5);
    ASSERT_NE(hwnd, nullptr);
    RECT r, client;
    ASSERT_TRUE(GetWindowRect(hwnd, &r));
    ASSERT_TRUE(GetClientRect(hwnd, &client));
    EXPECT_EQ(r.right, 0x7FFFFFFF);
    EXPECT_EQ(r.bottom, r.top) << "a negative height is none";
    // The frame is taller than this window, so plain subtraction would give a negative client
    // height. It stops at 0.
    EXPECT_EQ(client.bottom, 0);
}

} // namespace
