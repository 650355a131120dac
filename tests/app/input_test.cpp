// The input that ends the saver and the input that does not.
#include "tests/app/saver_fixture.h"

namespace {

using plat::InputEvent;
using plat::MouseButton;
namespace t = plat::test;

// Feeds scheduled or directly sent input to the saver and checks which of it closes the window.
// The table cases run the whole program with a fallback end in place, so a run that ends early was
// closed by its own events. Key and button presses close it at once and mouse moves at the fifth,
// while releases, the wheel and system keys do not. The remaining tests hold an app of their own,
// to read its fields and the global move count.
struct InputCase {
    const char* name;
    std::vector<InputEvent> events; // delivered 10 ms apart from 100 ms on
    bool closes;
};

class SaverInputTest : public SaverTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(SaverInputTest, ClosesOnlyOnItsOwnInput) {
    const InputCase& c = GetParam();
    uint32_t at = 100;
    for (const InputEvent& event : c.events) {
        t::ScheduleInput(at, event);
        at += 10;
    }
    ScheduleFallbackEnd();

    EXPECT_EQ(RunWinMain("/s"), 0);

    EXPECT_EQ(EndedEarly(), c.closes) << "ended at " << t::Clock() << " ms";
}

std::vector<InputEvent> Moves(int count) {
    std::vector<InputEvent> moves;
    // The x value changes with each event, so these are real movements: Moves(5) goes from 10 to
    // 14.
    for (int i = 0; i < count; ++i)
        moves.push_back(t::Move(10 + i, 20));
    return moves;
}

INSTANTIATE_TEST_SUITE_P(
    Input, SaverInputTest,
    ::testing::Values(
        InputCase{"AnyKey", {t::Key('A')}, true}, InputCase{"Escape", {t::Key(VK_ESCAPE)}, true},
        InputCase{"Shift", {t::Key(VK_SHIFT)}, true},
        InputCase{"LeftPress", {t::Button(MouseButton::Left)}, true},
        InputCase{"RightPress", {t::Button(MouseButton::Right)}, true},
        InputCase{"MiddlePress", {t::Button(MouseButton::Middle)}, true},
        InputCase{"FifthMove", Moves(5), true}, InputCase{"FourMoves", Moves(4), false},
        InputCase{"KeyRelease", {t::Key('A', false)}, false},
        InputCase{"ButtonReleases",
                  {t::Button(MouseButton::Left, false), t::Button(MouseButton::Right, false),
                   t::Button(MouseButton::Middle, false)},
                  false},
        InputCase{"Wheel", {t::Wheel(120), t::Wheel(-120)}, false},
        InputCase{"AltEnter",
                  {t::SysKey(VK_MENU), t::SysKey(VK_RETURN), t::SysKey(VK_RETURN, false)},
                  false},
        InputCase{"F10", {t::SysKey(VK_F10), t::SysKey(VK_F10, false)}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaverTest, MouseMovesCountFromProgramStart) {
    // Moves the program saw before the saver started count too.
    g_mouseMoveCount = 3;
    t::ScheduleInput(100, t::Move(1, 1));
    ScheduleFallbackEnd();
    FireworksApp app;
    ASSERT_EQ(app.Init(TestInstance(), 101, SW_SHOWNORMAL), 1);
    // A move sent by a program counts as one from the mouse does.
    SendMessageA(app.m_window, WM_MOUSEMOVE, 0, 0);
    // Init leaves the preset 3 in place and the sent move makes 4, one short of closing. The
    // scheduled move then brings 5 and ends the run.
    EXPECT_EQ(g_mouseMoveCount, 4);
    ASSERT_TRUE(IsWindow(app.m_window));

    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(EndedEarly());
    EXPECT_EQ(g_mouseMoveCount, 5);
}

TEST_F(SaverTest, AltEnterDoesNotSwitchTheDisplay) {
    t::Config().desktopBits = 16; // the framework would switch to a window here
    t::ScheduleInput(100, t::SysKey(VK_RETURN));
    t::ScheduleInput(110, t::SysKey(VK_RETURN, false));
    ScheduleFallbackEnd();

    // The app is declared here and passed in, so its cooperative flags can still be read after the
    // saver has ended.
    FireworksApp app;
    EXPECT_EQ(RunSaver(app, TestInstance(), SW_SHOWNORMAL), 0);

    EXPECT_EQ(app.m_coopFlags, static_cast<DWORD>(DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE));
    EXPECT_EQ(CallCount("IDirectDraw7::RestoreDisplayMode"), 0);
}

TEST_F(SaverTest, SaverWindowConsumesItsMessages) {
    FireworksApp app;
    ASSERT_EQ(app.Init(TestInstance(), 101, SW_SHOWNORMAL), 1);
    const HWND window = app.m_window;

    // SendMessageA runs the window procedure before it returns, so the field checks can follow
    // directly.
    EXPECT_EQ(SendMessageA(window, WM_SIZE, SIZE_MINIMIZED, 0), 0);
    EXPECT_EQ(app.m_minimized, 1);
    EXPECT_EQ(SendMessageA(window, WM_SIZE, SIZE_RESTORED, 0), 0);
    EXPECT_EQ(app.m_minimized, 0);
    EXPECT_EQ(SendMessageA(window, WM_ACTIVATE, WA_ACTIVE, 0), 0);
    EXPECT_EQ(SendMessageA(window, WM_MOVE, 0, 0), 0);
    EXPECT_TRUE(IsWindow(window));

    EXPECT_EQ(SendMessageA(window, WM_KEYDOWN, VK_F1, 0), 0);
    EXPECT_FALSE(IsWindow(window));
    MSG message;
    // Closing also posts WM_QUIT, whose wParam is the exit value, here 0. The filter from WM_QUIT
    // to WM_QUIT passes over other messages still in the queue.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 0u);
}

} // namespace
