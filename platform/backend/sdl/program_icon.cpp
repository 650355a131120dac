// The registry of the program's icon group and a reader of 32-bit .ico images: a directory of
// entries, each a bitmap info header, bottom-up BGRA rows and a 1-bit AND mask.
#include "platform/backend/sdl/program_icon.h"

#include <map>

namespace plat::sdl {
namespace {

// Keeps the bytes of icons by resource id and decodes the largest 32-bit image of an icon file.
// The map holds views, not copies, so registered bytes must outlive their use. It is created at
// the first call, so registering works even during static initialisation. DecodeIcon walks the
// directory and lets DecodeImage check and unpack each candidate.
std::map<int, std::span<const uint8_t>>& Icons() {
    static std::map<int, std::span<const uint8_t>> icons;
    return icons;
}

// Built byte by byte, so neither alignment nor the host's byte order matters.
uint32_t Read16(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8;
}
uint32_t Read32(const uint8_t* p) {
    return Read16(p) | Read16(p + 2) << 16;
}

constexpr size_t kDirectorySize = 6;
constexpr size_t kEntrySize = 16;
constexpr size_t kInfoHeaderSize = 40;
constexpr int kMaxSide = 256;

// One 32-bit image at data[offset, offset + size); false unless it is whole.
bool DecodeImage(const uint8_t* data, size_t fileSize, size_t offset, size_t size,
                 IconImage* image) {
    // The offset is tested first, so that the subtraction cannot wrap.
    if (offset > fileSize || size > fileSize - offset || size < kInfoHeaderSize)
        return false;
    const uint8_t* p = data + offset;
    const int32_t width = static_cast<int32_t>(Read32(p + 4));
    // The header counts the colour and mask rows together: an icon 32 high says 64.
    const int32_t doubleHeight = static_cast<int32_t>(Read32(p + 8));
    if (Read32(p) != kInfoHeaderSize || Read16(p + 12) != 1 || Read16(p + 14) != 32 ||
        Read32(p + 16) != 0 || width <= 0 || width > kMaxSide || doubleHeight <= 0 ||
        doubleHeight % 2 != 0 || doubleHeight / 2 > kMaxSide)
        return false;
    const int height = doubleHeight / 2;
    const size_t colourBytes = size_t{4} * static_cast<size_t>(width) * height;
    // Mask rows are padded to 32 bits: a width of 48 takes 8 bytes a row. The mask must be
    // present, though its bits are not read.
    const size_t maskBytes = static_cast<size_t>((width + 31) / 32 * 4) * height;
    if (size - kInfoHeaderSize < colourBytes + maskBytes)
        return false;
    const uint8_t* colour = p + kInfoHeaderSize;
    image->width = width;
    image->height = height;
    image->argb.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up, so y = 0 reads the last one.
        const uint8_t* row = colour + size_t{4} * static_cast<size_t>(width) * (height - 1 - y);
        for (int x = 0; x < width; ++x, row += 4)
            image->argb[static_cast<size_t>(y) * width + x] =
                uint32_t{row[3]} << 24 | uint32_t{row[2]} << 16 | uint32_t{row[1]} << 8 | row[0];
    }
    return true;
}

} // namespace

bool RegisterProgramIcon(int resourceId, const uint8_t* data, size_t size) {
    // A second registration under the same id replaces the first.
    Icons()[resourceId] = std::span<const uint8_t>(data, size);
    return true;
}

std::span<const uint8_t> ProgramIcon(int resourceId) {
    auto it = Icons().find(resourceId);
    return it == Icons().end() ? std::span<const uint8_t>() : it->second;
}

bool DecodeIcon(const uint8_t* data, size_t size, IconImage* image) {
    if (!data || !image || size < kDirectorySize || Read16(data) != 0 || Read16(data + 2) != 1)
        return false;
    const size_t count = Read16(data + 4);
    // Whole entries that fit after the header: 38 bytes leave room for two.
    if (count == 0 || (size - kDirectorySize) / kEntrySize < count)
        return false;
    // The directory's sizes say 0 for 256; the images themselves say how large they are.
    bool found = false;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = data + kDirectorySize + i * kEntrySize;
        IconImage candidate;
        // The image is compared only once one was found, so the caller need not initialise it. Of
        // two equally large images the first stays.
        if (Read16(entry + 6) == 32 &&
            DecodeImage(data, size, Read32(entry + 12), Read32(entry + 8), &candidate) &&
            (!found || candidate.width * candidate.height > image->width * image->height)) {
            *image = std::move(candidate);
            found = true;
        }
    }
    return found;
}

} // namespace plat::sdl
