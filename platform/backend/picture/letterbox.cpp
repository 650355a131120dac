// Letterboxing in integers: no rounding drift between the picture and the pointer.
#include "platform/backend/picture/letterbox.h"

#include <algorithm>
#include <cstdint>

namespace plat {

Box Letterbox(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || windowWidth <= 0 || windowHeight <= 0)
        return {};
    // The window is wider than the picture (bars left and right) when W * h > w * H.
    int64_t wide = int64_t{windowWidth} * pictureHeight;
    int64_t tall = int64_t{pictureWidth} * windowHeight;
    Box box;
    if (wide > tall) {
        box.height = windowHeight;
        box.width = static_cast<int>(tall / pictureHeight);
    } else {
        box.width = windowWidth;
        box.height = static_cast<int>(wide / pictureWidth);
    }
    box.width = std::max(box.width, 1);
    box.height = std::max(box.height, 1);
    box.x = (windowWidth - box.width) / 2;
    box.y = (windowHeight - box.height) / 2;
    return box;
}

bool PictureAt(const Box& box, int pictureWidth, int pictureHeight, int windowX, int windowY,
               int* x, int* y) {
    if (box.width <= 0 || box.height <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return false;
    int64_t px = (int64_t{windowX} - box.x) * pictureWidth / box.width;
    int64_t py = (int64_t{windowY} - box.y) * pictureHeight / box.height;
    // Positions left of or above the box divide toward zero; clamping takes care of them.
    *x = static_cast<int>(std::clamp<int64_t>(px, 0, pictureWidth - 1));
    *y = static_cast<int>(std::clamp<int64_t>(py, 0, pictureHeight - 1));
    return true;
}

} // namespace plat
