// DestroyWindow: WM_DESTROY at once, the children, the queue, and handles that go stale.
#include "tests/platform/win32/win32_fixture.h"

#include "platform/win32/window_access.h"

namespace {

using DestroyTest = Win32Test;
using Names = std::vector<std::string>;

TEST_F(DestroyTest, SendsDestroyAndNcDestroyBeforeReturning) {
    HWND hwnd = Open();
    // Holds what IsWindow answers from inside each of the two messages, which a check after the
    // call could not show.
    std::vector<BOOL> liveDuring;
    Log().hook = [&](HWND h, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_DESTROY || message == WM_NCDESTROY)
            liveDuring.push_back(IsWindow(h));
        return std::nullopt;
    };
    // Drops whatever opening the window logged, so that the exact comparison covers DestroyWindow
    // alone.
    Log().Clear();
    EXPECT_TRUE(DestroyWindow(hwnd));
    EXPECT_EQ(Log().Names(), (Names{"WM_DESTROY", "WM_NCDESTROY"}));
    EXPECT_EQ(liveDuring, (std::vector<BOOL>{TRUE, TRUE})) << "the handle works until the end";
    EXPECT_FALSE(IsWindow(hwnd));
    // A stale handle is refused with FALSE, so a second destroy does nothing.
    EXPECT_FALSE(DestroyWindow(hwnd));
    EXPECT_EQ(plat::test::LiveWindows(), 0);
}

TEST_F(DestroyTest, ActiveWindowIsDeactivatedFirst) {
    HWND hwnd = OpenShown();
    DestroyWindow(hwnd);
    // The log is not cleared here, so the exact list also requires that OpenShown leaves it empty.
    // The window loses activation and focus while it can still handle messages, before WM_DESTROY.
    EXPECT_EQ(Log().Names(), (Names{"WM_NCACTIVATE", "WM_ACTIVATE", "WM_ACTIVATEAPP",
                                    "WM_KILLFOCUS", "WM_DESTROY", "WM_NCDESTROY"}));
    EXPECT_EQ(plat::win32::ActiveWindow(), nullptr);
}

TEST_F(DestroyTest, DestroyFromItsOwnDestroyHandlerIsRefused) {
    HWND hwnd = Open();
    // Starts as TRUE so that the FALSE expected below can come only from the nested call. Were
    // WM_DESTROY never seen, the test would fail.
    BOOL inner = TRUE;
    Log().hook = [&](HWND h, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_DESTROY)
            inner = DestroyWindow(h);
        return std::nullopt;
    };
    Log().Clear();
    EXPECT_TRUE(DestroyWindow(hwnd));
    EXPECT_FALSE(inner);
    // A single pair of messages: the refused call neither restarts nor cuts short the outer
    // destruction.
    EXPECT_EQ(Log().Names(), (Names{"WM_DESTROY", "WM_NCDESTROY"}));
}

TEST_F(DestroyTest, ChildrenAreDestroyedInsideTheirParent) {
    HWND parent = Open();
    HWND child = Open(WS_CHILD, 0, 0, 10, 10, parent);
    Log().Clear();
    DestroyWindow(parent);
    // Pairs each message with its window, since the names alone would not tell parent from child.
    std::vector<std::pair<HWND, std::string>> order;
    for (const LoggedMessage& m : Log().entries)
        order.emplace_back(m.hwnd, MessageName(m.message));
    // The parent hears WM_DESTROY while its child still exists, and the child is completely
    // finished before the parent's WM_NCDESTROY.
    EXPECT_EQ(order, (std::vector<std::pair<HWND, std::string>>{{parent, "WM_DESTROY"},
                                                                {child, "WM_DESTROY"},
                                                                {child, "WM_NCDESTROY"},
                                                                {parent, "WM_NCDESTROY"}}));
    EXPECT_EQ(plat::test::LiveWindows(), 0);
}

TEST_F(DestroyTest, PostedMessagesOfTheWindowGoWithIt) {
    HWND doomed = Open();
    HWND other = Open();
    PostMessageA(doomed, WM_USER, 1, 0);
    PostMessageA(other, WM_USER, 2, 0);
    // A null window makes this a message of the thread, which no window's destruction removes.
    PostMessageA(nullptr, WM_USER, 3, 0);
    // Posted by its own WM_DESTROY handler: removed as well.
    Log().hook = [&](HWND h, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_DESTROY)
            PostMessageA(h, WM_USER, 4, 0);
        return std::nullopt;
    };
    DestroyWindow(doomed);
    std::vector<WPARAM> left;
    for (const MSG& m : Drain())
        left.push_back(m.wParam);
    // 1 and 4 were addressed to the doomed window and are gone, though 4 was posted only during
    // the destruction. 2 and 3 stay in the order of posting.
    EXPECT_EQ(left, (std::vector<WPARAM>{2, 3}));
}

TEST_F(DestroyTest, HandlesAreNeverReused) {
    HWND first = Open();
    DestroyWindow(first);
    HWND second = Open();
    EXPECT_NE(second, first);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindow(second));
    // After the reset kClass is registered again, since Open creates its windows with that class.
    plat::test::Reset();
    WNDCLASSA c{};
    c.lpfnWndProc = LoggingProc;
    c.lpszClassName = kClass;
    RegisterClassA(&c);
    HWND afterReset = Open();
    // Uniqueness has to span the reset. If the numbering started over, an old handle could name a
    // new window and IsWindow would accept it.
    EXPECT_NE(afterReset, first);
    EXPECT_NE(afterReset, second);
    EXPECT_FALSE(IsWindow(second)) << "a handle from before the reset is stale";
}

TEST_F(DestroyTest, ResetForgetsWindowsWithoutMessages) {
    Open();
    OpenShown();
    // One hidden and one active window exist at this point, so an ordinary teardown would log both
    // deactivation and destruction messages.
    Log().Clear();
    plat::test::Reset();
    EXPECT_TRUE(Log().entries.empty());
    EXPECT_EQ(plat::test::LiveWindows(), 0);
    EXPECT_EQ(plat::win32::ActiveWindow(), nullptr);
    EXPECT_EQ(plat::win32::TopWindow(), nullptr);
}

} // namespace
