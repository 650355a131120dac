// User input becomes the real platform's messages in the active window's queue.
#include "tests/platform/win32/win32_fixture.h"

#include "platform/backend/backend.h"

namespace {

using InputTest = Win32Test;
using plat::MouseButton;
namespace t = plat::test;

TEST_F(InputTest, EachEventBecomesItsMessage) {
    // A plain popup has no frame, so its client area starts at the window position. That is why
    // the wheel row, whose event is at client 0, 0, expects the screen point 100, 50.
    HWND hwnd = Open(WS_POPUP, 100, 50, 200, 200);
    ShowWindow(hwnd, SW_SHOW);
    // Empties the queue after showing, so that each event below has to yield exactly one message.
    Drain();
    // In a key message's lParam, bits 30 and 31 mark a release (the key was down, and is now going
    // up) and bit 29 marks Alt held. The 1 in the rows below is the repeat count.
    const LPARAM up = LPARAM{3} << 30, alt = LPARAM{1} << 29;
    struct Case {
        const char* what;
        plat::InputEvent event;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // The rows run in order and share the button state, so they can't be shuffled. Left down then
    // right down gives both MK_ flags, the move carries both, left up leaves MK_RBUTTON and right
    // up leaves 0. In the wheel row the delta sits in the high word, and the WORD cast keeps the
    // sign of -WHEEL_DELTA from filling the bits above it.
    const Case cases[] = {
        {"key down", t::Key('A'), WM_KEYDOWN, 'A', 1},
        {"key up", t::Key(VK_ESCAPE, false), WM_KEYUP, VK_ESCAPE, 1 | up},
        {"system key down", t::SysKey(VK_RETURN), WM_SYSKEYDOWN, VK_RETURN, 1 | alt},
        {"system key up", t::SysKey(VK_RETURN, false), WM_SYSKEYUP, VK_RETURN, 1 | alt | up},
        {"left down", t::Button(MouseButton::Left, true, 3, 4), WM_LBUTTONDOWN, MK_LBUTTON,
         MAKELPARAM(3, 4)},
        {"right down too", t::Button(MouseButton::Right, true, 5, 6), WM_RBUTTONDOWN,
         MK_LBUTTON | MK_RBUTTON, MAKELPARAM(5, 6)},
        {"move with both", t::Move(7, 8), WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(7, 8)},
        {"left up", t::Button(MouseButton::Left, false, 9, 10), WM_LBUTTONUP, MK_RBUTTON,
         MAKELPARAM(9, 10)},
        {"right up", t::Button(MouseButton::Right, false), WM_RBUTTONUP, 0, 0},
        {"middle down", t::Button(MouseButton::Middle, true, 1, 2), WM_MBUTTONDOWN, MK_MBUTTON,
         MAKELPARAM(1, 2)},
        {"middle up", t::Button(MouseButton::Middle, false, 1, 2), WM_MBUTTONUP, 0,
         MAKELPARAM(1, 2)},
        {"wheel back", t::Wheel(-WHEEL_DELTA), WM_MOUSEWHEEL,
         WPARAM{static_cast<WORD>(-WHEEL_DELTA)} << 16, MAKELPARAM(100, 50)},
        {"move negative", t::Move(-1, -2), WM_MOUSEMOVE, 0, MAKELPARAM(-1, -2)},
        {"close", plat::InputEvent{plat::InputKind::Close}, WM_CLOSE, 0, 0},
    };
    for (const Case& c : cases) {
        plat::DeliverInput(c.event);
        std::vector<MSG> messages = Drain();
        // Has to be an ASSERT, because the first element is read next and an empty list has none.
        ASSERT_EQ(messages.size(), 1u) << c.what;
        const MSG& m = messages[0];
        EXPECT_EQ(m.hwnd, hwnd) << c.what;
        // Compared by name so that a failure prints readable messages instead of numbers.
        EXPECT_EQ(MessageName(m.message), MessageName(c.message)) << c.what;
        EXPECT_EQ(m.wParam, c.wParam) << c.what;
        EXPECT_EQ(m.lParam, c.lParam) << c.what;
    }
}

TEST_F(InputTest, WheelReportsTheScreenPosition) {
    HWND hwnd = Open(WS_OVERLAPPEDWINDOW, 100, 50, 200, 200);
    ShowWindow(hwnd, SW_SHOW);
    Drain();
    plat::InputEvent wheel = t::Wheel(2 * WHEEL_DELTA);
    wheel.x = 10;
    wheel.y = 20;
    plat::DeliverInput(wheel);
    std::vector<MSG> messages = Drain();
    ASSERT_EQ(messages.size(), 1u);
    // The event carries client coordinates, but the message reports screen ones. With a sizing
    // frame of 4 and a caption of 19, the client area of this window starts at 104, 73, so 10, 20
    // becomes 114, 93.
    POINT p{10, 20};
    ClientToScreen(hwnd, &p);
    EXPECT_EQ(messages[0].lParam, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(messages[0].wParam), 2 * WHEEL_DELTA);
    EXPECT_EQ(messages[0].pt.x, p.x) << "the message records the pointer";
}

TEST_F(InputTest, CloseEndsInTheWindowsDestruction) {
    HWND hwnd = OpenShown();
    plat::DeliverInput(plat::InputEvent{plat::InputKind::Close});
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    // The input only queues WM_CLOSE. The window goes when the message is dispatched and its
    // procedure handles it.
    DispatchMessageA(&m);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(InputTest, DroppedWithoutAnActiveWindow) {
    Open(); // never shown, so never active
    plat::DeliverInput(t::Key('A'));
    plat::DeliverInput(t::Move(1, 1));
    // The events are discarded on delivery, not held back until some window becomes active.
    EXPECT_TRUE(Drain().empty());
}

TEST_F(InputTest, GoesToTheActiveWindow) {
    HWND a = OpenShown("a");
    HWND b = OpenShown("b");
    plat::DeliverInput(t::Key('B'));
    // Without SWP_NOACTIVATE, raising the window also activates it, which turns the next key
    // towards a.
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    plat::DeliverInput(t::Key('A'));
    std::vector<MSG> messages = Drain();
    ASSERT_EQ(messages.size(), 2u);
    // The target is fixed when the event is delivered: the first key stays with b although a is
    // active by the time the queue is read.
    EXPECT_EQ(messages[0].hwnd, b);
    EXPECT_EQ(messages[1].hwnd, a);
}

} // namespace
