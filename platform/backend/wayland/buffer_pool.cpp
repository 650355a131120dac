// Memory files from memfd_create, sized with ftruncate (so they read as zeros) and mapped
// shared with the compositor.
#include "platform/backend/wayland/buffer_pool.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace plat::wayland {

// Lends out shared-memory frames that differ from the picture only by their recorded stale areas.
// Acquire gives a free buffer of the wanted size or makes one, the caller paints it, Committed
// marks it busy and adds the change to the others' stale areas, and Released frees it for reuse.
// Handles come from m_make and go through m_destroy, while this destructor gives back the mapping
// and the descriptor, also for a buffer left half made.
ShmBuffer::~ShmBuffer() {
    if (pixels)
        munmap(pixels, bytes);
    if (fd >= 0)
        close(fd);
}

BufferPool::BufferPool(std::function<void*(const ShmBuffer&)> make,
                       std::function<void(void*)> destroy)
    : m_make(std::move(make)), m_destroy(std::move(destroy)) {}

std::unique_ptr<ShmBuffer> BufferPool::Make(int width, int height) {
    // Dividing avoids the overflow it tests for: at a height of 1080 the widest buffer allowed is
    // 497102 pixels.
    if (width <= 0 || height <= 0 || width > INT_MAX / 4 / height)
        return nullptr;
    auto buffer = std::make_unique<ShmBuffer>();
    buffer->width = width;
    buffer->height = height;
    buffer->stride = width * 4;
    buffer->bytes = static_cast<size_t>(buffer->stride) * height;
    buffer->fd = memfd_create("qel-frame", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (buffer->fd < 0 || ftruncate(buffer->fd, static_cast<off_t>(buffer->bytes)) != 0)
        return nullptr;
    // The compositor maps it too: it must not shrink under it.
    fcntl(buffer->fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL);
    void* memory = mmap(nullptr, buffer->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, buffer->fd, 0);
    if (memory == MAP_FAILED)
        return nullptr;
    buffer->pixels = static_cast<uint8_t*>(memory);
    buffer->stale.Reset(m_pictureWidth, m_pictureHeight);
    buffer->handle = m_make ? m_make(*buffer) : nullptr;
    return buffer->handle ? std::move(buffer) : nullptr;
}

ShmBuffer* BufferPool::Acquire(int width, int height, int pictureWidth, int pictureHeight) {
    // Stale areas are measured on the picture, so with another picture size no buffer's record
    // holds and all go.
    if (pictureWidth != m_pictureWidth || pictureHeight != m_pictureHeight) {
        Clear();
        m_pictureWidth = pictureWidth;
        m_pictureHeight = pictureHeight;
    }
    std::erase_if(m_buffers, [&](const std::unique_ptr<ShmBuffer>& b) {
        if (b->width == width && b->height == height)
            return false;
        m_destroy(b->handle);
        return true;
    });
    for (auto& buffer : m_buffers)
        if (!buffer->busy)
            return buffer.get();
    // With every buffer busy at the limit the caller gets null, and can ask again after a
    // Released.
    if (m_buffers.size() >= kMaxBuffers)
        return nullptr;
    std::unique_ptr<ShmBuffer> made = Make(width, height);
    if (!made)
        return nullptr;
    m_buffers.push_back(std::move(made));
    return m_buffers.back().get();
}

void BufferPool::Committed(ShmBuffer& buffer, const Damage& changed) {
    // The other buffers missed this change and must catch up on it when next painted; the
    // committed one is now up to date.
    for (auto& other : m_buffers)
        if (other.get() != &buffer)
            other->stale.Add(changed);
    buffer.stale.Clear();
    buffer.painted = true;
    buffer.busy = true;
}

void BufferPool::Released(void* handle) {
    for (auto& buffer : m_buffers)
        if (buffer->handle == handle)
            buffer->busy = false;
}

void BufferPool::Clear() {
    for (auto& buffer : m_buffers)
        m_destroy(buffer->handle);
    m_buffers.clear();
}

} // namespace plat::wayland
