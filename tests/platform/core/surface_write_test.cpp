// SurfaceWrite's bookkeeping: when the write count moves, what the owner hears, what is known
// of the pixels after a write, and when a snapshot of the counts still holds.
#include "platform/core/surface_write.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An owner that notes what it was told.
class NotingOwner : public plat::SurfaceOwner {
public:
    void BeforeUse(bool whole) override { heard += whole ? "use(whole) " : "use "; }
    void Written() override { heard += "written "; }
    std::string heard;
};

struct Memory {
    Memory() { pixels.Allocate(32, 8, plat::Format565()); }
    plat::PixelBuffer pixels;
    NotingOwner owner;
    plat::SurfaceMemory memory{pixels, &owner};
};

TEST(SurfaceWriteTest, TheCountMovesOnceAWriteEnds) {
    Memory m;
    const uint64_t before = m.memory.Writes();
    {
        plat::SurfaceWrite write(m.memory);
        write.Pixels().Put(1, 1, 0x1234);
        EXPECT_EQ(m.memory.Writes(), before) << "during the write";
        EXPECT_EQ(write.Ending(), before + 1);
    }
    EXPECT_EQ(m.memory.Writes(), before + 1);
}

TEST(SurfaceWriteTest, TheOwnerHearsOnlyWhatItAskedFor) {
    struct Case {
        bool hearUse, hearWrites, whole;
        const char* heard;
    };
    const Case cases[] = {
        {false, false, false, ""},
        {true, false, false, "use "},
        {true, false, true, "use(whole) "},
        {false, true, false, "written "},
        {true, true, true, "use(whole) written "},
    };
    for (const Case& c : cases) {
        Memory m;
        m.memory.HearUse(c.hearUse);
        m.memory.HearWrites(c.hearWrites);
        { plat::SurfaceWrite write(m.memory, c.whole); }
        EXPECT_EQ(m.owner.heard, c.heard)
            << "use " << c.hearUse << " writes " << c.hearWrites << " whole " << c.whole;
    }
}

// A writer that keeps what is known keeps it across its write; any other write, and any
// change behind the memory's back that moves the count, forgets it.
TEST(SurfaceWriteTest, AKnownFillLastsOnlyThroughWritesThatKeepIt) {
    Memory m;
    {
        plat::SurfaceWrite write(m.memory);
        plat::KnownFill& known = write.Known();
        known.known = true;
        known.value = 0x0022;
        known.drawn.Reset(32, 8);
    }
    EXPECT_TRUE(m.memory.FillHolds());
    {
        plat::SurfaceWrite write(m.memory);
        ASSERT_NE(write.Drawn(), nullptr);
        write.Drawn()->Mark(0, 0, 3, 3);
    }
    EXPECT_TRUE(m.memory.FillHolds()) << "a draw that marks its tiles keeps it";
    { plat::SurfaceWrite write(m.memory); }
    EXPECT_FALSE(m.memory.FillHolds()) << "a write that does not keep it forgets it";
    {
        plat::SurfaceWrite write(m.memory);
        EXPECT_EQ(write.Drawn(), nullptr);
    }

    m.memory.NoteFill(true);
    m.memory.Changed();
    plat::SurfaceWrite write(m.memory);
    EXPECT_EQ(write.Drawn(), nullptr) << "changed behind the fill's back";
}

TEST(SurfaceWriteTest, ASnapshotHoldsUntilAnyOfItsSurfacesIsWritten) {
    enum class Then { Nothing, WriteColor, WriteDepth, WriteRead, OpenRead, OtherColor };
    struct Case {
        const char* name;
        Then then;
        bool holds;
    };
    const Case cases[] = {
        {"nothing written since", Then::Nothing, true},
        {"colour written", Then::WriteColor, false},
        {"depth written", Then::WriteDepth, false},
        {"read surface written", Then::WriteRead, false},
        {"read surface locked", Then::OpenRead, false},
        {"another colour buffer", Then::OtherColor, false},
    };
    for (const Case& c : cases) {
        Memory color, depth, read, other;
        plat::SurfaceSnapshot snapshot;
        {
            plat::SurfaceWrite colorWrite(color.memory), depthWrite(depth.memory);
            EXPECT_FALSE(snapshot.Holds(color.memory, &depth.memory, &read.memory)) << "not taken";
            snapshot.Take(colorWrite, &depthWrite, &read.memory);
        }
        if (c.then == Then::WriteColor)
            plat::SurfaceWrite{color.memory};
        if (c.then == Then::WriteDepth)
            plat::SurfaceWrite{depth.memory};
        if (c.then == Then::WriteRead)
            plat::SurfaceWrite{read.memory};
        if (c.then == Then::OpenRead)
            read.memory.SetOpen(true);
        plat::SurfaceMemory& drawn = c.then == Then::OtherColor ? other.memory : color.memory;
        EXPECT_EQ(snapshot.Holds(drawn, &depth.memory, &read.memory), c.holds) << c.name;
    }
}

// A draw whose texture is its own colour buffer reads what it writes: the snapshot takes
// the texture's count as the write will leave it.
TEST(SurfaceWriteTest, ASnapshotOfASurfaceReadAndWrittenHoldsAfterThatWrite) {
    Memory color;
    plat::SurfaceSnapshot snapshot;
    {
        plat::SurfaceWrite write(color.memory);
        snapshot.Take(write, nullptr, &color.memory);
    }
    EXPECT_TRUE(snapshot.Holds(color.memory, nullptr, &color.memory));
}

} // namespace
