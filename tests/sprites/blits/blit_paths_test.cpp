// Blit's choice of path, the masked blit's order of tests and mask origin, and the staging of
// video-memory operands.
#include "tests/sprites/blits/reference_model.h"

#include <cstdio>

namespace {

const char kBlt[] = "IDirectDrawSurface7::Blt";
const char kLock[] = "IDirectDrawSurface7::Lock";
const char kUnlock[] = "IDirectDrawSurface7::Unlock";

class BlitPathTest : public DisplayTest {};

// A case takes the transition path when its type is below 32 and not 0 and its alpha is not 1.
struct PathCase {
    int transition;
    float alpha;
    bool transitionPath;
};

TEST_F(BlitPathTest, TransitionOnlyForTypesBelow32WithAlphaNotOne) {
    const PathCase cases[] =
        {
            {0, 0.5f, false},  {0, 0.0f, false},  {5, 1.0f, false},
            {40, 0.5f, false}, {32, 0.5f, false}, {5, 0.5f, true},
            {31, 0.0f, true},  {1, 0.99f, true},  {-3, 0.5f, true}, // passed on, and draws nothing
        };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "transition " << c.transition << " alpha " << c.alpha);
        qelSprite* sprite = NewSprite(40, 30, true);
        qelSprite* target = NewTarget(64, 48);
        sprite->m_target = target;
        sprite->m_transition = c.transition;
        sprite->m_alpha = c.alpha;
        const Image before = Read(target);
        // Tracing starts after NewTarget and Read, whose own locks would otherwise be counted.
        StartFreshTrace();
        EXPECT_EQ(sprite->Blit({5, 6, 45, 36}, {0, 0, 40, 30}), 1);
        plat::test::StopTrace();
        // Both surfaces are in system memory, so a transition needs no staging: two locks and no
        // Blt, against one Blt and no lock on the plain path.
        EXPECT_EQ(Calls(kLock), c.transitionPath ? 2u : 0u);
        EXPECT_EQ(Calls(kBlt), c.transitionPath ? 0u : 1u);
        if (!c.transitionPath) {
            ModelSprite copy = ModelOf(*sprite);
            // The model is to give a plain copy here, also for types such as 5 at alpha 1 or 40 at
            // alpha 0.5.
            copy.type = 0;
            Image expected = ModelBlit(before, Read(sprite), copy, {5, 6, 45, 36}, {0, 0, 40, 30});
            EXPECT_EQ(Read(target), expected) << Differences(expected, Read(target));
        } else if (c.transition < 0) {
            // Type -3 passes the test for types below 32, so it locks both surfaces, yet matches
            // no mode. For the other transitions this test checks the path, not the pixels.
            EXPECT_EQ(Read(target), before);
        }
    }
}

struct MaskedCase {
    BYTE mask;
    WORD source;
    WORD destination;
    int colorKeyed;
    WORD expected;
};

// The blend uses the top five bits of the mask byte as w, and weighs source and destination by w
// and 31 - w out of 32. Byte 128 gives w = 16, so white over black has red and blue 31 * 16 / 32 =
// 15 and green 63 * 16 / 32 = 31, which is 0x7BEF. Bytes 1 to 7 give w = 0, and 248 to 254 give w
// = 31.
TEST_F(BlitPathTest, MaskedBlitTestsZeroByteThenKeyThenFullWeightThenBlends) {
    // Blank surfaces have the colour key 0.
    const MaskedCase cases[] = {
        {0, 0x1234, 0xFFFF, 0, 0xFFFF},   // a zero byte leaves the destination
        {0, 0x0000, 0xABCD, 1, 0xABCD},   // also for a key pixel
        {255, 0x0000, 0xABCD, 1, 0xABCD}, // the key wins over full weight
        {128, 0x0000, 0xFFFF, 1, 0xFFFF}, // and over a blend
        {255, 0x0000, 0xABCD, 0, 0x0000}, // without the key flag it is drawn like any pixel
        {255, 0x1234, 0xFFFF, 1, 0x1234}, // full weight copies
        {128, 0xFFFF, 0x0000, 1, 0x7BEF},
        {1, 0x1234, 0xFFFF, 1, 0xF7BE}, // 1 to 7 darken the destination to 31/32
        {7, 0x0000, 0xFFFF, 0, 0xF7BE},
        {248, 0xFFFF, 0x0000, 1, 0xF7BE}, // 248 to 254 write 31/32 of the source
        {254, 0xFFFF, 0x1234, 1, 0xF7BE},
    };
    for (const MaskedCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mask " << int(c.mask) << std::hex << " source 0x" << c.source
                     << " destination 0x" << c.destination << " keyed " << c.colorKeyed);
        qelSprite* sprite = NewSprite(1, 1, true, c.colorKeyed);
        qelSprite* target = NewTarget(1, 1);
        sprite->m_target = target;
        sprite->m_mask = new TestMask(1, 1, c.mask);
        // This replaces the pattern pixel from NewSprite, so that a case can put the key value 0
        // in the source.
        Write(sprite, Image{1, 1, {c.source}});
        Write(target, Image{1, 1, {c.destination}});
        EXPECT_EQ(sprite->Blit({0, 0, 1, 1}, {0, 0, 1, 1}), 1);
        EXPECT_EQ(Read(target).At(0, 0), c.expected);
    }
}

TEST_F(BlitPathTest, MaskedBlitMatchesTheModel) {
    qelSprite* sprite = NewSprite(48, 20, true, 1);
    qelSprite* target = NewTarget(64, 32);
    sprite->m_target = target;
    Image source = Read(sprite);
    // 48 is not a multiple of 7, so the key pixels move one column to the right with each row
    // instead of forming vertical lines.
    for (int n = 0; n < 48 * 20; n += 7)
        source.pixels[n] = 0; // key pixels
    Write(sprite, source);
    auto* mask = new TestMask(48, 20);
    const BYTE bytes[] = {0, 1, 3, 7, 8, 100, 128, 200, 247, 248, 250, 254, 255, 255};
    // The 14 bytes shift by three places a row, so key pixels meet different mask bytes.
    mask->Paint([&](int x, int y) { return bytes[(x + 3 * y) % 14]; });
    sprite->m_mask = mask;
    const Image before = Read(target);
    // Both rectangles are 30 x 15 but their corners differ, so a mask read from the destination's
    // corner would give other pixels.
    const RECT dest = {9, 4, 39, 19};
    const RECT src = {13, 3, 43, 18};
    EXPECT_EQ(sprite->Blit(dest, src), 1);
    ModelSprite model = ModelOf(*sprite);
    Image expected = ModelBlit(before, source, model, dest, src);
    EXPECT_EQ(Read(target), expected) << Differences(expected, Read(target));
}

TEST_F(BlitPathTest, AllOpaqueMaskIsAPlainCopyThatSkipsTheKey) {
    for (int keyed = 0; keyed < 2; ++keyed) {
        qelSprite* sprite = NewSprite(16, 16, true, keyed);
        qelSprite* target = NewTarget(16, 16);
        sprite->m_target = target;
        Image source = Read(sprite);
        // One key pixel shows the difference: unkeyed, its 0 is copied; keyed, the target keeps
        // 0xFFFF there although the mask byte is 255.
        source.At(3, 4) = 0;
        Write(sprite, source);
        sprite->m_mask = new TestMask(16, 16, 255);
        EXPECT_EQ(sprite->Blit({0, 0, 16, 16}, {0, 0, 16, 16}), 1);
        Image expected = source;
        if (keyed)
            expected.At(3, 4) = kTargetFill;
        EXPECT_EQ(Read(target), expected)
            << "keyed " << keyed << Differences(expected, Read(target));
    }
}

TEST_F(BlitPathTest, MaskIsAddressedAtTheSourceCorner) {
    // With the source corner (5, 7) and a pitch of 64 the first byte used is at 453.
    for (BYTE byte : {BYTE(0), BYTE(255)}) {
        qelSprite* sprite = NewSprite(20, 20, true);
        qelSprite* target = NewTarget(4, 4);
        sprite->m_target = target;
        // Every other byte holds the opposite value, so reading the wrong one gives the opposite
        // result. The index is 7 * 64 + 5 = 453; the destination corner (1, 2) would give 2 * 64 +
        // 1 = 129.
        auto* mask = new TestMask(20, 20, byte == 0 ? 255 : 0, 64);
        mask->Bytes()[453] = byte;
        sprite->m_mask = mask;
        EXPECT_EQ(sprite->Blit({1, 2, 2, 3}, {5, 7, 6, 8}), 1);
        EXPECT_EQ(Read(target).At(1, 2), byte ? SourcePixel(5, 7) : kTargetFill)
            << "byte at 453: " << int(byte);
    }
}

// A sprite in video memory costs one Blt, the copy to its work surface. A target in video memory
// costs two, the copy there and the copy back, so both together make three.
struct StagingCase {
    bool spriteInSystemMemory;
    bool targetInSystemMemory;
    size_t blts; // staging copies and copy back
};

TEST_F(BlitPathTest, VideoMemoryOperandsAreStagedAndTheDestinationCopiedBack) {
    const StagingCase cases[] = {
        {true, true, 0}, {false, true, 1}, {true, false, 2}, {false, false, 3}};
    for (const StagingCase& c : cases) {
        for (int transition : {0, 9, 1}) { // the masked blit, a pattern, the fade
            SCOPED_TRACE(testing::Message()
                         << "sprite in system memory " << c.spriteInSystemMemory << ", target "
                         << c.targetInSystemMemory << ", transition " << transition);
            qelSprite* sprite = NewSprite(40, 30, c.spriteInSystemMemory, 1);
            qelSprite* target = NewSprite(64, 48, c.targetInSystemMemory);
            // NewTarget makes only system-memory sprites, so the fill is written by hand here.
            Write(target, Image{64, 48, std::vector<WORD>(64 * 48, kTargetFill)});
            sprite->m_target = target;
            Image source = Read(sprite);
            // The key pixel (7, 7) lies inside the source rectangle, so staging has to bring it
            // along for the software path to test.
            source.At(7, 7) = 0;
            Write(sprite, source);
            auto* mask = new TestMask(40, 30);
            // The cast keeps the low eight bits: (10, 10) gives 420, stored as 164. The mask thus
            // holds a wide mix of weights.
            mask->Paint([](int x, int y) { return BYTE(x * 13 + y * 29); });
            sprite->m_mask = mask;
            sprite->m_transition = transition;
            sprite->m_alpha = 0.6f;
            const Image before = Read(target);
            const RECT dest = {20, 11, 52, 38};
            const RECT src = {6, 2, 38, 29};
            StartFreshTrace();
            EXPECT_EQ(sprite->Blit(dest, src), 1);
            plat::test::StopTrace();
            EXPECT_EQ(Calls(kBlt), c.blts);
            // The staging copies must not use the colour key: a keyed copy would leave out key
            // pixels and keep stale ones in the work surface.
            for (const auto& blt : plat::test::TraceOf(kBlt))
                EXPECT_NE(blt.args.find("flags=0x0 "), std::string::npos) << blt.args;
            // Whole surfaces, waiting for the lock.
            ASSERT_EQ(Calls(kLock), 2u);
            for (const auto& lock : plat::test::TraceOf(kLock))
                EXPECT_EQ(lock.args, "rect=null flags=0x1");
            // The count is two whether or not an operand is staged, as the work surface is then
            // locked in place of the original.
            EXPECT_EQ(Calls(kUnlock), 2u);
            Image expected = ModelBlit(before, source, ModelOf(*sprite), dest, src);
            EXPECT_EQ(Read(target), expected) << Differences(expected, Read(target));
        }
    }
}

TEST_F(BlitPathTest, PlainPathUsesTheSourceKeyOnlyWhenColourKeyed) {
    for (int keyed : {0, 1}) {
        qelSprite* sprite = NewSprite(8, 8, false, keyed);
        StartFreshTrace();
        sprite->Blit({0, 0, 8, 8}, {0, 0, 8, 8});
        plat::test::StopTrace();
        const auto blts = plat::test::TraceOf(kBlt);
        ASSERT_EQ(blts.size(), 1u);
        // 0x8000 is DDBLT_KEYSRC. The space after the number makes the whole value match, not just
        // the start of a longer one.
        EXPECT_NE(blts[0].args.find(keyed ? "flags=0x8000 " : "flags=0x0 "), std::string::npos)
            << "keyed " << keyed << ": " << blts[0].args;
    }
}

TEST_F(BlitPathTest, PlainPathIsOneHardwareBlit) {
    qelSprite* sprite = NewSprite(40, 30, false);
    qelSprite* target = NewSprite(64, 48, false);
    sprite->m_target = target;
    // The target keeps the pattern NewSprite gave it, so pixels outside the destination must still
    // show that pattern at their own coordinates.
    Image expected = Read(target);
    StartFreshTrace();
    EXPECT_EQ(sprite->Blit({10, 10, 50, 40}, {0, 0, 40, 30}), 1);
    plat::test::StopTrace();
    EXPECT_EQ(Calls(kBlt), 1u);
    EXPECT_EQ(Calls(kLock), 0u);
    // The source's corner lands at (10, 10), so that target pixel becomes SourcePixel(0, 0), which
    // is 1.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            expected.At(10 + x, 10 + y) = SourcePixel(x, y);
    EXPECT_EQ(Read(target), expected) << Differences(expected, Read(target));
}

} // namespace
