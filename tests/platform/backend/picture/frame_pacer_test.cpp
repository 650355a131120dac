// The pace of frames on a display that refreshes: one a refresh, the rest held to the next,
// and the wake of a thread with nothing to do at the next refresh, on a whole millisecond.
#include "platform/backend/picture/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

using plat::FramePacer;

TEST(FramePacer, OneFrameARefreshGoesAtOnceAndALaterOneWaitsForTheNext) {
    FramePacer pacer;
    pacer.SetRefresh(50); // 20 ms
    const struct {
        uint64_t now;
        bool offer; // a frame comes (else the thread looks for a held one)
        bool shown; // it goes to the display now
    } steps[] = {
        {1000, true, true},    // the first frame starts the refreshes
        {5000, true, false},   // another in the same 20 ms: held
        {12000, true, false},  // and another: still one held
        {20999, false, false}, // its refresh has not come
        {21000, false, true},  // now it has
        {21500, false, false}, // taken: nothing held
        {30000, true, false},  // a frame in the interval the held one went in
        {41000, true, true},   // the first of its interval goes at once, the held with it
        {41100, false, false}, // nothing is held after that
        {200000, true, true},  // after a long pause, at once
    };
    for (const auto& step : steps)
        EXPECT_EQ(step.offer ? pacer.Offer(step.now) : pacer.TakeHeld(step.now), step.shown)
            << "at " << step.now << " us";
}

TEST(FramePacer, ThreadsWakeAtTheNextRefreshOnAWholeMillisecond) {
    const struct {
        double hz;
        uint64_t firstFrame, now, wake;
    } cases[] = {
        {60, 1000, 1000, 18000},  // 16 667 us after the first frame, rounded up
        {60, 1000, 17000, 18000}, // closer to it
        {60, 1000, 17667, 35000}, // in the next interval: the one after
        {50, 0, 0, 20000},        // on a whole millisecond already
        {0, 0, 0, 17000},         // an unknown refresh is taken as 60 a second
        {144, 500, 1000, 8000},   // 6944 us
    };
    for (const auto& c : cases) {
        FramePacer pacer;
        pacer.SetRefresh(c.hz);
        ASSERT_TRUE(pacer.Offer(c.firstFrame));
        EXPECT_EQ(pacer.WakeAt(c.now), c.wake) << c.hz << " Hz, at " << c.now << " us";
    }
}

TEST(FramePacer, ThreadsWaitForTheRefreshBeforeAnyFrame) {
    FramePacer pacer;
    pacer.SetRefresh(50);
    EXPECT_EQ(pacer.WakeAt(3200), 24000u);
}

// A step due by the refresh may show on a millisecond clock only at the next millisecond: a
// wake on time that brought no frame is followed by one a millisecond later, once.
TEST(FramePacer, AWakeForARefreshThatBringsNoFrameIsTriedAgainOneMillisecondLater) {
    FramePacer pacer;
    pacer.SetRefresh(50);
    ASSERT_TRUE(pacer.Offer(0));
    EXPECT_EQ(pacer.WakeAt(100), 20000u);
    pacer.Woke(true);
    EXPECT_EQ(pacer.WakeAt(20050), 21000u) << "no frame came: the next millisecond";
    pacer.Woke(true);
    EXPECT_EQ(pacer.WakeAt(21050), 40000u) << "once only: then the next refresh";
    pacer.Woke(true);
    ASSERT_TRUE(pacer.Offer(40100));
    EXPECT_EQ(pacer.WakeAt(40400), 60000u) << "a frame came";
    pacer.Woke(false);
    EXPECT_EQ(pacer.WakeAt(45000), 60000u) << "input woke it, not the refresh";
}

} // namespace
