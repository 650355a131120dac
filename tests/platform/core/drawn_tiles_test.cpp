// The map of drawn tiles: the runs it gives cover exactly the tiles of the boxes marked, cut
// at the buffer's edges, in buffers wider than one word of tiles, and in the map of the same
// size marked along with it.
#include "platform/core/drawn_tiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Box {
    int left, top, right, bottom; // ends included
};

TEST(DrawnTilesTest, RunsCoverTheTilesOfTheMarkedBoxes) {
    using plat::DrawnTiles;
    struct Case {
        const char* name;
        int width, height;
        std::vector<Box> boxes;
    };
    const Case cases[] = {
        {"none", 640, 480, {}},
        {"one pixel", 640, 480, {{17, 9, 17, 9}}},
        {"tile corners", 640, 480, {{15, 3, 16, 4}}},
        {"whole buffer", 640, 480, {{0, 0, 639, 479}}},
        {"cut edges", 650, 10, {{640, 8, 649, 9}, {0, 0, 0, 0}}},
        // 132 tiles across: three words a row, runs across their boundaries.
        {"three words", 2100, 9, {{1000, 0, 1100, 5}, {2040, 2, 2099, 8}, {0, 4, 2099, 4}}},
        {"adjacent boxes", 640, 16, {{0, 0, 15, 3}, {16, 0, 47, 3}, {100, 12, 101, 15}}},
    };
    for (const Case& c : cases) {
        DrawnTiles tiles, along;
        tiles.Reset(c.width, c.height);
        along.Reset(c.width, c.height);
        ASSERT_TRUE(tiles.SameSize(along)) << c.name;
        std::vector<int> expected(static_cast<size_t>(c.width * c.height), 0);
        for (const Box& b : c.boxes) {
            // The second box marks both maps in one call, the others each in its own.
            if (&b - c.boxes.data() == 1) {
                tiles.Mark(b.left, b.top, b.right, b.bottom, &along);
            } else {
                tiles.Mark(b.left, b.top, b.right, b.bottom);
                along.Mark(b.left, b.top, b.right, b.bottom);
            }
            const int x0 = b.left / DrawnTiles::kWidth * DrawnTiles::kWidth;
            const int y0 = b.top / DrawnTiles::kHeight * DrawnTiles::kHeight;
            for (int y = y0;
                 y < c.height && y < (b.bottom / DrawnTiles::kHeight + 1) * DrawnTiles::kHeight;
                 ++y)
                for (int x = x0;
                     x < c.width && x < (b.right / DrawnTiles::kWidth + 1) * DrawnTiles::kWidth;
                     ++x)
                    expected[static_cast<size_t>(y * c.width + x)] = 1;
        }
        for (const DrawnTiles* map : {&tiles, &along}) {
            const char* which = map == &tiles ? "" : ", the map marked along";
            std::vector<int> covered(expected.size(), 0);
            bool inside = true;
            map->ForEachRun([&](int x0, int y0, int x1, int y1) {
                inside = inside && x0 >= 0 && y0 >= 0 && x0 < x1 && y0 < y1 && x1 <= c.width &&
                         y1 <= c.height;
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                        ++covered[static_cast<size_t>(y * c.width + x)];
            });
            EXPECT_TRUE(inside) << c.name << which;
            EXPECT_EQ(covered, expected) << c.name << which;
        }
        tiles.Reset(c.width, c.height);
        int runs = 0;
        tiles.ForEachRun([&](int, int, int, int) { ++runs; });
        EXPECT_EQ(runs, 0) << c.name << ", after a reset";
    }
    DrawnTiles wide, narrow;
    wide.Reset(640, 480);
    narrow.Reset(320, 480);
    EXPECT_FALSE(wide.SameSize(narrow));
}

} // namespace
