// The ring of shared memory the display reads areas from: areas follow each other, wrap to
// the start, and bytes the server may still read are used again only once it has read them.
#include "platform/backend/sdl/put_ring.h"

#include <gtest/gtest.h>

namespace {

using plat::sdl::PutRing;

TEST(PutRing, AreasFollowEachOtherAndWaitOnlyForRequestsOverTheirBytes) {
    PutRing ring(100);
    const struct {
        size_t bytes;
        uint64_t request; // of the put that reads it
        size_t offset;
        uint64_t awaits;
        uint64_t processed; // what the server is known to have done afterwards, or 0
    } areas[] = {
        {40, 11, 0, 0, 0},    {40, 12, 40, 0, 0},
        {30, 13, 0, 11, 0},  // does not fit before the end: the start, still read by 11
        {20, 14, 30, 12, 0}, // over the rest of 11's bytes and 12's first
        {20, 15, 50, 12, 13}, {40, 16, 0, 14, 0}, // 13 processed: 14 still reads bytes 30-50
        {10, 17, 40, 14, 17}, {50, 18, 50, 0, 0}, // all processed
    };
    for (const auto& a : areas) {
        const auto place = ring.Reserve(a.bytes);
        ASSERT_TRUE(place.has_value()) << a.request;
        EXPECT_EQ(place->offset, a.offset) << a.request;
        EXPECT_EQ(place->awaits, a.awaits) << a.request;
        ring.Sent(a.request);
        if (a.processed)
            ring.Processed(a.processed);
    }
}

TEST(PutRing, AnAreaLargerThanTheRingOrEmptyHasNoPlace) {
    PutRing ring(64);
    EXPECT_FALSE(ring.Reserve(65).has_value());
    EXPECT_FALSE(ring.Reserve(0).has_value());
    EXPECT_TRUE(ring.Reserve(64).has_value());
    EXPECT_FALSE(PutRing().Reserve(1).has_value());
}

TEST(PutRing, AReservationNotSentLeavesItsBytesFree) {
    PutRing ring(64);
    ASSERT_EQ(ring.Reserve(32)->offset, 0u);
    EXPECT_EQ(ring.Reserve(16)->offset, 0u) << "nothing was sent from the first";
    ring.Sent(5);
    EXPECT_EQ(ring.Reserve(16)->offset, 16u);
}

} // namespace
