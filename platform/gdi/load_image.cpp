// LoadImageA for bitmap files: a regular file, its headers checked before its pixels are read,
// decoded strictly into a bitmap.
#include "platform/core/calls.h"
#include "platform/gdi/bmp_reader.h"
#include "platform/gdi/gdi_object.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// No well-formed bitmap within the decoder's limits comes near this size.
const int64_t kMaxFileSize = int64_t{1} << 30;

// A regular file open for reading. A FIFO or a device is refused without waiting for a writer
// or reading anything.
class BitmapFile : public plat::gdi::BmpSource {
public:
    explicit BitmapFile(const char* path)
        : m_fd(open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {
        struct stat info;
        if (m_fd >= 0 && fstat(m_fd, &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_size <= kMaxFileSize)
            m_size = static_cast<uint64_t>(info.st_size);
        else
            Close();
    }
    ~BitmapFile() override { Close(); }
    BitmapFile(const BitmapFile&) = delete;
    BitmapFile& operator=(const BitmapFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    uint64_t Size() const override { return m_size; }
    bool Read(uint64_t offset, size_t count, uint8_t* out) const override {
        if (offset > m_size || count > m_size - offset)
            return false;
        while (count > 0) {
            const ssize_t got = pread(m_fd, out, count, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            out += got;
            offset += static_cast<uint64_t>(got);
            count -= static_cast<size_t>(got);
        }
        return true;
    }

private:
    void Close() {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }

    int m_fd;
    uint64_t m_size = 0;
};

} // namespace

EXTERN_C HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy,
                                  UINT flags) {
    if (plat::Enter("LoadImageA", "%p, %s, %u, %d, %d, 0x%X", static_cast<void*>(instance),
                    plat::Str(name).c_str(), type, cx, cy, flags))
        return nullptr;
    // Bitmap files at their own size only: no resources, icons, cursors or scaling.
    const UINT known = LR_LOADFROMFILE | LR_CREATEDIBSECTION;
    if (type != IMAGE_BITMAP || !(flags & LR_LOADFROMFILE) || (flags & ~known) || cx != 0 ||
        cy != 0 || !name || IS_INTRESOURCE(name))
        return nullptr;
    try {
        const BitmapFile file(name);
        auto bitmap = std::make_unique<plat::gdi::Bitmap>();
        if (!file.IsOpen() || !plat::gdi::DecodeBmp(file, bitmap->pixels))
            return nullptr;
        return plat::gdi::Register(bitmap.release());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
