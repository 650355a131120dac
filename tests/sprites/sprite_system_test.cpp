// The sprite system's set-up: the current display, the 16-bit channel masks and the two work
// sprites.
#include "tests/sprites/sprite_fixture.h"

#include <gtest/gtest.h>

using namespace display_test;

namespace {

// Checks what creating a display sets up for sprites: the channel masks, taken from the primary
// surface's pixel format, and the two work sprites with their surfaces. Configuration, planted
// mask values and forced failures have to be in place before CreateDisplay, because the set-up
// runs inside it. For that reason the fixtures here build on DisplayTest and not on SpriteTest,
// which creates the display itself. The last test calls InitSpriteSystem again on a live display.
struct MaskCase {
    bool rgb555;
    DWORD red, green, blue;
};

void PrintTo(const MaskCase& c, std::ostream* out) {
    *out << (c.rgb555 ? "5-5-5" : "5-6-5");
}

class PixelMaskTest : public DisplayTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(PixelMaskTest, PrimaryFormatGivesTheMasks) {
    const MaskCase& c = GetParam();
    plat::test::Config().rgb555 = c.rgb555;
    ASSERT_EQ(CreateDisplay(), 1);
    EXPECT_EQ(g_redMask, c.red);
    EXPECT_EQ(g_greenMask, c.green);
    EXPECT_EQ(g_blueMask, c.blue);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PixelMaskTest,
                         ::testing::Values(MaskCase{false, 0xF800, 0x07E0, 0x001F},
                                           MaskCase{true, 0x7C00, 0x03E0, 0x001F}));

class SpriteSystemTest : public DisplayTest {
protected:
    // Plants one value in all three masks. No 16-bit layout gives three equal masks, so finding it
    // again proves that nothing wrote them.
    void SetMasks(DWORD value) { g_redMask = g_greenMask = g_blueMask = value; }
    void ExpectMasks(DWORD value) {
        EXPECT_EQ(g_redMask, value);
        EXPECT_EQ(g_greenMask, value);
        EXPECT_EQ(g_blueMask, value);
    }
};

TEST_F(SpriteSystemTest, NullDisplayChangesNothing) {
    ASSERT_EQ(CreateDisplay(), 1);
    EXPECT_EQ(InitSpriteSystem(nullptr), 0);
    // The null is refused before the current display is replaced.
    EXPECT_EQ(g_currentDisplay, display.get());
}

TEST_F(SpriteSystemTest, OtherDepthsKeepTheMasksAndStillBindTheWorkSprites) {
    SetMasks(0x1234);
    ASSERT_EQ(CreateDisplay(640, 480, 32, 1), 1);
    ExpectMasks(0x1234);
    ASSERT_NE(g_alphaDestSprite, nullptr);
    ASSERT_NE(g_alphaSrcSprite, nullptr);
    EXPECT_NE(g_alphaDestSprite->GetSurface(), nullptr);
    EXPECT_NE(g_alphaSrcSprite->GetSurface(), nullptr);
}

TEST_F(SpriteSystemTest, FailedPixelFormatKeepsTheMasks) {
    SetMasks(0x1234);
    plat::test::FailCall("IDirectDrawSurface7::GetPixelFormat");
    // An unreadable pixel format does not make the display's creation fail.
    ASSERT_EQ(CreateDisplay(), 1);
    ExpectMasks(0x1234);
}

TEST_F(SpriteSystemTest, WorkSpritesHaveSystemMemorySurfacesOfTheirOwn) {
    // The last two arguments give the work sprites' size, independent of the 640 x 480 screen.
    ASSERT_EQ(CreateDisplay(640, 480, 16, 1, 320, 200), 1);
    const std::pair<qelSprite*, const char*> work[] = {{g_alphaDestSprite, "QELSPRITEALPHADEST"},
                                                       {g_alphaSrcSprite, "QELSPRITEALPHASRC"}};
    for (const auto& [sprite, name] : work) {
        ASSERT_NE(sprite, nullptr) << name;
        SurfaceEntry* entry = sprite->m_surface;
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_STREQ(entry->name, name);
        EXPECT_EQ(entry->refCount, 1) << name;
        EXPECT_EQ(entry->width, 320) << name;
        EXPECT_EQ(entry->height, 200) << name;
        EXPECT_TRUE(entry->caps & DDSCAPS_SYSTEMMEMORY) << name;
        EXPECT_EQ(sprite->m_colorKeyed, 1) << name;
        EXPECT_EQ(sprite->m_target, nullptr) << name; // bound before the back buffer
    }
    EXPECT_EQ(display->m_backBuffer->m_target, display->m_backBuffer);
}

TEST_F(SpriteSystemTest, AnotherCallRebindsTheWorkSpritesToNewSurfaces) {
    ASSERT_EQ(CreateDisplay(), 1);
    qelSprite* dest = g_alphaDestSprite;
    const size_t entries = CacheEntries(*display).size();
    ASSERT_EQ(InitSpriteSystem(display.get()), 1);
    // The sprite objects are kept, so pointers to them stay valid; only their surfaces are
    // replaced.
    EXPECT_EQ(g_alphaDestSprite, dest);
    // An equal count means the old surfaces were released.
    EXPECT_EQ(CacheEntries(*display).size(), entries);
    EXPECT_EQ(CacheNames(*display).back(), "QELSPRITEALPHASRC");
    // The back buffer exists by now, so this binding finds a target where the first one found
    // none.
    EXPECT_EQ(g_alphaDestSprite->m_target, display->m_backBuffer);
}

} // namespace
