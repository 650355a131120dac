// The Wayland backend's buffers and their damage: a buffer the compositor holds is never
// painted, a reused one is brought up to date where it lags, and the tiles of many frames
// make one set.
#include "platform/backend/picture/picture.h"
#include "platform/backend/wayland/buffer_pool.h"
#include "platform/backend/wayland/damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using plat::Picture;
using plat::wayland::BufferPool;
using plat::wayland::Damage;
using plat::wayland::ShmBuffer;

// Checks the two parts that let the Wayland backend repaint only what changed: Damage, a set of
// picture tiles, and BufferPool, which hands out shared-memory buffers. A frame takes a buffer
// with Acquire, paints it and passes it to Committed with the frame's damage. That marks the
// buffer busy, empties its own stale set and adds the damage to the stale sets of the other
// buffers. Released, called with the handle, makes the buffer available again. The pool runs here
// on hooks that stand for the compositor and record their calls.
constexpr int kW = Picture::kTileWidth;
constexpr int kH = Picture::kTileHeight;

// RECT is a plain C struct without operator==, so EXPECT_EQ cannot compare two of them.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The order of the runs counts: bands from the top down, and left to right within a band. A failed
// ASSERT_EQ leaves only this helper, which keeps the loop from indexing past the shorter list; the
// calling test goes on.
void ExpectRuns(const Damage& d, const std::vector<RECT>& expected, const char* what) {
    const std::vector<RECT> runs = d.Runs();
    ASSERT_EQ(runs.size(), expected.size()) << what;
    for (size_t i = 0; i < runs.size(); ++i)
        EXPECT_TRUE(SameRect(runs[i], expected[i]))
            << what << " run " << i << ": " << runs[i].left << "," << runs[i].top << " "
            << runs[i].right << "," << runs[i].bottom;
}

TEST(WaylandDamage, RectanglesBecomeRunsOfWholeTilesClippedToThePicture) {
    const struct Case {
        const char* name;
        // Right and bottom are exclusive, so {5, 5, 5, 9} has no width and adds nothing, and {-10,
        // -10, 0, 0} ends just before the picture.
        std::vector<RECT> added;
        // Neighbouring tiles of one band join into one run, but bands stay apart. The rectangle
        // from (95, 45) touches the last two columns and the last two bands, which makes two runs,
        // both cut at x 100 and the lower one at y 50.
        std::vector<RECT> runs;
    } cases[] = {
        {"nothing", {}, {}},
        {"one pixel", {{40, 20, 41, 21}}, {{kW, kH, 2 * kW, 2 * kH}}},
        {"across two tiles", {{kW - 1, 0, kW + 1, 1}}, {{0, 0, 2 * kW, kH}}},
        {"twice the same", {{0, 0, 5, 5}, {1, 1, 3, 3}}, {{0, 0, kW, kH}}},
        {"apart in a band",
         {{0, 0, 1, 1}, {3 * kW, 0, 3 * kW + 1, 1}},
         {{0, 0, kW, kH}, {3 * kW, 0, 100, kH}}},
        {"at the ragged edges",
         {{95, 45, 200, 200}},
         {{2 * kW, 2 * kH, 100, 3 * kH}, {2 * kW, 3 * kH, 100, 50}}},
        {"outside", {{-10, -10, 0, 0}, {100, 0, 120, 10}, {5, 5, 5, 9}}, {}},
    };
    for (const Case& c : cases) {
        Damage d;
        d.Reset(100, 50); // 4 x 4 tiles, the last of each narrower
        for (const RECT& r : c.added)
            d.Add(r);
        EXPECT_EQ(d.Empty(), c.runs.empty()) << c.name;
        ExpectRuns(d, c.runs, c.name);
    }
}

// Tiles of differently sized pictures do not correspond, so Add and Remove must leave the set as
// it was when the sizes differ.
TEST(WaylandDamage, SetsCombineOnlyWithSetsOfTheSameSize) {
    Damage a, b, other;
    a.Reset(100, 50);
    b.Reset(100, 50);
    other.Reset(200, 50);
    a.Add(RECT{0, 0, 1, 1});
    b.Add(RECT{kW, 0, kW + 1, 1});
    other.AddAll();
    a.Add(other);
    ExpectRuns(a, {{0, 0, kW, kH}}, "another size adds nothing");
    a.Add(b);
    ExpectRuns(a, {{0, 0, 2 * kW, kH}}, "the union");
    a.Remove(b);
    ExpectRuns(a, {{0, 0, kW, kH}}, "the difference");
    a.Remove(other);
    ExpectRuns(a, {{0, 0, kW, kH}}, "another size removes nothing");
    a.AddAll();
    ExpectRuns(
        a, {{0, 0, 100, kH}, {0, kH, 100, 2 * kH}, {0, 2 * kH, 100, 3 * kH}, {0, 3 * kH, 100, 50}},
        "all");
    a.Clear();
    EXPECT_TRUE(a.Empty());
    EXPECT_TRUE(a.Runs().empty());
}

class WaylandBufferPoolTest : public testing::Test {
protected:
    bool failMaking_ = false;
    // Raised before use, so the first handle is 1 and none is null, which is what the making hook
    // returns for failure.
    uintptr_t handles_ = 0;
    std::vector<int> made_;
    std::vector<void*> destroyed_;
    // Last: its end lets go of its buffers through the hooks above.
    BufferPool pool_{[this](const ShmBuffer& b) -> void* {
                         if (failMaking_)
                             return nullptr;
                         made_.push_back(b.width);
                         return reinterpret_cast<void*>(++handles_);
                     },
                     [this](void* handle) { destroyed_.push_back(handle); }};
};

TEST_F(WaylandBufferPoolTest, ANewBufferIsBlackMemoryOfItsRows) {
    ShmBuffer* b = pool_.Acquire(33, 7, 640, 480);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->stride, 33 * 4);
    // Four bytes a pixel and no padding: 33 * 4 = 132 bytes a row, 924 for 7 rows.
    EXPECT_EQ(b->bytes, size_t{33 * 4 * 7});
    EXPECT_GE(b->fd, 0);
    EXPECT_FALSE(b->painted);
    EXPECT_TRUE(std::all_of(b->pixels, b->pixels + b->bytes, [](uint8_t v) { return v == 0; }));
    b->pixels[b->bytes - 1] = 1; // all of it is there to write
    EXPECT_EQ(pool_.Acquire(33, 7, 640, 480), b) << "not held: the same again";
    EXPECT_EQ(pool_.Acquire(0, 7, 640, 480), nullptr) << "an empty size";
    // The size would be 2^42 bytes, far beyond 32 bits, so a product cut to an int must not pass
    // for a small one.
    EXPECT_EQ(pool_.Acquire(1 << 20, 1 << 20, 640, 480), nullptr) << "a size past memory";
}

TEST_F(WaylandBufferPoolTest, ABufferTheCompositorHoldsIsNeverHandedOut) {
    Damage changed;
    changed.Reset(640, 480);
    std::vector<ShmBuffer*> held;
    for (size_t i = 0; i < BufferPool::kMaxBuffers; ++i) {
        ShmBuffer* b = pool_.Acquire(64, 48, 640, 480);
        ASSERT_NE(b, nullptr) << i;
        EXPECT_EQ(std::count(held.begin(), held.end(), b), 0) << "a held one again";
        // Only the commit makes a buffer held; without it the next Acquire would return the same
        // one.
        pool_.Committed(*b, changed);
        EXPECT_TRUE(b->busy && b->painted);
        held.push_back(b);
    }
    EXPECT_EQ(pool_.Acquire(64, 48, 640, 480), nullptr) << "all held, no more are made";
    EXPECT_EQ(made_.size(), BufferPool::kMaxBuffers);
    pool_.Released(held[1]->handle);
    EXPECT_EQ(pool_.Acquire(64, 48, 640, 480), held[1]);
    pool_.Released(reinterpret_cast<void*>(uintptr_t{999})); // none of ours: nothing
    EXPECT_EQ(pool_.Acquire(64, 48, 640, 480), held[1]);
}

TEST_F(WaylandBufferPoolTest, AReusedBufferLagsByWhatTheOthersShowedSince) {
    Damage first, second;
    first.Reset(640, 480);
    second.Reset(640, 480);
    first.Add(RECT{0, 0, 1, 1});
    second.Add(RECT{100, 100, 101, 101});
    ShmBuffer* a = pool_.Acquire(64, 48, 640, 480);
    pool_.Committed(*a, first);
    ShmBuffer* b = pool_.Acquire(64, 48, 640, 480);
    ASSERT_NE(a, b);
    pool_.Committed(*b, second);
    EXPECT_TRUE(b->stale.Empty()) << "the one committed is the latest";
    // Pixel (100, 100) lies in the fourth column and seventh band, and the stale set holds that
    // whole tile.
    ExpectRuns(a->stale, {{3 * kW, 6 * kH, 4 * kW, 7 * kH}}, "a lags by the second frame");
    pool_.Released(a->handle);
    ASSERT_EQ(pool_.Acquire(64, 48, 640, 480), a);
    pool_.Committed(*a, first);
    EXPECT_TRUE(a->stale.Empty());
    ExpectRuns(b->stale, {{0, 0, kW, kH}}, "b lags by the third");
}

TEST_F(WaylandBufferPoolTest, AnotherSizeOrPictureLetsTheOldBuffersGo) {
    ShmBuffer* a = pool_.Acquire(64, 48, 640, 480);
    // Kept now because the next Acquire destroys this buffer, though it is still held, and a must
    // not be read after that.
    void* first = a->handle;
    pool_.Committed(*a, Damage{});
    ShmBuffer* b = pool_.Acquire(80, 48, 640, 480);
    ASSERT_NE(b, nullptr) << "a held buffer of the old size does not count";
    EXPECT_EQ(destroyed_, std::vector<void*>{first});
    EXPECT_EQ(pool_.Size(), 1u);
    EXPECT_FALSE(b->painted);
    void* second = b->handle;
    // The buffer size is unchanged, but damage is counted in tiles of the picture, so a new
    // picture size also retires the buffers.
    ShmBuffer* c = pool_.Acquire(80, 48, 320, 240);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(destroyed_, (std::vector<void*>{first, second})) << "another picture";
    failMaking_ = true;
    // Without this the free 80 x 48 buffer would be handed out again and the failing hook never
    // reached.
    pool_.Clear();
    EXPECT_EQ(pool_.Acquire(80, 48, 320, 240), nullptr) << "no buffer from the compositor";
    EXPECT_EQ(pool_.Size(), 0u);
}

} // namespace
