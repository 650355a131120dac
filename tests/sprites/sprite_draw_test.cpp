// Retained drawing of sprites: clipping against surface and target, the change test, and the
// records that Draw, Invalidate and destruction queue.
#include "tests/sprites/sprite_fixture.h"

#include <gtest/gtest.h>

#include <climits>

using namespace display_test;

namespace {

// Checks what drawing a sprite leaves behind: the clipped rectangles and change flags on the
// sprite, and the records waiting in the update list. The fixture creates the display first, and
// its sprites only log their blits, so the tests read sprite fields and QueuedRecords instead of
// the screen. Many tests draw the same place twice to use up the first-draw change before they
// cause the one under test. Later tests cover destruction, rebinding, failed calls and Fill.
struct ClipCase {
    const char* name;
    int x;
    int y;
    bool part; // DrawPart with source, else Draw
    RECT source;
    RECT dest;    // expected m_destRect
    RECT clipped; // expected m_srcRect
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of raw bytes.
void PrintTo(const ClipCase& c, std::ostream* out) {
    *out << c.name;
}

// The surface is 32 x 32 and the target 640 x 480. What is cut from one rectangle is cut from the
// other: x = -10 moves the source left to 10 and keeps 22 columns. Rectangles with nothing visible
// stay inverted instead of being reset: x = 700 overshoots by 92, so the source right becomes 32 -
// 92 = -60. In FarAway, x = INT_MIN gives the values of -INT_MAX, whose negation fits an int.
const ClipCase kClipCases[] = {
    {"Inside", 100, 200, false, {}, {100, 200, 132, 232}, {0, 0, 32, 32}},
    {"LeftEdge", -10, 5, false, {}, {0, 5, 22, 37}, {10, 0, 32, 32}},
    {"BottomRightCorner", 630, 470, false, {}, {630, 470, 640, 480}, {0, 0, 10, 10}},
    {"BeyondTheRight", 700, 0, false, {}, {700, 0, 640, 32}, {0, 0, -60, 32}},
    {"TopLeftOutside", -40, -40, false, {}, {0, 0, -8, -8}, {40, 40, 32, 32}},
    {"SourceClampedWithoutMoving", 10, 10, true, {-5, 0, 20, 20}, {10, 10, 30, 30}, {0, 0, 20, 20}},
    {"SourceBeyondTheSurface", 0, 0, true, {16, 16, 100, 100}, {0, 0, 16, 16}, {16, 16, 32, 32}},
    {"InvertedSource", 5, 5, true, {20, 20, 10, 10}, {5, 5, -5, -5}, {20, 20, 10, 10}},
    {"FarAway",
     INT_MIN,
     INT_MAX,
     false,
     {},
     {0, INT_MAX, 32 - INT_MAX, 480},
     {INT_MAX, 0, 32, INT_MIN + 481}},
};

class ClipTest : public SpriteTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipTest, StoresTheClippedRectangles) {
    const ClipCase& c = GetParam();
    auto sprite = MakeSprite();
    const int result = c.part ? sprite->DrawPart(c.x, c.y, &c.source) : sprite->Draw(c.x, c.y);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(sprite->m_destRect, c.dest);
    EXPECT_EQ(sprite->m_srcRect, c.clipped);
    const auto records = QueuedRecords();
    // One record is expected in every case, even when the clipped rectangle is inverted and
    // nothing would show.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].newRect, c.dest);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClipTest, ::testing::ValuesIn(kClipCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteTest, DrawRecordCarriesTheNewAndTheShownPlace) {
    auto sprite = MakeSprite();
    // Set by hand to a place unlike the new one, so that a mix-up of newRect and oldRect shows.
    sprite->m_shownDestRect = {1, 2, 3, 4};
    sprite->Draw(10, 20);
    const auto records = QueuedRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].sprite, sprite.get());
    EXPECT_EQ(records[0].target, display->m_backBuffer);
    EXPECT_EQ(records[0].type, UPDATE_DRAW);
    EXPECT_EQ(records[0].newRect, (RECT{10, 20, 42, 52}));
    EXPECT_EQ(records[0].oldRect, (RECT{1, 2, 3, 4}));
    EXPECT_EQ(records[0].next, nullptr);
}

TEST_F(SpriteTest, FirstDrawIsAChangeAndARepeatIsNot) {
    auto sprite = MakeSprite();
    sprite->Draw(10, 10);
    EXPECT_EQ(sprite->m_needsRedraw, 1);
    EXPECT_EQ(sprite->m_drawnAlpha, 1.0f);
    sprite->Draw(10, 10);
    EXPECT_EQ(sprite->m_needsRedraw, 0);
    // The unchanged repeat is queued as well; only m_needsRedraw tells the two draws apart.
    EXPECT_EQ(QueuedRecords().size(), 2u);
    sprite->Draw(11, 10);
    EXPECT_EQ(sprite->m_needsRedraw, 1);
    EXPECT_EQ(sprite->m_destRect.left, 11);
}

TEST_F(SpriteTest, NewAlphaIsAChangeAndPendingContentChangeStays) {
    auto sprite = MakeSprite();
    sprite->Draw(10, 10);
    sprite->SetAlpha(0.5f);
    ASSERT_EQ(sprite->Fill(nullptr, RGB(0, 0, 0)), 1);
    // Both causes must be pending before the next draw, or the order in which they are consumed
    // would not be tested.
    ASSERT_EQ(sprite->m_contentChanged, 1);

    sprite->Draw(10, 10); // the alpha decides; the content change waits
    EXPECT_EQ(sprite->m_needsRedraw, 1);
    EXPECT_EQ(sprite->m_drawnAlpha, 0.5f);
    EXPECT_EQ(sprite->m_contentChanged, 1);
    sprite->Draw(10, 10); // now the content change is consumed
    EXPECT_EQ(sprite->m_needsRedraw, 1);
    EXPECT_EQ(sprite->m_contentChanged, 0);
    sprite->Draw(10, 10);
    EXPECT_EQ(sprite->m_needsRedraw, 0);
}

TEST_F(SpriteTest, LoadedBitmapMakesTheNextDrawAChange) {
    const BitmapFile bitmap = WriteBitmapFile("qel_sprite.bmp", 4, 2, std::vector<COLORREF>(8));
    // This refers into bitmap, which therefore has to stay in scope while the path is used.
    const std::string& path = bitmap.path;
    auto sprite = MakeSprite();
    sprite->Draw(10, 10);
    sprite->Draw(10, 10);
    // The flag must be down here, so that the 1 after loading can only come from the new bitmap.
    ASSERT_EQ(sprite->m_needsRedraw, 0);
    ASSERT_EQ(sprite->LoadBitmap(path.c_str(), 0, 0, 1), 1);
    EXPECT_EQ(sprite->m_contentChanged, 1);
    EXPECT_EQ(sprite->m_colorKeyed, 0);
    EXPECT_EQ(sprite->m_target, display->m_backBuffer);
    sprite->Draw(10, 10);
    EXPECT_EQ(sprite->m_needsRedraw, 1);
    EXPECT_EQ(sprite->m_contentChanged, 0);
    // The size now follows the 4 x 2 bitmap, not the 32 x 32 surface the sprite was created with.
    EXPECT_EQ(sprite->m_destRect, (RECT{10, 10, 14, 12}));
}

TEST_F(SpriteTest, LoadBitmapPlacesItsSurfaceAsAsked) {
    const BitmapFile bitmap = WriteBitmapFile("qel_sprite.bmp", 4, 2, std::vector<COLORREF>(8));
    const std::string& path = bitmap.path;
    auto sprite = MakeSprite();
    ASSERT_EQ(sprite->LoadBitmap(path.c_str(), 1, 1, 0), 1);
    EXPECT_TRUE(sprite->m_surface->caps & DDSCAPS_SYSTEMMEMORY);
    EXPECT_EQ(sprite->m_surface->fromFile, 1);
    EXPECT_EQ(sprite->m_colorKeyed, 1);

    const std::string missing = ::testing::TempDir() + "qel_missing.bmp";
    EXPECT_EQ(sprite->LoadBitmap(missing.c_str(), 1, 0, 0), 0);
    // A failed load does not keep the previous surface. The sprite is left without one, and Draw
    // then returns 0.
    EXPECT_EQ(sprite->m_surface, nullptr);
    EXPECT_EQ(sprite->Draw(0, 0), 0);
}

// A mask without pixels, which is enough because the recording sprite never blends. Tests set
// changed by hand and read the number of Restore calls from restores.
class FlagMask : public SpriteMask {
public:
    void GetBits(BYTE** bits, int* pitch) override {
        *bits = nullptr;
        *pitch = 0;
    }
    int Restore() override { return ++restores; }
    int HasChanged() override { return changed; }
    int changed = 0;
    int restores = 0;
};

TEST_F(SpriteTest, ChangedMaskIsAChangeAndRestoreReachesIt) {
    auto sprite = MakeSprite();
    auto* mask = new FlagMask;
    sprite->m_mask = mask; // the sprite owns and deletes it
    sprite->Draw(10, 10);
    sprite->Draw(10, 10);
    EXPECT_EQ(sprite->m_needsRedraw, 0);
    // Position, alpha and content stay as they were, so the mask is the only reason for the next
    // redraw.
    mask->changed = 1;
    sprite->Draw(10, 10);
    EXPECT_EQ(sprite->m_needsRedraw, 1);
    sprite->Restore();
    EXPECT_EQ(mask->restores, 1);
}

TEST_F(SpriteTest, InvalidateQueuesAnEraseRecord) {
    auto sprite = MakeSprite();
    sprite->Draw(10, 10);
    sprite->Invalidate();
    EXPECT_EQ(sprite->m_contentChanged, 1);
    const auto records = QueuedRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].type, UPDATE_ERASE);
    // Invalidate takes no place; the erase record carries the one stored by the last Draw.
    EXPECT_EQ(records[1].newRect, (RECT{10, 10, 42, 42}));
}

TEST_F(SpriteTest, DestroyingABoundSpriteQueuesOneEraseRecordAndDropsItsDraws) {
    auto other = MakeSprite("OTHER");
    auto sprite = MakeSprite();
    // Kept only to compare addresses in the records; it must not be dereferenced after the reset.
    const qelSprite* gone = sprite.get();
    // Counted with both sprites alive, so that destroying one must leave exactly one entry fewer.
    const size_t entries = CacheEntries(*display).size();
    other->Draw(0, 0);
    sprite->Draw(10, 10);
    sprite->m_shownDestRect = {5, 5, 37, 37};
    sprite.reset();

    const auto records = QueuedRecords();
    // The two draws queued two records. Destruction removes the sprite's own draw and appends its
    // erase, which leaves two again, with the other sprite's draw still first.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].sprite, other.get());
    EXPECT_EQ(records[1].sprite, gone);
    EXPECT_EQ(records[1].type, UPDATE_ERASE);
    EXPECT_EQ(records[1].target, display->m_backBuffer);
    EXPECT_EQ(records[1].newRect, (RECT{10, 10, 42, 42}));
    EXPECT_EQ(records[1].oldRect, (RECT{5, 5, 37, 37}));
    // The removed draw was the last record, so the tail has to move on to the appended erase.
    EXPECT_EQ(g_updateList.tail->sprite, gone);
    EXPECT_EQ(CacheEntries(*display).size(), entries - 1);
}

// The inner braces end the sprite's life before the queue is read.
TEST_F(SpriteTest, DestroyingAnUnboundSpriteQueuesNothing) {
    { RecordingSprite never(&blits); }
    EXPECT_TRUE(QueuedRecords().empty());
}

TEST_F(SpriteTest, SpritesWithoutPixelsOrPlaceDrawNothing) {
    RecordingSprite unbound(&blits);
    EXPECT_EQ(unbound.Draw(0, 0), 0);
    unbound.Invalidate();

    // Bound before the display had a back buffer: no target.
    ASSERT_EQ(g_alphaDestSprite->m_target, nullptr);
    EXPECT_EQ(g_alphaDestSprite->Draw(0, 0), 0);
    g_alphaDestSprite->Invalidate();

    // An entry whose surface could not be restored.
    auto lost = MakeSprite();
    lost->m_surface->surface->Release();
    // Cleared after the release so that nothing can reach the freed surface through the entry.
    lost->m_surface->surface = nullptr;
    EXPECT_EQ(lost->Draw(0, 0), 0);
    EXPECT_EQ(lost->Fill(nullptr, 0), 0);

    // Covers all three sprites at once. The lost one is still alive here, so its destruction
    // cannot affect the check.
    EXPECT_TRUE(QueuedRecords().empty());
}

TEST_F(SpriteTest, RebindingReleasesThePreviousEntry) {
    const size_t entries = CacheEntries(*display).size();
    auto sprite = MakeSprite("FIRST");
    ASSERT_EQ(CacheEntries(*display).size(), entries + 1);
    ASSERT_EQ(sprite->Create("SECOND", 0, 8, 4, 0, 0, 1), 1);
    EXPECT_EQ(CacheNames(*display).back(), "SECOND");
    // Still one above the start: the entry of FIRST went when SECOND was bound.
    EXPECT_EQ(CacheEntries(*display).size(), entries + 1);
    EXPECT_EQ(sprite->m_colorKeyed, 0);
    SIZE size;
    EXPECT_EQ(sprite->GetSize(&size), &size);
    EXPECT_EQ(size.cx, 8);
    EXPECT_EQ(size.cy, 4);

    plat::test::FailCall("IDirectDraw7::CreateSurface");
    EXPECT_EQ(sprite->Create("THIRD", 0, 8, 4, 0, 0, 1), 0);
    EXPECT_EQ(sprite->m_surface, nullptr);
    // The entry of SECOND is gone although THIRD could not be made, so a failed Create leaves the
    // sprite unbound, with size 0.
    EXPECT_EQ(CacheEntries(*display).size(), entries);
    sprite->GetSize(&size);
    EXPECT_EQ(size.cx, 0);
}

TEST_F(SpriteTest, FillWritesTheMatchedColour) {
    auto sprite = MakeSprite();
    ASSERT_EQ(sprite->Fill(nullptr, RGB(255, 0, 0)), 1);
    EXPECT_EQ(PixelAt(sprite->GetSurface(), 0, 0), 0xF800u);
    EXPECT_EQ(PixelAt(sprite->GetSurface(), 31, 31), 0xF800u);
    // Cleared so that the final check proves the partial fill sets the flag by itself.
    sprite->m_contentChanged = 0;
    const RECT area = {4, 4, 8, 8};
    ASSERT_EQ(sprite->Fill(&area, RGB(0, 0, 255)), 1);
    EXPECT_EQ(PixelAt(sprite->GetSurface(), 4, 4), 0x001Fu);
    // Right and bottom are exclusive, so (8, 8) lies just outside the area and keeps the red of
    // the first fill.
    EXPECT_EQ(PixelAt(sprite->GetSurface(), 8, 8), 0xF800u);
    EXPECT_EQ(sprite->m_contentChanged, 1);
}

TEST_F(SpriteTest, FailedFillLeavesTheContentFlag) {
    auto sprite = MakeSprite();
    plat::test::FailCall("IDirectDrawSurface7::Blt");
    EXPECT_EQ(sprite->Fill(nullptr, 0), 0);
    // The flag goes up only when the fill succeeds; a failed one must not cause a redraw.
    EXPECT_EQ(sprite->m_contentChanged, 0);
}

} // namespace
