// ShuffleDitherMatrix: the arithmetic on the generator's values, permutations also when the
// generator yields its largest value, and repeatable orders after the same seed.
#include "sprites/sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The generator's rule, state = state x 214013 + 2531011, run backwards: the seed after which
// the nth call of rand (n = 1 the first) leaves the given state.
uint32_t SeedBefore(uint32_t state, int n) {
    uint32_t inverse = 214013; // Newton's iteration for the inverse modulo 2^32
    for (int i = 0; i < 5; ++i)
        inverse *= 2 - 214013 * inverse;
    for (int i = 0; i < n; ++i)
        state = (state - 2531011u) * inverse;
    return state;
}

std::vector<int> Cells(const qelSprite& sprite) {
    std::vector<int> cells;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            cells.push_back(sprite.m_ditherMatrix[column][row]);
    return cells;
}

bool IsPermutation(std::vector<int> cells) {
    std::sort(cells.begin(), cells.end());
    for (int n = 0; n < 16; ++n)
        if (cells[n] != n)
            return false;
    return true;
}

// The shuffle written out on recorded values of the generator.
std::vector<int> ExpectedCells(const int (&values)[16]) {
    std::vector<int> pool(16), cells;
    for (int n = 0; n < 16; ++n)
        pool[n] = n;
    for (int i = 0; i < 16; ++i) {
        int k = std::min(static_cast<int>(values[i] * (1.0 / 32767) * (16 - i)), 15 - i);
        cells.push_back(pool[k]);
        pool.erase(pool.begin() + k);
    }
    return cells;
}

TEST(DitherMatrix, FollowsTheGeneratorsValues) {
    for (unsigned seed : {1u, 2u, 12345u, 0xDEADBEEFu}) {
        int values[16];
        srand(seed);
        for (int& value : values)
            value = rand();
        qelSprite sprite; // its constructor shuffles once already
        srand(seed);
        sprite.ShuffleDitherMatrix();
        EXPECT_EQ(Cells(sprite), ExpectedCells(values)) << "seed " << seed;
    }
}

TEST(DitherMatrix, IsAPermutationWhenTheGeneratorYields32767) {
    // A state whose bits 16 to 30 are all set makes rand return 32767.
    for (int call = 1; call <= 16; ++call) {
        const unsigned seed = SeedBefore(0x7FFF1234u, call);
        srand(seed);
        for (int n = 1; n < call; ++n)
            rand();
        ASSERT_EQ(rand(), 32767) << "call " << call;

        qelSprite sprite;
        srand(seed);
        sprite.ShuffleDitherMatrix();
        const std::vector<int> cells = Cells(sprite);
        EXPECT_TRUE(IsPermutation(cells)) << "call " << call;
        // 32767 picks the last entry left in the pool: the largest value not yet placed.
        std::vector<int> left;
        for (int n = 0; n < 16; ++n)
            if (std::find(cells.begin(), cells.begin() + call - 1, n) == cells.begin() + call - 1)
                left.push_back(n);
        EXPECT_EQ(cells[call - 1], left.back()) << "call " << call;
    }
}

TEST(DitherMatrix, SameSeedGivesTheSameOrdersToTheSameSequenceOfSprites) {
    std::vector<std::vector<int>> first, second;
    srand(7);
    for (int n = 0; n < 3; ++n)
        first.push_back(Cells(qelSprite()));
    srand(7);
    for (int n = 0; n < 3; ++n)
        second.push_back(Cells(qelSprite()));
    EXPECT_EQ(first, second);
    for (const auto& cells : first)
        EXPECT_TRUE(IsPermutation(cells));
    EXPECT_NE(first[0], first[1]); // successive sprites continue the sequence
}

} // namespace
