// The multimedia clock and the calendar as the virtual machine drives them.
#include "tests/support/platform_fixture.h"

#include <windows.h>
#include <mmsystem.h>

#include <ctime>

namespace {

using ClockTest = PlatformTest;

TEST_F(ClockTest, CalendarTimeIsTheConfiguredOne) {
    for (int64_t seconds : {int64_t{0}, int64_t{946684800}, int64_t{4102444800}}) {
        plat::test::SetCalendarTime(seconds);
        // Starting from -1 shows that time really writes through the pointer. With 0 here, the
        // first case would pass even if out were left untouched.
        time_t out = -1;
        EXPECT_EQ(static_cast<int64_t>(time(&out)), seconds);
        EXPECT_EQ(static_cast<int64_t>(out), seconds);
        EXPECT_EQ(static_cast<int64_t>(time(nullptr)), seconds);
    }
}

TEST_F(ClockTest, VirtualClockStartsAtZeroAfterReset) {
    EXPECT_EQ(timeGetTime(), 0u);
    // The argument is the clock's starting value, so the first reading is 500 with nothing
    // advanced.
    plat::test::UseVirtualClock(500);
    EXPECT_EQ(timeGetTime(), 500u);
}

TEST_F(ClockTest, SetAndAdvanceWrapAt32Bits) {
    struct Case {
        uint32_t set, advance, expected;
    };
    // Sums are taken modulo 2^32: 0xFFFFFFF0 + 0x20 is 0x100000010, of which 0x10 is kept.
    const Case cases[] = {
        {0, 16, 16},
        {1000, 0, 1000},
        {0xFFFFFFF0u, 0x10, 0},
        {0xFFFFFFF0u, 0x20, 0x10},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFEu},
        {5, 0x80000000u, 0x80000005u},
    };
    for (const Case& c : cases) {
        plat::test::SetClock(c.set);
        EXPECT_EQ(timeGetTime(), c.set);
        plat::test::AdvanceClock(c.advance);
        EXPECT_EQ(timeGetTime(), c.expected) << c.set << " + " << c.advance;
        EXPECT_EQ(plat::test::Clock(), c.expected);
    }
}

TEST_F(ClockTest, IdleTickMovesTheClockOnEachEmptyPeek) {
    // Two steps below the top of the range, so the first tick of 3 also has to wrap: 0xFFFFFFFE +
    // 3 keeps 1, and the next empty peek gives 4.
    plat::test::SetClock(0xFFFFFFFEu);
    plat::test::SetIdleTick(3);
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(timeGetTime(), 1u) << "wrapped";
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(timeGetTime(), 4u);
    // A post to a null window goes to the thread's own queue, so the next peek has something to
    // return.
    PostMessageA(nullptr, WM_USER, 0, 0);
    EXPECT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(timeGetTime(), 4u) << "a message was retrieved: no tick";
    plat::test::SetIdleTick(0);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(timeGetTime(), 4u);
}

TEST_F(ClockTest, RealClockDoesNotTick) {
    plat::test::UseRealClock();
    plat::test::SetIdleTick(1000000);
    uint32_t before = timeGetTime();
    MSG m;
    PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);
    // The unsigned difference stays right even if the clock wraps between the two readings.
    EXPECT_LT(timeGetTime() - before, 1000000u) << "the idle tick drives only the virtual clock";
}

} // namespace
