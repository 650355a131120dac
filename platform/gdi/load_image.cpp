// LoadImageA for bitmap files: the file is read whole, decoded strictly and becomes a bitmap.
#include "platform/core/calls.h"
#include "platform/gdi/bmp_reader.h"
#include "platform/gdi/gdi_object.h"

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

namespace {

// No well-formed bitmap within the decoder's limits comes near this size.
const long kMaxFileSize = 1L << 30;

bool ReadFile(const char* path, std::vector<uint8_t>& bytes) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "rb"), std::fclose);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(file.get());
    if (size < 0 || size > kMaxFileSize || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return false;
    bytes.resize(static_cast<size_t>(size));
    return bytes.empty() || std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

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
        std::vector<uint8_t> bytes;
        auto bitmap = std::make_unique<plat::gdi::Bitmap>();
        if (!ReadFile(name, bytes) ||
            !plat::gdi::DecodeBmp(bytes.data(), bytes.size(), bitmap->pixels))
            return nullptr;
        return plat::gdi::Register(bitmap.release());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
