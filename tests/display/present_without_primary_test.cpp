// Present on a display whose full-screen switch lost the primary surface: frames are composed,
// so the update list empties every frame, but nothing is shown.
#include "tests/display/display_fixture.h"

#include <gtest/gtest.h>

using namespace display_test;

namespace {

class PresentWithoutPrimaryTest : public DisplayTest {
protected:
    // A windowed display whose switch to full screen fails at the primary surface.
    void LoseThePrimary() {
        plat::test::Config().desktopBits = 16;
        ASSERT_EQ(CreateDisplay(640, 480, 16, 0), 1);
        plat::test::FailCall("IDirectDraw7::CreateSurface");
        ASSERT_EQ(display->ToggleFullscreen(), 0);
        ASSERT_EQ(display->m_primary, nullptr);
        ASSERT_NE(display->m_backBuffer, nullptr);
    }
};

TEST_F(PresentWithoutPrimaryTest, EveryFrameEmptiesTheUpdateList) {
    LoseThePrimary();
    qelSprite sprite;
    ASSERT_EQ(sprite.Create("SPRITE", 0, 16, 16, 0, 0, 0), 1);
    for (int frame = 0; frame < 100; ++frame) {
        sprite.Draw(frame % 7, 3);
        EXPECT_EQ(display->Present(0, 0), 0) << "frame " << frame;
        ASSERT_EQ(QueuedRecords().size(), 0u) << "frame " << frame;
    }
}

TEST_F(PresentWithoutPrimaryTest, TheFullRedrawRunsAndNothingIsShown) {
    LoseThePrimary();
    display->m_redrawAll = 1;
    qelSprite sprite;
    ASSERT_EQ(sprite.Create("SPRITE", 0, 16, 16, 0, 0, 0), 1);
    sprite.Draw(5, 5);
    const int shownBefore = plat::test::PresentCount();
    plat::test::StartTrace();

    EXPECT_EQ(display->Present(10, 0), 0);

    EXPECT_EQ(display->m_redrawAll, 0);
    EXPECT_EQ(QueuedRecords().size(), 0u);
    for (const std::string& blt : TracedArgs("IDirectDrawSurface7::Blt"))
        EXPECT_NE(TraceArg(blt, "flags"), "0x800") << "no final blit: " << blt;
    EXPECT_TRUE(TracedArgs("IDirectDrawSurface7::BltFast").empty()) << "no copy to the flip buffer";
    EXPECT_EQ(plat::test::PresentCount(), shownBefore);
}

} // namespace
