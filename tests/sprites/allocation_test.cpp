// Running out of memory for an update record or a strip: the change is repainted later
// instead of being lost.
#include "tests/sprites/sprite_fixture.h"

#include <gtest/gtest.h>

#include <new>

namespace {
// The next non-throwing allocation of this many bytes fails; 0: none.
std::size_t g_refusedSize = 0;
} // namespace

// The sprite layer allocates its records and strips without exceptions; this replacement lets
// the tests refuse one such allocation, picked by its size.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (size == g_refusedSize) {
        g_refusedSize = 0;
        return nullptr;
    }
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

using namespace display_test;

namespace {

TEST_F(SpriteTest, LostDrawRecordMakesTheNextDrawAChange) {
    auto sprite = MakeSprite();
    sprite->Draw(10, 10);
    ASSERT_EQ(UpdateDirtyRegions(), 1);

    g_refusedSize = sizeof(UpdateRecord);
    sprite->Draw(10, 10);
    EXPECT_TRUE(QueuedRecords().empty());
    EXPECT_EQ(sprite->m_contentChanged, 1);

    sprite->Draw(10, 10);
    EXPECT_EQ(sprite->m_needsRedraw, 1);
    EXPECT_EQ(QueuedRecords().size(), 1u);
}

TEST_F(SpriteTest, LostEraseRecordAsksForAFullRedraw) {
    auto sprite = MakeSprite();
    display->m_redrawAll = 0;
    g_refusedSize = sizeof(UpdateRecord);
    sprite->Invalidate();
    EXPECT_TRUE(QueuedRecords().empty());
    EXPECT_EQ(display->m_redrawAll, 1);
}

TEST_F(SpriteTest, LostStripAsksForAFullRedraw) {
    auto sprite = MakeSprite();
    sprite->Draw(10, 10);
    display->m_redrawAll = 0;
    g_refusedSize = sizeof(RECT); // the first strip of the repaint
    EXPECT_EQ(UpdateDirtyRegions(), 1);
    EXPECT_EQ(display->m_redrawAll, 1);
    EXPECT_EQ(blits.size(), 1u); // the sprite itself is still painted in full
}

} // namespace
