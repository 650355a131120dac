// Stored reference images: reading, writing, comparing.
#include "tests/platform/raster/reference_image.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Compares a rendered buffer, converted to 8-bit RGB, with a stored PPM, or overwrites that PPM
// when the environment asks for it. The stored file is found through this source file's path,
// while the image of a failed comparison goes to the working directory. An empty vector from the
// reader means there is no usable reference, and an empty string from the comparison means
// success.
std::filesystem::path ImagePath(const std::string& name) {
    return std::filesystem::path(__FILE__).parent_path() / "images" / (name + ".ppm");
}

void WritePpm(const std::filesystem::path& path, int width, int height,
              const std::vector<uint8_t>& rgb) {
    // Binary mode keeps pixel bytes equal to a newline from being translated on Windows.
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
}

// The pixels of a PPM this file wrote; empty when it is missing or of another size.
std::vector<uint8_t> ReadPpm(const std::filesystem::path& path, int width, int height) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    if (!(in >> magic >> w >> h >> max) || magic != "P6" || w != width || h != height || max != 255)
        return {};
    // Exactly one byte is skipped: skipping all white space would also swallow leading pixel bytes
    // such as 0x20 or 0x0A.
    in.get(); // the single white space before the pixels
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    // A file cut short counts as unusable, so a returned image has exactly width * height * 3
    // bytes.
    if (!in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size())))
        return {};
    return rgb;
}

} // namespace

std::string CompareWithReferenceImage(const plat::PixelBuffer& buffer, const std::string& name) {
    std::vector<uint8_t> actual = plat::ToRgb8(buffer);
    std::filesystem::path path = ImagePath(name);
    const char* update = std::getenv("QEL_UPDATE_IMAGES");
    // Only the exact value "1" rewrites; unset, "0" or "true" still compares.
    if (update && std::string(update) == "1") {
        WritePpm(path, buffer.width, buffer.height, actual);
        return {};
    }
    std::vector<uint8_t> expected = ReadPpm(path, buffer.width, buffer.height);
    if (expected.empty())
        return path.string() + " is missing or has another size; run with QEL_UPDATE_IMAGES=1";
    if (expected == actual)
        return {};
    std::string report;
    int differing = 0;
    for (size_t i = 0; i < actual.size(); i += 3) {
        if (std::equal(actual.begin() + i, actual.begin() + i + 3, expected.begin() + i))
            continue;
        // Every differing pixel is counted, but only the first five are listed.
        if (++differing <= 5) {
            // Three bytes make a pixel: at width 16, i = 105 is pixel 35, so x = 3 and y = 2.
            int x = static_cast<int>(i / 3) % buffer.width,
                y = static_cast<int>(i / 3) / buffer.width;
            report += std::to_string(x) + "," + std::to_string(y) + ": expected (" +
                      std::to_string(expected[i]) + "," + std::to_string(expected[i + 1]) + "," +
                      std::to_string(expected[i + 2]) + ") actual (" + std::to_string(actual[i]) +
                      "," + std::to_string(actual[i + 1]) + "," + std::to_string(actual[i + 2]) +
                      ")\n";
        }
    }
    WritePpm(name + ".actual.ppm", buffer.width, buffer.height, actual);
    return std::to_string(differing) + " pixels differ from " + path.string() + " (actual in " +
           name + ".actual.ppm)\n" + report;
}
