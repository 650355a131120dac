// The count of a surface's writes, by which a reader tells whether anyone wrote it since.
#pragma once

#include <cstdint>

namespace plat::ddraw {

// A number that changes whenever a surface's pixels may have changed: every writer reports
// its writes through SurfaceChanged (DirectDraw's own do), and while the surface is locked or
// has a device context out the number is new at every look. Equal numbers: nobody wrote it.
// Inline, as the Direct3D device looks at its buffers' counts on every draw.
class WriteCount {
public:
    uint64_t Look() { return m_open ? ++m_count : m_count; }
    void Add() { ++m_count; }
    // Locked or with a device context out: anyone may write the pixels at any time.
    void SetOpen(bool open) { m_open = open; }

private:
    uint64_t m_count = 0;
    bool m_open = false;
};

} // namespace plat::ddraw
