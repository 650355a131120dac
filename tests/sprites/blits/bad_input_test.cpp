// Bad input never reads or writes outside a surface and leaves both surfaces unlocked: empty,
// inverted and outside rectangles, alphas outside 0 to 1, transition types outside 1 to 31,
// failed locks, missing surfaces.
#include "tests/sprites/blits/reference_model.h"

#include <cmath>
#include <limits>

namespace {

const char kLock[] = "IDirectDrawSurface7::Lock";
const char kUnlock[] = "IDirectDrawSurface7::Unlock";

// The software paths: the masked blit (type 0 with a mask) and some transition types.
const int kSoftwarePaths[] = {0, 1, 3, 5, 7, 10, 13, 20, 26};

class BadInputTest : public DisplayTest {
protected:
    // A 40 x 30 sprite on a 64 x 48 target, in system or video memory, set up for a path.
    void Prepare(int path, bool systemMemory) {
        // The sprite is colour keyed, but SourcePixel never yields 0, the key of blank surfaces,
        // so the key leaves out none of its pixels.
        sprite_ = NewSprite(40, 30, systemMemory, 1);
        target_ = NewSprite(64, 48, systemMemory);
        // NewSprite filled the target with the source pattern. The fill 0xFFFF lies above the
        // pattern's largest value, 0xFFF0, so a copied sprite pixel cannot pass for an untouched
        // one.
        Write(target_, Image{64, 48, std::vector<WORD>(64 * 48, kTargetFill)});
        sprite_->m_target = target_;
        // Type 0 does not lead to a transition, so the mask alone selects the masked blit. The
        // weight 200 is neither 0 nor 255, so pixels are blended rather than skipped or copied.
        if (path == 0)
            sprite_->m_mask = new TestMask(40, 30, 200);
        sprite_->m_transition = path;
        // An alpha of exactly 1 would send types 1 to 31 down the plain path, with no lock to
        // test.
        sprite_->m_alpha = 0.5f;
    }
    void ExpectUnlocked() {
        EXPECT_TRUE(Unlocked(sprite_)) << "sprite left locked";
        EXPECT_TRUE(Unlocked(target_)) << "target left locked";
    }

    // Both sprites belong to the fixture's list and live until TearDown. A further Prepare in the
    // same test only points these at a new pair.
    qelSprite* sprite_ = nullptr;
    qelSprite* target_ = nullptr;
};

// The result is what Blit returns: 1 for empty or inverted rectangles and for sizes that differ, 0
// for rectangles that leave a surface.
struct RectCase {
    const char* what;
    RECT dest;
    RECT src;
    int result;
    // Rows that leave this out get false from aggregate initialisation.
    bool drawsCommonPart; // of two rectangles of different sizes
};

// The "widest" row spans kMin to kMax, a width that does not fit in a LONG, so a plain right minus
// left would overflow there.
constexpr LONG kMax = std::numeric_limits<LONG>::max();
constexpr LONG kMin = std::numeric_limits<LONG>::min();

TEST_F(BadInputTest, RectanglesOutsideTheSurfacesAreRefused) {
    const RectCase cases[] = {
        {"empty", {10, 10, 10, 20}, {0, 0, 0, 10}, 1},
        {"inverted", {20, 20, 10, 10}, {10, 10, 0, 0}, 1},
        {"source beyond the sprite", {0, 0, 20, 10}, {30, 0, 50, 10}, 0},
        {"source left of the sprite", {0, 0, 20, 10}, {-5, 0, 15, 10}, 0},
        {"source below the sprite", {0, 0, 20, 10}, {0, 25, 20, 35}, 0},
        {"destination beyond the target", {50, 0, 70, 10}, {0, 0, 20, 10}, 0},
        {"destination above the target", {0, -3, 20, 7}, {0, 0, 20, 10}, 0},
        {"far away", {kMax - 5, 0, kMax, 5}, {kMax - 5, 0, kMax, 5}, 0},
        {"widest", {kMin, kMin, kMax, kMax}, {kMin, kMin, kMax, kMax}, 0},
        {"source and destination sizes differ", {0, 0, 20, 10}, {0, 0, 10, 20}, 1, true},
    };
    for (bool systemMemory : {true, false}) {
        for (int path : kSoftwarePaths) {
            for (const RectCase& c : cases) {
                SCOPED_TRACE(testing::Message()
                             << c.what << ", path " << path << ", system memory " << systemMemory);
                // Each case gets fresh surfaces, since the last row draws and would otherwise
                // change the next path's starting pixels.
                Prepare(path, systemMemory);
                const Image before = Read(target_);
                EXPECT_EQ(sprite_->Blit(c.dest, c.src), c.result);
                // This comes before the pixels are read: Read locks the target too, and on a
                // failed lock it hands back zeros, which would hide the real cause.
                ExpectUnlocked();
                // Only the common part of two rectangles that fit is drawn.
                Image expected = before;
                if (c.drawsCommonPart) {
                    // The destination is 20 x 10 and the source 10 x 20, so the smaller width and
                    // the smaller height give 10 x 10.
                    const RECT common = {0, 0, 10, 10};
                    expected = ModelBlit(before, Read(sprite_), ModelOf(*sprite_), common, common);
                }
                EXPECT_EQ(Read(target_), expected) << Differences(expected, Read(target_));
            }
        }
    }
}

TEST_F(BadInputTest, AlphasOutsideZeroToOneFollowTheFormulas) {
    // The second and third values lie just past the ends. 1.0000001f is the next float above 1, so
    // it does not count as 1 and still takes the transition path.
    const float finite[] = {-0.5f, -1e-7f, 1.0000001f, 2.0f, -1e30f, 1e30f};
    const float other[] = {std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    for (int type = 1; type <= 31; ++type) {
        for (float alpha : finite) {
            SCOPED_TRACE(testing::Message() << "type " << type << " alpha " << alpha);
            Prepare(type, true);
            sprite_->m_alpha = alpha;
            const Image before = Read(target_);
            // The destination is 40 x 30, the sprite's own size, and leaves a border on all four
            // sides of the 64 x 48 target.
            EXPECT_EQ(sprite_->Blit({12, 9, 52, 39}, {0, 0, 40, 30}), 1);
            // The model's levels would overflow for the huge alphas; those draw all or nothing.
            if (std::fabs(alpha) < 1e6f) {
                Image expected = ModelBlit(before, Read(sprite_), ModelOf(*sprite_),
                                           {12, 9, 52, 39}, {0, 0, 40, 30});
                EXPECT_EQ(Read(target_), expected) << Differences(expected, Read(target_));
            }
        }
        // No formula gives expected pixels for infinities and NaN, so only the return value and
        // the border around the destination are checked.
        for (float alpha : other) {
            SCOPED_TRACE(testing::Message() << "type " << type << " alpha " << alpha);
            Prepare(type, true);
            sprite_->m_alpha = alpha;
            const Image before = Read(target_);
            EXPECT_EQ(sprite_->Blit({12, 9, 52, 39}, {0, 0, 40, 30}), 1);
            const Image after = Read(target_);
            for (int y = 0; y < 48; ++y) {
                for (int x = 0; x < 64; ++x) {
                    if (x < 12 || x >= 52 || y < 9 || y >= 39) {
                        // ASSERT ends the test at the first wrong pixel; EXPECT could report up to
                        // 1872 of them for one type and alpha.
                        ASSERT_EQ(after.At(x, y), before.At(x, y)) << "(" << x << ", " << y << ")";
                    }
                }
            }
        }
    }
}

TEST_F(BadInputTest, TransitionTypesOutsideTheModesDrawNothingAfterLocking) {
    // The braced list needs a single element type, so it compiles only where LONG is int.
    for (int type : {0, -1, 32, 1000, kMin, kMax}) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        Prepare(type, true);
        const Image before = Read(target_);
        StartFreshTrace();
        // This calls BlitTransition directly because Blit would send types 0, 32 and above
        // elsewhere. Both surfaces are locked and released even though no mode matches.
        EXPECT_EQ(sprite_->BlitTransition({0, 0, 40, 30}, {0, 0, 40, 30}, 0, 0), 1);
        plat::test::StopTrace();
        EXPECT_EQ(Calls(kLock), 2u);
        EXPECT_EQ(Calls(kUnlock), 2u);
        EXPECT_EQ(Read(target_), before);
    }
}

TEST_F(BadInputTest, FailedLockReturnsZeroWithNothingDrawnAndNothingLocked) {
    for (bool systemMemory : {true, false}) {
        for (int path : kSoftwarePaths) {
            for (int nth : {1, 2}) { // the destination's lock, then the source's
                SCOPED_TRACE(testing::Message() << "path " << path << ", lock " << nth
                                                << " fails, system memory " << systemMemory);
                Prepare(path, systemMemory);
                const Image before = Read(target_);
                // The failure is set up after Prepare and Read, which lock surfaces themselves,
                // and cleared before ExpectUnlocked and Read lock them again.
                plat::test::FailCall(kLock, nth);
                StartFreshTrace();
                EXPECT_EQ(sprite_->Blit({3, 4, 43, 34}, {0, 0, 40, 30}), 0);
                plat::test::StopTrace();
                plat::test::ClearFailures();
                // If the first lock fails there is nothing to release. If the second fails, the
                // destination's lock must be given back, hence one unlock.
                EXPECT_EQ(Calls(kUnlock), nth == 1 ? 0u : 1u);
                ExpectUnlocked();
                EXPECT_EQ(Read(target_), before);
            }
        }
    }
}

TEST_F(BadInputTest, MissingSurfacesDrawNothing) {
    for (int path : {0, 1, 9, 40}) { // masked, fade, pattern, plain
        SCOPED_TRACE(testing::Message() << "path " << path);
        Prepare(path, true);
        // This sprite gets no mask, so for path 0 only the two later calls, made on sprite_, have
        // one.
        qelSprite* unbound = NewUnbound();
        unbound->m_target = target_;
        unbound->m_transition = sprite_->m_transition;
        unbound->m_alpha = sprite_->m_alpha;
        EXPECT_EQ(unbound->Blit({0, 0, 10, 10}, {0, 0, 10, 10}), 0) << "sprite without surface";

        sprite_->m_target = NewUnbound();
        EXPECT_EQ(sprite_->Blit({0, 0, 10, 10}, {0, 0, 10, 10}), 0) << "target without surface";
        sprite_->m_target = nullptr;
        EXPECT_EQ(sprite_->Blit({0, 0, 10, 10}, {0, 0, 10, 10}), 0) << "no target";
        // Only the first call had target_ as its target; the other two must not reach it by
        // another way.
        const Image untouched{64, 48, std::vector<WORD>(64 * 48, kTargetFill)};
        EXPECT_EQ(Read(target_), untouched);
    }
}

TEST_F(BadInputTest, WorkSpriteWithoutSurfaceRefusesStaging) {
    for (qelSprite** work : {&g_alphaSrcSprite, &g_alphaDestSprite}) {
        for (int path : {0, 1, 9}) {
            SCOPED_TRACE(testing::Message()
                         << "path " << path << ", no "
                         << (work == &g_alphaSrcSprite ? "source" : "destination")
                         << " work surface");
            // Both operands are in video memory, so both work sprites are needed and replacing
            // either one must stop the blit.
            Prepare(path, false);
            const Image before = Read(target_);
            qelSprite* saved = *work;
            *work = NewUnbound();
            // EXPECT rather than ASSERT: an early return would leave the global pointing at a
            // sprite that TearDown destroys.
            EXPECT_EQ(sprite_->Blit({3, 4, 43, 34}, {0, 0, 40, 30}), 0);
            *work = saved;
            ExpectUnlocked();
            EXPECT_EQ(Read(target_), before);
        }
    }
}

TEST_F(BadInputTest, MaskWithoutBitsDrawsNothing) {
    for (int path : {0, 1, 2, 6, 9, 12, 18, 24}) {
        SCOPED_TRACE(testing::Message() << "path " << path);
        Prepare(path, true);
        auto* mask = new TestMask(40, 30, 255);
        mask->Withhold();
        // Prepare sets a mask only for path 0; for the other paths this deletes a null pointer,
        // which does nothing.
        delete sprite_->m_mask;
        sprite_->m_mask = mask;
        const Image before = Read(target_);
        // Missing mask bits count as nothing to draw, so the result is 1, unlike the 0 for a
        // missing surface.
        EXPECT_EQ(sprite_->Blit({0, 0, 40, 30}, {0, 0, 40, 30}), 1);
        ExpectUnlocked();
        EXPECT_EQ(Read(target_), before);
    }
}

} // namespace
