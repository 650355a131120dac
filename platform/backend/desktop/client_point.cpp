// The letterbox's way back, then the picture's place on the emulated screen.
#include "platform/backend/desktop/client_point.h"

#include "platform/backend/backend.h"
#include "platform/backend/picture/letterbox.h"

namespace plat::desktop {

// Writes x and y only on success. Picture pixel 10 of a region starting at screen column 100 gives
// client x 30 when the client area starts at 80.
bool ClientPoint(const Picture& picture, int windowWidth, int windowHeight, int windowX,
                 int windowY, int* x, int* y) {
    RECT client;
    if (picture.Empty() || !ActiveClientRect(&client))
        return false;
    const PixelBuffer& pixels = picture.Pixels();
    const Box box = Letterbox(pixels.width, pixels.height, windowWidth, windowHeight);
    int px = 0, py = 0;
    // px and py count picture pixels, not window pixels, so the region's corner is added to them
    // unscaled.
    if (!PictureAt(box, pixels.width, pixels.height, windowX, windowY, &px, &py))
        return false;
    *x = picture.Region().left + px - client.left;
    *y = picture.Region().top + py - client.top;
    return true;
}

} // namespace plat::desktop
