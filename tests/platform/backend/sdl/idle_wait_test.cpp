// The empty queue's wait: the display and the window channel are read when they woke the
// thread and now and then all the same, not at every look at the queue; one's readiness never
// counts as the other's.
#include "platform/backend/sdl/idle_wait.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

namespace {

using plat::sdl::IdleWait;
constexpr uint64_t kInterval = IdleWait::kChannelIntervalMs;
constexpr uint64_t kDisplayInterval = IdleWait::kDisplayIntervalMs;

// Two connected sockets; a byte written to one makes the other readable.
struct Pair {
    Pair() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fd), 0); }
    ~Pair() {
        close(fd[0]);
        close(fd[1]);
    }
    void Send() { ASSERT_EQ(write(fd[1], "x", 1), 1); }
    int fd[2] = {-1, -1};
};

TEST(IdleWait, TheChannelIsServedAtStartThenOnlyAtItsInterval) {
    IdleWait wait;
    const struct {
        uint64_t now;
        bool due;
    } looks[] = {
        {1000, true},                  // the first look
        {1000, false},                 // and not again at once
        {1000 + kInterval - 1, false}, // nor before the interval is over
        {1000 + kInterval, true},
        {1000 + kInterval + 1, false},
    };
    for (const auto& look : looks)
        EXPECT_EQ(wait.ChannelDue(look.now), look.due) << "at " << look.now;
}

TEST(IdleWait, TheDisplayIsReadAtStartThenAtItsIntervalOrWhenItsReaderHoldsEvents) {
    Pair display;
    IdleWait wait;
    wait.Watch(display.fd[0], -1);
    const struct {
        uint64_t now;
        bool queued;
        bool due;
    } looks[] = {
        {1000, false, true}, // the first look
        {1001, false, false},
        {1002, true, true}, // events taken in already
        {1000 + kDisplayInterval - 1, false, false},
        {1000 + kDisplayInterval, false, true},
        {1000 + kDisplayInterval + 1, false, false},
    };
    for (const auto& look : looks)
        EXPECT_EQ(wait.DisplayDue(look.now, look.queued), look.due) << "at " << look.now;
}

TEST(IdleWait, ADisplayWithoutAConnectionIsReadAtEveryLook) {
    IdleWait wait;
    wait.Watch(-1, -1);
    for (uint64_t now : {0, 0, 1})
        EXPECT_TRUE(wait.DisplayDue(now, false)) << "at " << now;
}

TEST(IdleWait, WhatWokeTheThreadIsReadAtTheNextLookAndOnlyThat) {
    Pair display, channel;
    IdleWait wait;
    wait.Watch(display.fd[0], channel.fd[0]);
    ASSERT_TRUE(wait.ChannelDue(0));
    ASSERT_TRUE(wait.DisplayDue(0, false));

    display.Send();
    EXPECT_FALSE(wait.Wait(10'000'000)) << "returns at once: the display is readable";
    EXPECT_FALSE(wait.ChannelDue(1)) << "input on the display is not the channel's";
    EXPECT_TRUE(wait.DisplayDue(1, false)) << "input came";
    EXPECT_FALSE(wait.DisplayDue(2, false)) << "read once";

    char byte;
    ASSERT_EQ(read(display.fd[0], &byte, 1), 1);
    channel.Send();
    EXPECT_FALSE(wait.Wait(10'000'000));
    EXPECT_FALSE(wait.DisplayDue(3, false)) << "a request on the channel is not input";
    EXPECT_TRUE(wait.ChannelDue(3)) << "someone waits on the channel";
    EXPECT_FALSE(wait.ChannelDue(4)) << "served once";
}

TEST(IdleWait, WithNothingToWatchItOnlySleeps) {
    IdleWait wait;
    wait.Watch(-1, -1);
    ASSERT_TRUE(wait.ChannelDue(0));
    EXPECT_TRUE(wait.Wait(1000)) << "its time passed";
    EXPECT_FALSE(wait.ChannelDue(1)) << "nothing woke it";
}

} // namespace
