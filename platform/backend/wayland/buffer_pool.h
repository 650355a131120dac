// The shared-memory buffers a surface shows: each a memory file of its own (zero-filled, so a
// new buffer is black), mapped here and handed to the compositor as a wl_buffer, reused once
// the compositor lets go of it. Each knows where it lags the latest frame committed, so that a
// reused buffer is brought up to date in those tiles only.
#pragma once

#include "platform/backend/wayland/damage.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace plat::wayland {

struct ShmBuffer {
    int width = 0;
    int height = 0;
    int stride = 0; // bytes a row, 4 a pixel
    int fd = -1;
    uint8_t* pixels = nullptr;
    size_t bytes = 0;
    void* handle = nullptr; // the compositor's buffer over the memory
    bool busy = false;      // the compositor holds it
    bool painted = false;   // it holds a whole frame, behind by stale only
    Damage stale;           // where it lags the latest frame committed

    ShmBuffer() = default;
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;
    ~ShmBuffer();
};

class BufferPool {
public:
    // More are never made: the compositor holds one, one waits, one is painted.
    static constexpr size_t kMaxBuffers = 3;

    // make returns the compositor's buffer over a new buffer's memory (null: none can be had);
    // destroy lets one go.
    BufferPool(std::function<void*(const ShmBuffer&)> make, std::function<void(void*)> destroy);
    ~BufferPool() { Clear(); }
    BufferPool(const BufferPool&) = delete;
    BufferPool& operator=(const BufferPool&) = delete;

    // A buffer the compositor does not hold, of this size for a picture of pictureWidth x
    // pictureHeight (buffers of another size or for another picture are let go); null when
    // all are held or no memory can be had.
    ShmBuffer* Acquire(int width, int height, int pictureWidth, int pictureHeight);
    // The buffer was committed, with these tiles changed since the frame committed before: the
    // other buffers lag there too, and the compositor holds it.
    void Committed(ShmBuffer& buffer, const Damage& changed);
    // The compositor let go of the buffer with this handle.
    void Released(void* handle);
    void Clear();
    size_t Size() const { return m_buffers.size(); }

private:
    std::unique_ptr<ShmBuffer> Make(int width, int height);

    std::function<void*(const ShmBuffer&)> m_make;
    std::function<void(void*)> m_destroy;
    std::vector<std::unique_ptr<ShmBuffer>> m_buffers;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
};

} // namespace plat::wayland
