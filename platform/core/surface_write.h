// A surface's pixels with what is known of them, and the one way to write them: a scoped
// SurfaceWrite, which prepares the pixels when it begins and records the write when it ends.
#pragma once

#include "platform/core/drawn_tiles.h"
#include "platform/core/pixels.h"

#include <cstdint>

namespace plat {

// Whoever owns a surface's memory and must hear of its use: DirectDraw, which hands memory
// from one surface to another and shows the primary surface when it changes.
class SurfaceOwner {
public:
    // Before the pixels are read or written; whole: every one of them is about to be
    // overwritten, so what they held need not be brought back.
    virtual void BeforeUse(bool whole) = 0;
    // After a write, the write count new already.
    virtual void Written() = 0;

protected:
    ~SurfaceOwner() = default;
};

// The pixels of one surface, the count of their writes and what is known of them.
class SurfaceMemory {
public:
    explicit SurfaceMemory(PixelBuffer& pixels, SurfaceOwner* owner = nullptr)
        : m_pixels(&pixels), m_owner(owner) {}
    SurfaceMemory(const SurfaceMemory&) = delete;
    SurfaceMemory& operator=(const SurfaceMemory&) = delete;

    // The pixels as they are; a writer takes them from a SurfaceWrite.
    const PixelBuffer& Pixels() const { return *m_pixels; }
    // A number that changes whenever the pixels may have changed; while the memory is open
    // (locked, or with a device context out) it is new at every look. Equal numbers: nobody
    // wrote the pixels in between.
    uint64_t Writes() { return m_open ? ++m_count : m_count; }

    // For the owner. Which of its calls it needs now: BeforeUse (while the pixels are lent or
    // borrowed), Written (while they are shown). Draws ask on every call, so a flag spares
    // them the calls that would do nothing.
    void HearUse(bool hear) { m_hearUse = hear; }
    void HearWrites(bool hear) { m_hearWrites = hear; }
    // Open: anyone may write the pixels at any time.
    void SetOpen(bool open) { m_open = open; }
    // The memory under the pixels changed without a SurfaceWrite (a hand-over).
    void Changed() { ++m_count; }
    // The known fill, which goes with the pixels when they are handed over.
    KnownFill& Fill() { return m_fill; }
    // Whether the known fill holds for the pixels now; and the same noted at the current
    // count, after a change that left the pixels as they were.
    bool FillHolds() { return m_fill.known && m_fill.writes == Writes(); }
    void NoteFill(bool holds) {
        m_fill.known = holds;
        m_fill.writes = Writes();
    }

private:
    friend class SurfaceWrite;

    PixelBuffer* m_pixels;
    SurfaceOwner* m_owner;
    uint64_t m_count = 0;
    bool m_open = false;
    bool m_hearUse = false, m_hearWrites = false;
    KnownFill m_fill;
};

// One write of a surface's pixels, from its start to its end. It hands out the pixels and
// what is known of them; at its end the write count is new and the owner has heard of it.
// What is known of the pixels is forgotten unless the writer keeps it, through Known.
class SurfaceWrite {
public:
    // whole: the writer overwrites every pixel.
    explicit SurfaceWrite(SurfaceMemory& memory, bool whole = false) : m_memory(memory) {
        if (memory.m_hearUse)
            memory.m_owner->BeforeUse(whole);
        m_start = memory.m_count;
        if (memory.m_fill.writes != memory.Writes())
            memory.m_fill.known = false;
    }
    // The owner hears of the write once what is known of the pixels is up to date.
    ~SurfaceWrite() {
        ++m_memory.m_count;
        if (!m_keepsFill)
            m_memory.m_fill.known = false;
        m_memory.m_fill.writes = m_memory.Writes();
        if (m_memory.m_hearWrites)
            m_memory.m_owner->Written();
    }
    SurfaceWrite(const SurfaceWrite&) = delete;
    SurfaceWrite& operator=(const SurfaceWrite&) = delete;

    PixelBuffer& Pixels() const { return *m_memory.m_pixels; }
    const SurfaceMemory& Memory() const { return m_memory; }
    // What is known of the pixels, which the writer keeps true from here on: a value
    // everywhere but in the drawn tiles, while known.
    KnownFill& Known() {
        m_keepsFill = true;
        return m_memory.m_fill;
    }
    // The tiles to mark, which the writer marks wherever it writes; null while nothing is known.
    DrawnTiles* Drawn() { return Known().known ? &m_memory.m_fill.drawn : nullptr; }
    // The write count the pixels will have when this write ends, if nobody else writes them
    // meanwhile.
    uint64_t Ending() const { return m_start + 1; }

private:
    SurfaceMemory& m_memory;
    uint64_t m_start;
    bool m_keepsFill = false;
};

// The write counts of a draw's surfaces as a draw left them: whether anyone wrote one since.
class SurfaceSnapshot {
public:
    // As the writes will leave them (depth may be null) and the surface read (null for none).
    void Take(const SurfaceWrite& color, const SurfaceWrite* depth, SurfaceMemory* read) {
        m_color = {&color.Memory(), color.Ending()};
        m_depth = depth ? Entry{&depth->Memory(), depth->Ending()} : Entry{};
        m_read = {read, !read ? 0 : read == m_color.memory ? m_color.writes : read->Writes()};
    }
    // Whether the same surfaces hold the same writes as when taken; never before it is.
    bool Holds(SurfaceMemory& color, SurfaceMemory* depth, SurfaceMemory* read) const {
        return m_color.Holds(&color) && m_depth.Holds(depth) && m_read.Holds(read);
    }

private:
    struct Entry {
        const SurfaceMemory* memory = nullptr;
        uint64_t writes = 0;
        bool Holds(SurfaceMemory* other) const {
            return other == memory && (!other || other->Writes() == writes);
        }
    };
    Entry m_color, m_depth, m_read;
};

} // namespace plat
