// Checks an X window dump of the saver's screen under the real platform: the size of the
// display mode, colours that a 16-bit (5-6-5) mode can show, the clear colour behind most of the
// screen and fireworks in front of it. Writes the screen as PNG for a person to look at.
//
// Usage: screen-check DUMP.xwd OUT.png MIN_FIREWORK_PIXELS
// Exit status: 0 when every check holds, 1 when one fails (each failure printed as expected
// against actual), 2 when the dump cannot be read.
#include "tools/image/png_writer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

const int kModeWidth = 640;
const int kModeHeight = 480;
// The clear colour 0x000022 as the 16-bit mode holds it: blue 4 of 31, shown as 33 of 255.
const int kClearRgb[3] = {0, 0, 33};
// The real platform may round a 5- or 6-bit channel to 8 bits where ours replicates its bits.
const int kChannelTolerance = 1;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // packed r, g, b rows from the top
};

uint32_t BigEndian32(const std::vector<uint8_t>& data, size_t offset) {
    return uint32_t(data[offset]) << 24 | uint32_t(data[offset + 1]) << 16 |
           uint32_t(data[offset + 2]) << 8 | uint32_t(data[offset + 3]);
}

// The 8-bit value of the channel that mask selects in pixel.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const uint32_t max = mask >> shift;
    return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / max);
}

// Reads a dump of a true-colour window with 24 or 32 bits a pixel, the form Xvfb gives.
std::optional<Image> ReadXwd(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(file)), {});
    if (data.size() < 100) {
        error = "no X window dump header";
        return std::nullopt;
    }
    auto field = [&](int index) { return BigEndian32(data, 4 * static_cast<size_t>(index)); };
    const uint32_t headerSize = field(0), width = field(4), height = field(5);
    const uint32_t byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12);
    const uint32_t visualClass = field(13), masks[3] = {field(14), field(15), field(16)};
    const uint32_t colourCount = field(19);
    const uint64_t imageOffset = uint64_t(headerSize) + uint64_t(colourCount) * 12;
    const uint32_t bytesPerPixel = bitsPerPixel / 8;
    if (field(1) != 7 || headerSize < 100 || (visualClass != 4 && visualClass != 5) ||
        (bitsPerPixel != 24 && bitsPerPixel != 32) || !masks[0] || !masks[1] || !masks[2] ||
        width == 0 || height == 0 || width > 16384 || height > 16384 ||
        uint64_t(width) * bytesPerPixel > bytesPerLine ||
        imageOffset + uint64_t(bytesPerLine) * height > data.size()) {
        error = "not a true-colour X window dump of 24 or 32 bits a pixel";
        return std::nullopt;
    }

    Image image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgb.reserve(size_t(width) * height * 3);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = data.data() + imageOffset + size_t(y) * bytesPerLine;
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t pixel = 0;
            for (uint32_t i = 0; i < bytesPerPixel; ++i) {
                const uint32_t byte = row[x * bytesPerPixel + i];
                pixel |= byteOrder == 0 ? byte << (8 * i) : byte << (8 * (bytesPerPixel - 1 - i));
            }
            for (uint32_t mask : masks)
                image.rgb.push_back(Channel(pixel, mask));
        }
    }
    return image;
}

// Whether an 8-bit value is what a channel of the given width shows, within the tolerance.
bool FitsChannel(int value, int bits) {
    const int levels = 1 << bits;
    for (int level = 0; level < levels; ++level) {
        const int replicated = (level << (8 - bits)) | (level >> (2 * bits - 8));
        if (std::abs(value - replicated) <= kChannelTolerance)
            return true;
    }
    return false;
}

bool IsClear(const uint8_t* rgb) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(rgb[i] - kClearRgb[i]) > kChannelTolerance)
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: screen-check DUMP.xwd OUT.png MIN_FIREWORK_PIXELS\n");
        return 2;
    }
    std::string error;
    std::optional<Image> image = ReadXwd(argv[1], error);
    if (!image) {
        std::fprintf(stderr, "screen-check: %s: %s\n", argv[1], error.c_str());
        return 2;
    }
    if (!image::WritePngRgb(argv[2], image->width, image->height, image->rgb))
        std::fprintf(stderr, "screen-check: cannot write %s\n", argv[2]);
    const long minFireworks = std::strtol(argv[3], nullptr, 10);

    const long pixels = long(image->width) * image->height;
    long clear = 0, not16Bit = 0;
    std::map<uint32_t, long> fireworkColours;
    for (long i = 0; i < pixels; ++i) {
        const uint8_t* rgb = &image->rgb[size_t(i) * 3];
        if (!FitsChannel(rgb[0], 5) || !FitsChannel(rgb[1], 6) || !FitsChannel(rgb[2], 5))
            ++not16Bit;
        if (IsClear(rgb))
            ++clear;
        else
            ++fireworkColours[uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2]];
    }
    const long fireworks = pixels - clear;

    bool ok = true;
    auto check = [&](bool holds, const char* what, const std::string& expected,
                     const std::string& actual) {
        std::printf("%s %s: expected %s, actual %s\n", holds ? "ok  " : "FAIL", what,
                    expected.c_str(), actual.c_str());
        ok = ok && holds;
    };
    check(image->width == kModeWidth && image->height == kModeHeight, "screen size",
          std::to_string(kModeWidth) + "x" + std::to_string(kModeHeight),
          std::to_string(image->width) + "x" + std::to_string(image->height));
    check(not16Bit == 0, "pixels a 5-6-5 mode cannot show", "0", std::to_string(not16Bit));
    check(clear * 2 > pixels, "pixels of the clear colour (0, 0, 33)",
          "over " + std::to_string(pixels / 2), std::to_string(clear));
    check(fireworks >= minFireworks, "firework pixels", "at least " + std::to_string(minFireworks),
          std::to_string(fireworks) + " in " + std::to_string(fireworkColours.size()) + " colours");
    return ok ? 0 : 1;
}
