// PNG output through libpng's simplified writing interface.
#include "tools/image/png_writer.h"

#include <png.h>

namespace image {

bool WritePngRgb(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
    if (width <= 0 || height <= 0 ||
        rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3)
        return false;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGB;
    const bool written =
        png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), width * 3, nullptr) != 0;
    png_image_free(&png);
    return written;
}

bool WritePng(const std::string& path, const plat::PixelBuffer& pixels,
              const PALETTEENTRY* palette) {
    return WritePngRgb(path, pixels.width, pixels.height, plat::ToRgb8(pixels, palette));
}

} // namespace image
