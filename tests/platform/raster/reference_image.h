// Render tests against small stored images (binary PPM in tests/platform/raster/images). Setting
// the environment variable QEL_UPDATE_IMAGES=1 rewrites the stored images instead of comparing.
#pragma once

#include "platform/core/pixels.h"

#include <string>

// Empty when the buffer matches the stored image of that name (or the image was rewritten);
// otherwise what differs. A mismatching buffer is also written next to the test's working
// directory as <name>.actual.ppm.
std::string CompareWithReferenceImage(const plat::PixelBuffer& buffer, const std::string& name);
