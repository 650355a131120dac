// The changes a display has not shown yet, gathered over frames: every tile changed in any of
// them once, told as Picture::Take tells changes.
#include "platform/backend/picture/changed_tiles.h"

#include "platform/backend/picture/picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using plat::ChangedTiles;

bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::vector<RECT> Taken(ChangedTiles& tiles) {
    std::vector<RECT> out;
    tiles.Take(&out);
    return out;
}

TEST(ChangedTiles, TheTilesOfSeveralFramesAreToldOnceInRunsAlongEachBand) {
    ChangedTiles tiles;
    EXPECT_TRUE(tiles.Empty());
    // 100 x 40: four tiles across (the last 4 wide), three bands (the last 8 high).
    tiles.Add({RECT{0, 0, 32, 16}, RECT{64, 16, 100, 32}}, 100, 40);
    tiles.Add({RECT{32, 0, 64, 16}, RECT{64, 16, 96, 32}, RECT{0, 32, 32, 40}}, 100, 40);
    EXPECT_FALSE(tiles.Empty());
    const std::vector<RECT> expected{RECT{0, 0, 64, 16}, RECT{64, 16, 100, 32},
                                     RECT{0, 32, 32, 40}};
    const std::vector<RECT> taken = Taken(tiles);
    ASSERT_EQ(taken.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(taken[i] == expected[i]) << i << ": " << taken[i].left << "," << taken[i].top
                                             << " - " << taken[i].right << "," << taken[i].bottom;
    EXPECT_TRUE(tiles.Empty());
    EXPECT_TRUE(Taken(tiles).empty()) << "nothing gathered after";
}

TEST(ChangedTiles, AWholeFrameAndANewSizeCoverEverything) {
    ChangedTiles tiles;
    tiles.Add({RECT{0, 0, 32, 16}}, 64, 32);
    tiles.Add({RECT{0, 0, 40, 20}}, 40, 20); // a new size: all of it changed
    const std::vector<RECT> taken = Taken(tiles);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_TRUE(taken[0] == (RECT{0, 0, 40, 16}));
    EXPECT_TRUE(taken[1] == (RECT{0, 16, 40, 20}));
}

TEST(ChangedTiles, RectanglesOutsideThePictureAreClipped) {
    ChangedTiles tiles;
    tiles.Add({RECT{-40, -20, 10, 5}, RECT{60, 30, 900, 900}}, 64, 32);
    const std::vector<RECT> taken = Taken(tiles);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_TRUE(taken[0] == (RECT{0, 0, 32, 16}));
    EXPECT_TRUE(taken[1] == (RECT{32, 16, 64, 32}));
}

} // namespace
