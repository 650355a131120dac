// The compositor's rectangle arithmetic: the strips of a new area outside an old one, and the
// part of a shown sprite inside a clip rectangle.
#include "sprites/update_list.h"
#include "tests/sprites/recording_sprite.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Piece = std::optional<RECT>;

// Turns a missing strip into "none", so that it differs from a strip that exists but is empty.
std::string Describe(const RECT* rect) {
    std::ostringstream out;
    if (rect)
        out << *rect;
    else
        out << "none";
    return out.str();
}

struct SubtractCase {
    const char* name;
    RECT oldRect;
    RECT newRect;
    // An empty optional means that the slot must come back as a null pointer.
    Piece pieces[4]; // left, top, right, bottom
};

void PrintTo(const SubtractCase& c, std::ostream* out) {
    *out << c.name;
}

// The left strip takes the full height of the new area, the top one the width that remains, the
// right one the height below the top, and the bottom one the rest. In Surrounding that gives 300 +
// 200 + 200 + 100 = 800, which is 900 less the old 100, with no overlap. Disjoint and FirstRepaint
// also expect a strip of zero width: once one strip has taken the whole area, the next may still
// be returned, but empty.
const SubtractCase kSubtractCases[] = {
    {"MovedRight", {10, 10, 42, 42}, {15, 10, 47, 42}, {{}, {}, RECT{42, 10, 47, 42}, {}}},
    {"MovedLeftAndDown",
     {10, 10, 42, 42},
     {5, 20, 37, 52},
     {RECT{5, 20, 10, 52}, {}, {}, RECT{10, 42, 37, 52}}},
    {"Surrounding",
     {10, 10, 20, 20},
     {0, 0, 30, 30},
     {RECT{0, 0, 10, 30}, RECT{10, 0, 30, 10}, RECT{20, 10, 30, 30}, RECT{10, 20, 20, 30}}},
    {"Disjoint",
     {100, 100, 110, 110},
     {0, 0, 10, 10},
     {RECT{0, 0, 10, 10}, RECT{10, 0, 10, 10}, {}, {}}},
    {"Equal", {10, 10, 42, 42}, {10, 10, 42, 42}, {}},
    {"Inside", {0, 0, 100, 100}, {10, 10, 20, 20}, {}},
    {"FirstRepaint",
     {0, 0, 0, 0},
     {15, 10, 47, 42},
     {{}, {}, RECT{15, 10, 47, 42}, RECT{15, 10, 15, 42}}},
    {"MovedUpAndRight",
     {10, 10, 42, 42},
     {20, 0, 52, 32},
     {{}, RECT{20, 0, 52, 10}, RECT{42, 10, 52, 32}, {}}},
};

class SubtractTest : public ::testing::TestWithParam<SubtractCase> {};

TEST_P(SubtractTest, GivesTheStripsInSlotOrder) {
    const SubtractCase& c = GetParam();
    // SubtractRects fills all four slots, with null where there is no strip.
    RECT* pieces[4];
    ASSERT_EQ(SubtractRects(pieces, c.oldRect, c.newRect), 1);
    std::vector<std::string> got, expected;
    for (int i = 0; i < 4; ++i) {
        got.push_back(Describe(pieces[i]));
        expected.push_back(Describe(c.pieces[i] ? &*c.pieces[i] : nullptr));
        // The strips are allocated for the caller, who has to free them; deleting a null slot does
        // nothing.
        delete pieces[i];
    }
    // Comparing the texts of all four slots at once shows the whole result when one is wrong.
    EXPECT_EQ(got, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SubtractTest, ::testing::ValuesIn(kSubtractCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A shown sprite is a pair of rectangles, on the target and in its source; cutting one must cut
// the other by the same amount.
struct ClipCase {
    const char* name;
    RECT clip;
    RECT shownDest;
    RECT shownSrc;
    int result;
    RECT dest; // when result is 1
    RECT src;
};

void PrintTo(const ClipCase& c, std::ostream* out) {
    *out << c.name;
}

// In LeftPartInside the clip cuts the target's left edge from 10 to 20, so the source's left edge
// moves by the same 10, from 5 to 15. Rectangles that merely touch still give 1, with an empty
// result; a gap of one pixel, 11 against 10, gives 0. In FarCoordinates the cut from INT_MIN to 0
// is 2147483648 wide, one more than an int holds, and the source edge is expected to stay at
// INT_MAX.
const ClipCase kClipCases[] = {
    {"LeftPartInside",
     {20, 0, 60, 50},
     {10, 10, 42, 42},
     {5, 0, 37, 32},
     1,
     {20, 10, 42, 42},
     {15, 0, 37, 32}},
    {"TouchingEdges",
     {0, 0, 10, 10},
     {10, 0, 20, 10},
     {0, 0, 10, 10},
     1,
     {10, 0, 10, 10},
     {0, 0, 0, 10}},
    {"WhollyInside",
     {0, 0, 100, 100},
     {10, 20, 42, 52},
     {0, 0, 32, 32},
     1,
     {10, 20, 42, 52},
     {0, 0, 32, 32}},
    {"ClipInsideShown",
     {15, 25, 20, 30},
     {10, 20, 42, 52},
     {0, 0, 32, 32},
     1,
     {15, 25, 20, 30},
     {5, 5, 10, 10}},
    {"RightOfClip", {0, 0, 10, 10}, {11, 0, 20, 10}, {0, 0, 9, 10}, 0, {}, {}},
    {"LeftOfClip", {20, 0, 30, 10}, {0, 0, 10, 10}, {0, 0, 10, 10}, 0, {}, {}},
    {"BelowClip", {0, 0, 10, 10}, {0, 11, 10, 20}, {0, 0, 10, 9}, 0, {}, {}},
    {"AboveClip", {0, 20, 10, 30}, {0, 0, 10, 10}, {0, 0, 10, 10}, 0, {}, {}},
    {"FarCoordinates",
     {0, 0, 10, 10},
     {INT_MIN, 0, 5, 10},
     {INT_MAX, 0, INT_MAX, 10},
     1,
     {0, 0, 5, 10},
     {INT_MAX, 0, INT_MAX, 10}},
};

class ClipBlitTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipBlitTest, GivesTheVisiblePairInsideTheClip) {
    const ClipCase& c = GetParam();
    // The first entry receives the target rectangle and the second the source rectangle.
    RECT out[2] = {};
    ASSERT_EQ(ClipBlitRects(out, c.clip, c.shownDest, c.shownSrc), c.result);
    // With a result of 0 the contents of out are left unchecked, so the table gives empty
    // rectangles there.
    if (c.result) {
        EXPECT_EQ(out[0], c.dest);
        EXPECT_EQ(out[1], c.src);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ClipBlitTest, ::testing::ValuesIn(kClipCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
