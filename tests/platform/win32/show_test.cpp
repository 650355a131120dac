// ShowWindow, activation, minimizing, and the default processing the program relies on.
#include "tests/platform/win32/win32_fixture.h"

#include "platform/win32/window_access.h"

namespace {

using ShowTest = Win32Test;
using Names = std::vector<std::string>;

// Follows windows through showing, activation, minimizing and closing by reading the log that the
// window procedure fills. Most tests open a window, clear the log, make one call and compare the
// messages or the active window with what is expected. The order of messages counts, since windows
// react to activation and focus step by step. The last two tests call DefWindowProcA directly, so
// the log then holds only the messages that the default processing sends on.
TEST_F(ShowTest, ShownTopLevelWindowBecomesActive) {
    HWND hwnd = Open();
    Log().Clear();
    // ShowWindow returns the earlier visibility, not success: FALSE for this first call, TRUE for
    // the repeat below.
    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOWNORMAL)) << "it was hidden";
    // WM_ACTIVATEAPP appears because no window of the program was active before.
    EXPECT_EQ(Log().Names(), (Names{"WM_SHOWWINDOW", "WM_ACTIVATEAPP", "WM_NCACTIVATE",
                                    "WM_ACTIVATE", "WM_SETFOCUS"}));
    EXPECT_EQ(Log().First(WM_SHOWWINDOW)->wParam, WPARAM{TRUE});
    EXPECT_EQ(Log().First(WM_ACTIVATE)->wParam, WPARAM{WA_ACTIVE});
    EXPECT_EQ(plat::win32::ActiveWindow(), hwnd);
    EXPECT_TRUE(ShowWindow(hwnd, SW_SHOWNORMAL)) << "it was visible";
}

TEST_F(ShowTest, ActivationMovesBetweenWindowsOfTheProgram) {
    HWND a = OpenShown("a");
    HWND b = Open();
    // OpenShown has already cleared the log, but creating b filled it again.
    Log().Clear();
    ShowWindow(b, SW_SHOW);
    std::vector<std::pair<HWND, std::string>> order;
    for (const LoggedMessage& m : Log().entries)
        order.emplace_back(m.hwnd, MessageName(m.message));
    // The window that loses activation hears everything, including the loss of focus, before the
    // new one hears that it gains it.
    EXPECT_EQ(order, (std::vector<std::pair<HWND, std::string>>{{b, "WM_SHOWWINDOW"},
                                                                {a, "WM_NCACTIVATE"},
                                                                {a, "WM_ACTIVATE"},
                                                                {a, "WM_KILLFOCUS"},
                                                                {b, "WM_NCACTIVATE"},
                                                                {b, "WM_ACTIVATE"},
                                                                {b, "WM_SETFOCUS"}}))
        << "no WM_ACTIVATEAPP: the program stays active";
    EXPECT_EQ(plat::win32::ActiveWindow(), b);
    EXPECT_EQ(plat::win32::TopWindow(), b);
    // Hiding the active window must pass activation back to a, which is still visible.
    ShowWindow(b, SW_HIDE);
    EXPECT_EQ(plat::win32::ActiveWindow(), a);
}

TEST_F(ShowTest, NoActivateCommandsLeaveTheActiveWindow) {
    HWND a = OpenShown("a");
    // Each pass opens a new hidden window, because one that is already visible would not show the
    // effect of the command. The minimized one counts as visible too: WS_VISIBLE stays set on an
    // icon.
    for (int command : {SW_SHOWNA, SW_SHOWNOACTIVATE, SW_SHOWMINNOACTIVE}) {
        HWND b = Open();
        ShowWindow(b, command);
        EXPECT_EQ(plat::win32::ActiveWindow(), a) << "command " << command;
        EXPECT_TRUE(GetWindowLongA(b, GWL_STYLE) & WS_VISIBLE) << "command " << command;
    }
}

TEST_F(ShowTest, MinimizeAndRestoreReportTheSize) {
    HWND hwnd = OpenShown();
    // WM_SIZE carries the client area, which is smaller than the 300 by 200 window with its frame,
    // so the expected size is read here while the window is in its normal state.
    RECT client;
    GetClientRect(hwnd, &client);
    struct Case {
        int command;
        BOOL iconic;
        WPARAM sizeType;
        LPARAM sizeData;
    };
    // The cases run in this order on one window, each undoing the one before. MAKELPARAM puts the
    // width in the low word and the height in the high word; 200 by 100 would give 100 * 65536 +
    // 200 = 6553800.
    const Case cases[] = {
        {SW_MINIMIZE, TRUE, SIZE_MINIMIZED, 0},
        {SW_RESTORE, FALSE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom)},
        {SW_SHOWMINIMIZED, TRUE, SIZE_MINIMIZED, 0},
        {SW_SHOWNORMAL, FALSE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom)},
    };
    for (const Case& c : cases) {
        Log().Clear();
        ShowWindow(hwnd, c.command);
        EXPECT_EQ(IsIconic(hwnd), c.iconic) << "command " << c.command;
        const LoggedMessage* size = Log().First(WM_SIZE);
        // Stops the test here, since the lines below read through the pointer.
        ASSERT_NE(size, nullptr) << "command " << c.command;
        EXPECT_EQ(size->wParam, c.sizeType) << "command " << c.command;
        EXPECT_EQ(size->lParam, c.sizeData) << "command " << c.command;
    }
    Log().Clear();
    // The window is already shown at its normal size, so this call has nothing to report.
    ShowWindow(hwnd, SW_SHOW);
    EXPECT_EQ(Log().First(WM_SIZE), nullptr) << "no change, no WM_SIZE";
}

TEST_F(ShowTest, MinimizingTheActiveWindowDeactivatesIt) {
    HWND hwnd = OpenShown();
    ShowWindow(hwnd, SW_MINIMIZE);
    // It was the only window, so no other can take over and the active window becomes null.
    EXPECT_EQ(plat::win32::ActiveWindow(), nullptr);
    ShowWindow(hwnd, SW_RESTORE);
    EXPECT_EQ(plat::win32::ActiveWindow(), hwnd);
}

TEST_F(ShowTest, UnknownShowCommandChangesNothing) {
    HWND hwnd = Open();
    Log().Clear();
    // Values outside the known commands must be refused before any message is sent or any style is
    // changed.
    for (int command : {-1, 11, 1000})
        EXPECT_FALSE(ShowWindow(hwnd, command)) << command;
    EXPECT_TRUE(Log().entries.empty());
    EXPECT_FALSE(GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE);
}

TEST_F(ShowTest, DefaultProcessingAnswers) {
    HWND hwnd = Open();
    struct Case {
        UINT message;
        LRESULT expected;
    };
    // The nonzero answers matter: FALSE from WM_NCCREATE would make window creation fail, and TRUE
    // from WM_NCACTIVATE lets the change of activation go on.
    const Case cases[] = {{WM_NCCREATE, TRUE}, {WM_ERASEBKGND, 1}, {WM_NCACTIVATE, TRUE},
                          {WM_CREATE, 0},      {WM_KEYDOWN, 0},    {WM_SIZE, 0},
                          {WM_USER, 0},        {WM_ACTIVATE, 0},   {WM_SYSKEYUP, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(DefWindowProcA(hwnd, c.message, 0, 0), c.expected) << MessageName(c.message);
    // None of these messages may destroy the window as a side effect.
    EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(ShowTest, CloseAndAltF4DestroyTheWindow) {
    struct Case {
        const char* what;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        Names expected;
    };
    // Each expected list starts one link after the message passed in, as that one bypasses the
    // logging procedure. Alt+F4 becomes WM_SYSCOMMAND, that becomes WM_CLOSE, and that destroys
    // the window. In its lParam bit 29 says that Alt is held and the low 1 is the repeat count.
    const Case cases[] = {
        {"WM_CLOSE", WM_CLOSE, 0, 0, {"WM_DESTROY", "WM_NCDESTROY"}},
        {"Alt+F4",
         WM_SYSKEYDOWN,
         VK_F4,
         LPARAM{1} << 29 | 1,
         {"WM_SYSCOMMAND", "WM_CLOSE", "WM_DESTROY", "WM_NCDESTROY"}},
        {"SC_CLOSE", WM_SYSCOMMAND, SC_CLOSE, 0, {"WM_CLOSE", "WM_DESTROY", "WM_NCDESTROY"}},
    };
    for (const Case& c : cases) {
        // Every case destroys its window, so the next one needs a new one.
        HWND hwnd = Open();
        Log().Clear();
        DefWindowProcA(hwnd, c.message, c.wParam, c.lParam);
        EXPECT_EQ(Log().Names(), c.expected) << c.what;
        EXPECT_FALSE(IsWindow(hwnd)) << c.what;
    }
    HWND hwnd = Open();
    // The same key with lParam 1 has bit 29 clear, so it must not start the closing chain.
    DefWindowProcA(hwnd, WM_SYSKEYDOWN, VK_F4, 1);
    EXPECT_TRUE(IsWindow(hwnd)) << "F4 without Alt";
}

} // namespace
