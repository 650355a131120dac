// PNG output through libpng's simplified writing interface, into a file that appears only
// when complete.
#include "tools/image/png_writer.h"

#include "platform/files/output_file.h"
#include "platform/files/printable.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace image {

// Checks that the buffer holds exactly width * height * 3 bytes, encodes it into an OutputFile and
// commits that only after the encoder succeeded. Each failure leaves its text in a local reason,
// copied to the caller at the single exit below. WritePng reaches the same path after converting
// its pixels to RGB.
bool WritePngRgb(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                 std::string* error) {
    std::string reason;
    if (width <= 0 || height <= 0 ||
        rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
        reason = "cannot write " + files::Printable(path) + ": no picture";
    } else {
        files::OutputFile file;
        if (file.Open(path, reason)) {
            png_image png{};
            png.version = PNG_IMAGE_VERSION;
            png.width = static_cast<png_uint_32>(width);
            png.height = static_cast<png_uint_32>(height);
            png.format = PNG_FORMAT_RGB;
            // The stride is positive and counts bytes without padding, 30 for a row of 10 pixels,
            // so rows run from the top.
            const bool encoded = png_image_write_to_stdio(&png, file.Stream(), 0, rgb.data(),
                                                          width * 3, nullptr) != 0;
            png_image_free(&png);
            // When Commit fails, its own reason stands; only an encoding failure gets a text built
            // here, while the stream is still open to ask.
            if (encoded && file.Commit(reason))
                return true;
            // A write that failed left its reason in the stream's error state and errno.
            if (!encoded)
                reason = "cannot write " + files::Printable(path) + ": " +
                         (std::ferror(file.Stream()) ? std::strerror(errno) : "the encoder failed");
        }
    }
    // Callers may pass null, and after a success *error is left untouched.
    if (error)
        *error = reason;
    return false;
}

bool WritePng(const std::string& path, const plat::PixelBuffer& pixels, const PALETTEENTRY* palette,
              std::string* error) {
    return WritePngRgb(path, pixels.width, pixels.height, plat::ToRgb8(pixels, palette), error);
}

} // namespace image
