// The shell's window: its class and size, its keys, and failures while it is created.
#include "tests/framework/d3dapp/d3dapp_fixture.h"

#include "sprites/sprite.h"

#include <cstring>

namespace {

// Checks the application's window from its parameters to its destruction: names, size, keys,
// moves, the default frame and failures during creation. The tests work on the fixture's
// application and read its members and the emulated platform's counters directly. Two
// parameterised suites cover the keys that close the window and the steps at which creation can
// fail.
TEST_F(D3DAppTest, NamesBeforeCreation) {
    EXPECT_STREQ(app->m_title, "qelD3DApp");
    EXPECT_STREQ(app->m_className, "qelD3DApp class");
    EXPECT_EQ(app->m_minimized, 0);
}

TEST_F(D3DAppTest, WindowParametersSizeTheClientArea) {
    // Create is not called here, so the members that GetCreateParams reads are set by hand.
    app->m_instance = TestInstance();
    app->m_resourceId = 101;
    app->m_width = 800;
    app->m_height = 600;
    WNDCLASSA windowClass;
    CREATESTRUCTA create;
    // Filled with 0xFF so that the fields expected to be zero or null pass only if they were
    // really assigned.
    std::memset(&windowClass, 0xFF, sizeof windowClass);
    std::memset(&create, 0xFF, sizeof create);

    ASSERT_EQ(app->GetCreateParams(&windowClass, &create), 1);

    EXPECT_EQ(windowClass.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(windowClass.lpfnWndProc, &qelWindow::StaticWndProc);
    EXPECT_EQ(windowClass.hInstance, TestInstance());
    EXPECT_NE(windowClass.hIcon, nullptr) << "the icon group 101";
    EXPECT_EQ(windowClass.hCursor, LoadCursorA(nullptr, IDC_ARROW)) << "no cursor resource";
    EXPECT_EQ(windowClass.hbrBackground, GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(windowClass.lpszMenuName, MAKEINTRESOURCEA(101));
    EXPECT_STREQ(windowClass.lpszClassName, "qelD3DApp class");
    EXPECT_EQ(windowClass.cbClsExtra, 0);

    EXPECT_EQ(create.hInstance, TestInstance());
    // The frame counts on both sides and the caption once, in the height, which leaves a client
    // area of 800 x 600.
    EXPECT_EQ(create.cx, 800 + 2 * GetSystemMetrics(SM_CXDLGFRAME));
    EXPECT_EQ(create.cy,
              600 + 2 * GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(create.x, CW_USEDEFAULT);
    EXPECT_EQ(create.y, CW_USEDEFAULT);
    EXPECT_EQ(create.style, static_cast<LONG>(WS_OVERLAPPEDWINDOW));
    EXPECT_STREQ(create.lpszName, "qelD3DApp");
    EXPECT_EQ(create.hwndParent, nullptr);
    EXPECT_EQ(create.hMenu, nullptr);
    EXPECT_EQ(create.lpCreateParams, nullptr);
}

TEST_F(D3DAppTest, CreationBringsUpTheDisplayOnTheWindow) {
    ASSERT_EQ(CreateApp(), 1);
    EXPECT_TRUE(IsWindow(app->m_window));
    EXPECT_EQ(app->m_hwnd, app->m_window);
    EXPECT_EQ(app->m_clearColor, 0u);
    EXPECT_EQ(app->m_systemMemory, 0);
    EXPECT_EQ(app->m_instance, TestInstance());
    EXPECT_EQ(app->m_resourceId, 101);
    EXPECT_EQ(app->m_parent, 0u);
}

struct KeyCase {
    const char* name;
    UINT message;
    WPARAM key;
    // Stands for two effects that must agree: the window is gone and WM_QUIT is in the queue.
    bool closes;
};

class ShellKeyTest : public D3DAppTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ShellKeyTest, OnlyEscapeAndF12Close) {
    const KeyCase& c = GetParam();
    ASSERT_EQ(CreateApp(), 1);

    EXPECT_EQ(SendMessageA(app->m_window, c.message, c.key, 0), 0);

    EXPECT_EQ(!IsWindow(app->m_window), c.closes);
    // No key here may act as Alt+Enter: Enter arrives without Alt, and the Alt+F4 release uses the
    // same message with another key.
    EXPECT_EQ(app->restores, 0);
    MSG message;
    // Looks for WM_QUIT alone, so other waiting messages cannot be taken for it.
    const bool quit = PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    EXPECT_EQ(quit, c.closes);
    // The exit code is read only if a message was fetched, because otherwise the structure is not
    // filled.
    if (quit) {
        EXPECT_EQ(message.wParam, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, ShellKeyTest,
                         ::testing::Values(KeyCase{"Escape", WM_KEYDOWN, VK_ESCAPE, true},
                                           KeyCase{"F12", WM_KEYDOWN, VK_F12, true},
                                           KeyCase{"Space", WM_KEYDOWN, VK_SPACE, false},
                                           KeyCase{"Enter", WM_KEYDOWN, VK_RETURN, false},
                                           KeyCase{"F11", WM_KEYDOWN, VK_F11, false},
                                           KeyCase{"AltF4Release", WM_SYSKEYUP, VK_F4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(D3DAppTest, MoveUpdatesTheWindowRectangle) {
    ASSERT_EQ(CreateApp(), 1);
    // A rectangle the window cannot have by chance, so that the handler must replace it.
    app->m_windowRect = {1, 2, 3, 4};
    SendMessageA(app->m_window, WM_MOVE, 0, 0);
    RECT client;
    GetClientRect(app->m_window, &client);
    POINT origin = {0, 0};
    // The expected position comes from the window itself, not from the zeros sent with the
    // message. The client rectangle starts at 0, so its right and bottom are the width and height.
    ClientToScreen(app->m_window, &origin);
    EXPECT_EQ(app->m_windowRect.left, origin.x);
    EXPECT_EQ(app->m_windowRect.top, origin.y);
    EXPECT_EQ(app->m_windowRect.right - app->m_windowRect.left, client.right);
    EXPECT_EQ(app->m_windowRect.bottom - app->m_windowRect.top, client.bottom);
}

TEST_F(D3DAppTest, DefaultFrameClearsAndPresents) {
    // A plain object is needed because CountingApp overrides Render and draws nothing.
    qelD3DApp plain;
    ASSERT_EQ(plain.Create(TestInstance(), 101, SW_SHOWNORMAL, 640, 480, 640, 480, 16, 1), 1);
    // With a white back buffer, black corners on the screen can only come from the clear.
    plain.m_backBuffer->Fill(nullptr, RGB(255, 255, 255));
    // Taken as a baseline, so that anything presented during creation does not count.
    const int presents = plat::test::PresentCount();

    EXPECT_EQ(plain.Render(), 1);

    const plat::PixelBuffer* screen = plat::test::Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Get(0, 0), 0u);
    EXPECT_EQ(screen->Get(639, 479), 0u);
    EXPECT_GT(plat::test::PresentCount(), presents);
}

struct FailureCase {
    const char* op;
    bool persistent;
    // It is 0 when registering the class or creating the window fails, as no window exists yet.
    // Later failures leave 1, since Create does not destroy the window itself.
    int windowsLeft; // until the object is destroyed
};

class CreateFailureTest : public D3DAppTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CreateFailureTest, FailsAtTheFirstFailingStep) {
    const FailureCase& c = GetParam();
    // Has to come before CreateApp, which makes the call that is to fail.
    plat::test::FailCall(c.op, 1, c.persistent);

    EXPECT_EQ(CreateApp(), 0) << c.op;
    EXPECT_EQ(plat::test::LiveWindows(), c.windowsLeft) << c.op;
    // Destroying the object must release whatever the failed creation left behind, windows and COM
    // objects alike. TearDown then resets an empty pointer, which does nothing.
    app.reset();
    EXPECT_EQ(plat::test::LiveWindows(), 0) << c.op;
    EXPECT_EQ(plat::test::LiveComObjects(), 0) << c.op;
}

INSTANTIATE_TEST_SUITE_P(Steps, CreateFailureTest,
                         ::testing::Values(FailureCase{"RegisterClassA", false, 0},
                                           FailureCase{"CreateWindowExA", false, 0},
                                           FailureCase{"DirectDrawCreateEx", true, 1},
                                           FailureCase{"IDirectDraw7::SetCooperativeLevel", false,
                                                       1},
                                           FailureCase{"IDirectDraw7::SetDisplayMode", false, 1},
                                           FailureCase{"IDirectDraw7::CreateSurface", false, 1},
                                           FailureCase{"IDirect3D7::EnumZBufferFormats", false, 1},
                                           FailureCase{"IDirectDraw7::CreateClipper", false, 1}),
                         [](const auto& info) {
                             // Test names may not contain colons, so "IDirectDraw7::CreateSurface"
                             // becomes "CreateSurface". Without a colon the search gives npos, and
                             // npos + 1 wraps to 0, which keeps "RegisterClassA" whole.
                             std::string name = info.param.op;
                             return name.substr(name.find_last_of(':') + 1);
                         });

} // namespace
