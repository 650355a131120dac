// Video memory pools, one a driver, made afresh with every machine reset.
#include "platform/ddraw/video_memory.h"

#include "platform/core/calls.h"
#include "platform/core/machine.h"

#include <vector>

namespace plat::ddraw {

namespace {
// Counts the bytes used per display driver, in pools made on first request and dropped at a
// machine reset. Reserve and Release only move the count; they allocate nothing.
std::vector<std::shared_ptr<VideoMemory>> g_pools;
const bool g_registered = (RegisterReset([] { g_pools.clear(); }), true);
} // namespace

size_t VideoMemory::Total() const {
    return machine().videoMemory;
}

size_t VideoMemory::Free() const {
    // Gives 0 instead of wrapping round should the machine's total be below what is in use.
    return m_used < Total() ? Total() - m_used : 0;
}

bool VideoMemory::Reserve(size_t bytes) {
    if (bytes > Free())
        return false;
    m_used += bytes;
    return true;
}

void VideoMemory::Release(size_t bytes) {
    // Releasing more than is in use stops at 0: 100 from 60 leaves 0.
    m_used -= bytes < m_used ? bytes : m_used;
}

std::shared_ptr<VideoMemory> DriverVideoMemory(size_t driverIndex) {
    // Slots skipped by the resize stay null until their own driver is asked for.
    if (g_pools.size() <= driverIndex)
        g_pools.resize(driverIndex + 1);
    if (!g_pools[driverIndex])
        g_pools[driverIndex] = std::make_shared<VideoMemory>();
    return g_pools[driverIndex];
}

} // namespace plat::ddraw
