// The compositor's passes: which areas are cleared and which blits repaint them.
#include "tests/sprites/sprite_fixture.h"

#include <gtest/gtest.h>

using namespace display_test;

namespace {

// Checks what UpdateDirtyRegions, RedrawAll and Present do with the records that sprites queue.
// Evidence comes from two places: blits, which lists the recorded sprite blits in call order, and
// the platform's trace, from which FilledRects picks the clears. A test shows a first frame,
// empties blits, queues new draws or erases and then runs one update. Anything left from the first
// frame would be compared as well, so the clearing and StartTrace have to come after it.
const DWORD kColorFill = DDBLT_COLORFILL | DDBLT_WAIT;

// The destination rectangles of the colour fills in the trace, as the trace prints them.
std::vector<std::string> FilledRects() {
    char flags[16];
    std::snprintf(flags, sizeof flags, "0x%X", static_cast<unsigned>(kColorFill));
    std::vector<std::string> rects;
    // Sprite copies and clears can both be Blt calls, so only the flags tell them apart. They are
    // compared as text, in the trace's own hexadecimal form.
    for (const std::string& args : TracedArgs("IDirectDrawSurface7::Blt"))
        if (TraceArg(args, "flags") == flags)
            rects.push_back(TraceArg(args, "dest"));
    return rects;
}

class CompositorTest : public SpriteTest {
protected:
    // A frame that shows a at (10, 10) and b at (40, 10), overlapping in columns 40 and 41.
    void ShowNeighbours() {
        a = MakeSprite("A");
        b = MakeSprite("B");
        // Draw order matters: a comes first, so b lies on top in the shared columns.
        a->Draw(10, 10);
        b->Draw(40, 10);
        ASSERT_EQ(UpdateDirtyRegions(), 1);
        ASSERT_EQ(a->m_shownDestRect, (RECT{10, 10, 42, 42}));
        ASSERT_EQ(b->m_shownDestRect, (RECT{40, 10, 72, 42}));
        blits.clear();
    }

    // Held by pointer so that a test can destroy one of them in the middle of a frame.
    std::unique_ptr<RecordingSprite> a, b;
};

TEST_F(CompositorTest, EmptyListPaintsNothing) {
    plat::test::StartTrace();
    EXPECT_EQ(UpdateDirtyRegions(), 1);
    EXPECT_TRUE(blits.empty());
    EXPECT_TRUE(plat::test::TakeTrace().empty());
}

TEST_F(CompositorTest, FirstRepaintBlitsTheWholeSprite) {
    auto sprite = MakeSprite();
    sprite->Draw(15, 10);
    ASSERT_EQ(UpdateDirtyRegions(), 1);
    EXPECT_EQ(blits, (std::vector<BlitCall>{{sprite.get(), {15, 10, 47, 42}, {0, 0, 32, 32}}}));
    EXPECT_EQ(sprite->m_shownSrcRect, (RECT{0, 0, 32, 32}));
    EXPECT_EQ(g_updateList.head, nullptr);
    EXPECT_EQ(g_updateList.tail, nullptr);
}

TEST_F(CompositorTest, MovedSpriteRepaintsItsNeighbourOnlyInTheOverlap) {
    ShowNeighbours();
    // Already shown at the same place and far from a, so its draw record must cause neither a
    // clear nor a blit.
    auto far = MakeSprite("FAR");
    far->Draw(300, 300);
    ASSERT_EQ(UpdateDirtyRegions(), 1);
    blits.clear();

    plat::test::StartTrace();
    a->Draw(15, 10); // moved 5 to the right
    b->Draw(40, 10); // unchanged
    far->Draw(300, 300);
    ASSERT_EQ(UpdateDirtyRegions(), 1);

    // Areas are not repainted twice: b overlaps a's new place in columns 40 to 46, but 40 and 41
    // were already handled with the old place, which leaves 42 to 46. The source moves along with
    // it, 42 - 40 = 2 to 47 - 40 = 7.
    const std::vector<BlitCall> expected = {
        {a.get(), {15, 10, 47, 42}, {0, 0, 32, 32}}, // a in full at its new place
        {b.get(), {40, 10, 42, 42}, {0, 0, 2, 32}},  // b inside a's old area
        {b.get(), {42, 10, 47, 42}, {2, 0, 7, 32}},  // b inside the strip a moved into
    };
    EXPECT_EQ(blits, expected);
    EXPECT_EQ(FilledRects(), (std::vector<std::string>{"(10,10,42,42)", "(15,10,47,42)"}));
}

TEST_F(CompositorTest, EraseRecordClearsToBlackAndRepaintsNeighbours) {
    ShowNeighbours();
    // White everywhere, so that black afterwards can only come from the clear.
    Paint(BackSurface(), [](int, int) { return 0xFFFFu; });

    // b needs a record in this frame to be repainted, even though it has not changed.
    b->Draw(40, 10);
    a.reset();
    ASSERT_EQ(UpdateDirtyRegions(), 1);

    EXPECT_EQ(blits, (std::vector<BlitCall>{{b.get(), {40, 10, 42, 42}, {0, 0, 2, 32}}}));
    EXPECT_EQ(PixelAt(BackSurface(), 10, 10), 0u);
    // This pixel lies in b's repainted part and is still black because a RecordingSprite writes no
    // pixels.
    EXPECT_EQ(PixelAt(BackSurface(), 41, 41), 0u);
    // One pixel beyond the left, right and bottom edges: the clear must not spill over.
    EXPECT_EQ(PixelAt(BackSurface(), 9, 10), 0xFFFFu);
    EXPECT_EQ(PixelAt(BackSurface(), 42, 20), 0xFFFFu);
    EXPECT_EQ(PixelAt(BackSurface(), 20, 42), 0xFFFFu);
}

TEST_F(CompositorTest, EraseClearsTheShownAndTheLatestPlace) {
    ShowNeighbours();
    a->Draw(100, 100); // accepted, but not shown yet
    // Drops the draw record but keeps a's latest rectangle, so shown and latest place differ when
    // Invalidate queues its erase.
    ClearUpdateList();
    plat::test::StartTrace();
    a->Invalidate();
    ASSERT_EQ(UpdateDirtyRegions(), 1);
    EXPECT_EQ(FilledRects(), (std::vector<std::string>{"(10,10,42,42)", "(100,100,132,132)"}));
    EXPECT_TRUE(blits.empty()); // nobody was drawn in this frame
}

TEST_F(CompositorTest, DestroyedSpriteIsNeverFollowed) {
    ShowNeighbours();
    a->Draw(12, 10);
    b->Draw(40, 10);
    a.reset(); // destroyed after its draw in the same frame
    ASSERT_EQ(UpdateDirtyRegions(), 1);
    for (const BlitCall& call : blits)
        EXPECT_EQ(call.sprite, b.get());
}

TEST_F(CompositorTest, NeighbourOnAnotherTargetIsLeftAlone) {
    ShowNeighbours();
    // By coordinates b still overlaps a's new area; only the different target keeps it from being
    // repainted.
    b->m_target = display->m_flipBuffer;
    a->Draw(15, 10);
    b->Draw(40, 10);
    ASSERT_EQ(UpdateDirtyRegions(), 1);
    EXPECT_EQ(blits, (std::vector<BlitCall>{{a.get(), {15, 10, 47, 42}, {0, 0, 32, 32}}}));
}

TEST_F(CompositorTest, RedrawAllIgnoresEraseRecords) {
    ShowNeighbours();
    a->Draw(15, 10);
    b->Draw(40, 10);
    // Queued after b's draw, yet b must still be blitted in full below.
    b->Invalidate();
    EXPECT_EQ(RedrawAll(), 1);
    const std::vector<BlitCall> expected = {
        {a.get(), {15, 10, 47, 42}, {0, 0, 32, 32}},
        {b.get(), {40, 10, 72, 42}, {0, 0, 32, 32}},
    };
    EXPECT_EQ(blits, expected);
    EXPECT_EQ(g_updateList.head, nullptr);
}

TEST_F(CompositorTest, RecordsOfAReleasedDisplayAreDropped) {
    ShowNeighbours();
    a->Draw(10, 10);
    a.reset();
    b.reset();
    // The erase records left by the two sprites name a target that is about to be released, so
    // they must not outlive it.
    display->ReleaseAll();
    EXPECT_EQ(g_updateList.head, nullptr);
    EXPECT_EQ(g_updateList.tail, nullptr);
    EXPECT_EQ(UpdateDirtyRegions(), 1);
}

class PresentRedrawTest : public SpriteTest {
protected:
    void SetUp() override {
        plat::test::Config().desktopBits = 16; // windowed operation allowed
        SpriteTest::SetUp();
    }
};

TEST_F(PresentRedrawTest, FirstPresentAfterAToggleRedrawsEverySpriteOnBlack) {
    auto a = MakeSprite("A");
    auto b = MakeSprite("B");
    a->Draw(10, 10);
    b->Draw(40, 10);
    ASSERT_EQ(display->Present(0, 0), 1);
    ASSERT_EQ(display->ToggleFullscreen(), 1);
    Paint(BackSurface(), [](int, int) { return 0xFFFFu; });
    blits.clear();

    plat::test::StartTrace();
    // Same places as before the toggle: without the pending full redraw these draws would count as
    // unchanged and blit nothing, as the last Present shows.
    a->Draw(10, 10);
    b->Draw(40, 10);
    ASSERT_EQ(display->Present(0, 0), 1);
    const std::vector<BlitCall> everything = {
        {a.get(), {10, 10, 42, 42}, {0, 0, 32, 32}},
        {b.get(), {40, 10, 72, 42}, {0, 0, 32, 32}},
    };
    EXPECT_EQ(blits, everything);
    // A null destination fills the whole surface, so one clear replaces the clears per sprite.
    EXPECT_EQ(FilledRects(), std::vector<std::string>{"null"});
    EXPECT_EQ(PixelAt(BackSurface(), 639, 479), 0u);
    EXPECT_EQ(display->m_redrawAll, 0);

    blits.clear();
    a->Draw(10, 10);
    b->Draw(40, 10);
    ASSERT_EQ(display->Present(0, 0), 1);
    EXPECT_TRUE(blits.empty()); // nothing changed
}

} // namespace
