// The empty queue's wait: the window channel is served when it woke the thread and now and then
// for late requests, not at every look at the queue; the display's connection never counts as
// the channel's.
#include "platform/backend/sdl/idle_wait.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

namespace {

using plat::sdl::IdleWait;
constexpr uint64_t kInterval = IdleWait::kChannelIntervalMs;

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

TEST(IdleWait, AChannelThatWokeTheThreadIsServedAtTheNextLook) {
    Pair display, channel;
    IdleWait wait;
    wait.Watch(display.fd[0], channel.fd[0]);
    ASSERT_TRUE(wait.ChannelDue(0));

    display.Send();
    wait.Wait(1000); // returns at once: the display is readable
    EXPECT_FALSE(wait.ChannelDue(1)) << "input on the display is not the channel's";

    channel.Send();
    wait.Wait(1000);
    EXPECT_TRUE(wait.ChannelDue(2)) << "someone waits on the channel";
    EXPECT_FALSE(wait.ChannelDue(3)) << "served once";
}

TEST(IdleWait, WithNothingToWatchItOnlySleeps) {
    IdleWait wait;
    wait.Watch(-1, -1);
    ASSERT_TRUE(wait.ChannelDue(0));
    wait.Wait(1);
    EXPECT_FALSE(wait.ChannelDue(1));
}

} // namespace
