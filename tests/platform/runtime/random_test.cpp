// The process-wide generator: the linear congruential rule, its seed and its 15-bit range.
#include "tests/support/platform_fixture.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The rule written out on its own, to check the generator against.
struct ReferenceGenerator {
    uint32_t state;
    int Next() {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
};

TEST(RandomTest, SeedOneGivesTheKnownStart) {
    srand(1);
    std::vector<int> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(rand());
    EXPECT_EQ(first, (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

TEST(RandomTest, FollowsTheRuleForAnySeed) {
    for (uint32_t seed : {0u, 1u, 2u, 12345u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        srand(seed);
        ReferenceGenerator reference{seed};
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(rand(), reference.Next()) << "seed " << seed << ", draw " << i;
    }
}

TEST(RandomTest, SameSeedSameSequence) {
    srand(777);
    std::vector<int> a, b;
    for (int i = 0; i < 20; ++i)
        a.push_back(rand());
    srand(777);
    for (int i = 0; i < 20; ++i)
        b.push_back(rand());
    EXPECT_EQ(a, b);
}

TEST(RandomTest, CoversTheWhole15BitRange) {
    srand(1);
    int low = RAND_MAX, high = 0;
    for (int i = 0; i < (1 << 20); ++i) {
        int value = rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 0x7FFF);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 0x7FFF);
}

// Without srand the generator starts as if seeded with 1: checked in a fresh process.
TEST(RandomDeathTest, UnseededGeneratorStartsAtSeedOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            int first = rand();
            std::fprintf(stderr, "first=%d\n", first);
            std::exit(first == 41 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "first=41");
}

} // namespace
