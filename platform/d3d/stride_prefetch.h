// An early request for the memory the next draw is likely to read.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat::d3d {

// The meshes of a scene are often made one after another, so that the arrays of successive
// draws lie at one distance from each other, and each draw would otherwise wait for its own
// from memory. Each call asks for the array at that distance beyond this one, to arrive while
// this draw works. A wrong guess costs a prefetch: prefetches never fault and read nothing.
class StridePrefetch {
public:
    void Next(const void* data) {
        const uintptr_t at = reinterpret_cast<uintptr_t>(data);
        const uintptr_t next = at + (at - m_last);
        m_last = at;
        if (!data)
            return;
        for (uintptr_t offset = 0; offset < kBytes; offset += kLine)
            __builtin_prefetch(reinterpret_cast<const void*>(next + offset));
    }

private:
    static constexpr uintptr_t kLine = 64;
    static constexpr uintptr_t kBytes = 2 * kLine; // enough for a small mesh's start
    uintptr_t m_last = 0;
};

} // namespace plat::d3d
