// Scripted input: delivered by PeekMessageA once the virtual clock reaches its time, in time
// order and, within one instant, in the order it was scheduled.
#include "tests/support/platform_fixture.h"

#include "platform/win32/window_access.h"

#include <windows.h>

namespace {

// Schedules keys against a virtual clock and checks which of them the message queue yields at each
// moment. The fixture shows a window to receive them, and Keys empties the queue after every move
// of the clock. PendingInput tells whether a key is still waiting or has been taken.
LRESULT CALLBACK Plain(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class ScheduledInputTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        WNDCLASSA c{};
        c.lpfnWndProc = Plain;
        c.lpszClassName = "input";
        RegisterClassA(&c);
        m_window = CreateWindowExA(0, "input", "input", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                   nullptr, nullptr);
        // Input needs an active window, or it is dropped.
        ShowWindow(m_window, SW_SHOW);
        // Paints now, so that no WM_PAINT is left to end the loop in IdleTicksBringTheInputOn
        // early.
        UpdateWindow(m_window);
    }

    // The keys retrieved now, in order.
    std::vector<WPARAM> Keys() {
        // Empties the whole queue; messages other than WM_KEYDOWN are discarded.
        std::vector<WPARAM> keys;
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
            if (m.message == WM_KEYDOWN)
                keys.push_back(m.wParam);
        return keys;
    }

    HWND m_window = nullptr;
};

TEST_F(ScheduledInputTest, DeliveredInTimeOrderWhenDue) {
    plat::test::ScheduleInput(10, plat::test::Key('C'));
    plat::test::ScheduleInput(5, plat::test::Key('A'));
    plat::test::ScheduleInput(5, plat::test::Key('B'));
    EXPECT_EQ(plat::test::PendingInput(), 3u);
    struct Step {
        uint32_t clock;
        std::vector<WPARAM> keys;
        size_t pending;
    };
    // At 5 the two keys due together come in scheduling order, leaving C, which is due at 10 and
    // comes when the clock jumps to 30.
    const Step steps[] = {{4, {}, 3}, {5, {'A', 'B'}, 1}, {9, {}, 1}, {30, {'C'}, 0}};
    for (const Step& s : steps) {
        plat::test::SetClock(s.clock);
        EXPECT_EQ(Keys(), s.keys) << "at " << s.clock;
        EXPECT_EQ(plat::test::PendingInput(), s.pending) << "at " << s.clock;
    }
}

TEST_F(ScheduledInputTest, PastTimesAreDueAtOnce) {
    plat::test::SetClock(100);
    plat::test::ScheduleInput(50, plat::test::Key('P'));
    plat::test::ScheduleInput(100, plat::test::Key('N'));
    EXPECT_EQ(Keys(), (std::vector<WPARAM>{'P', 'N'}));
}

TEST_F(ScheduledInputTest, DueTimesSurviveTheClockWrap) {
    plat::test::SetClock(0xFFFFFFF0u);
    plat::test::ScheduleInput(0x10, plat::test::Key('W'));
    EXPECT_TRUE(Keys().empty()) << "0x10 lies after the wrap";
    // 0xFFFFFFF0 plus 0x1F wraps to 0x0F, one short of the due time; the next step reaches 0x10. A
    // plain comparison would have called the key overdue from the start.
    plat::test::AdvanceClock(0x1F);
    EXPECT_TRUE(Keys().empty());
    plat::test::AdvanceClock(1);
    EXPECT_EQ(Keys(), (std::vector<WPARAM>{'W'}));
}

TEST_F(ScheduledInputTest, IdleTicksBringTheInputOn) {
    // Each empty peek moves the clock on by 4.
    plat::test::SetIdleTick(4);
    plat::test::ScheduleInput(10, plat::test::Key('T'));
    MSG m;
    int emptyPeeks = 0;
    while (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE) && emptyPeeks < 100)
        ++emptyPeeks;
    EXPECT_EQ(m.message, UINT{WM_KEYDOWN});
    EXPECT_EQ(emptyPeeks, 3) << "the clock read 0, 4, 8 and the key came at 12";
    EXPECT_EQ(m.time, 12u);
}

TEST_F(ScheduledInputTest, WithoutAnActiveWindowInputIsDropped) {
    DestroyWindow(m_window);
    plat::test::ScheduleInput(0, plat::test::Key('X'));
    EXPECT_TRUE(Keys().empty());
    // Zero shows that the key was taken and discarded, not held for a later window.
    EXPECT_EQ(plat::test::PendingInput(), 0u);
}

} // namespace
