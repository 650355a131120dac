// Letterboxing the emulated mode in the window, and the pointer's way back.
#include "platform/backend/picture/letterbox.h"

#include <gtest/gtest.h>

namespace plat {
void PrintTo(const Box& b, std::ostream* out) {
    *out << "{" << b.x << ", " << b.y << ", " << b.width << " x " << b.height << "}";
}
} // namespace plat

namespace {

using plat::Box;
using plat::Letterbox;
using plat::PictureAt;

TEST(Letterbox, ThePictureFillsOneSideWithItsAspectKept) {
    struct Case {
        int pw, ph, ww, wh;
        Box expected;
    } cases[] = {
        {640, 480, 640, 480, {0, 0, 640, 480}},       // the same size
        {640, 480, 1280, 960, {0, 0, 1280, 960}},     // twice the size
        {640, 480, 1920, 1080, {240, 0, 1440, 1080}}, // wide: bars left and right
        {640, 480, 1280, 1024, {0, 32, 1280, 960}},   // tall: bars above and below
        {640, 480, 1366, 768, {171, 0, 1024, 768}},   // an odd bar width
        {640, 480, 3, 1000, {0, 499, 3, 2}},          // a thin window still shows something
        {640, 480, 0, 480, {}},
        {0, 480, 640, 480, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Letterbox(c.pw, c.ph, c.ww, c.wh), c.expected)
            << c.pw << "x" << c.ph << " in " << c.ww << "x" << c.wh;
}

TEST(Letterbox, ThePointerMapsBackAndStaysOnThePicture) {
    const Box box = Letterbox(640, 480, 1920, 1080); // {240, 0, 1440, 1080}
    struct Case {
        int wx, wy, x, y;
    } cases[] = {
        {240, 0, 0, 0},         // the picture's corner
        {960, 540, 320, 240},   // the centre
        {1679, 1079, 639, 479}, // the last window pixel of the picture
        {242, 2, 0, 0},         // within the first picture pixel
        {243, 3, 1, 1},         // the next one
        {0, 500, 0, 222},       // on the left bar: at the left edge
        {1919, -5, 639, 0},     // right of the picture and above the window
    };
    for (const Case& c : cases) {
        int x = -1, y = -1;
        ASSERT_TRUE(PictureAt(box, 640, 480, c.wx, c.wy, &x, &y));
        EXPECT_EQ(x, c.x) << "window " << c.wx << ", " << c.wy;
        EXPECT_EQ(y, c.y) << "window " << c.wx << ", " << c.wy;
    }
    int x = 0, y = 0;
    EXPECT_FALSE(PictureAt(Box{}, 640, 480, 10, 10, &x, &y));
}

TEST(Letterbox, EveryPicturePixelIsReachedWhereItIsDrawn) {
    // Scaled up by a whole factor, the window pixels of picture pixel p all map back to p.
    const Box box = Letterbox(64, 48, 192, 160); // {0, 8, 192, 144}: three window pixels each
    for (int px = 0; px < 64; ++px)
        for (int i = 0; i < 3; ++i) {
            int x = -1, y = -1;
            PictureAt(box, 64, 48, box.x + 3 * px + i, box.y, &x, &y);
            ASSERT_EQ(x, px) << "window x " << box.x + 3 * px + i;
        }
}

} // namespace
