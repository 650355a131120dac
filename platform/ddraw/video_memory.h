// Video memory of a display driver: off-screen surfaces, textures and Z-buffers draw on it
// (the primary surface is the frame buffer and does not). Its size is the machine's.
#pragma once

#include <cstddef>
#include <memory>

namespace plat::ddraw {

class VideoMemory {
public:
    size_t Total() const;
    size_t Free() const;
    bool Reserve(size_t bytes); // false when it does not fit
    void Release(size_t bytes);

private:
    size_t m_used = 0;
};

// The pool of the driver at this index of the machine's list. Surfaces keep their pool, so a
// machine reset never lets a surface made before it give memory back to the new pool.
std::shared_ptr<VideoMemory> DriverVideoMemory(size_t driverIndex);

} // namespace plat::ddraw
