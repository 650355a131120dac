// The picture in a window's pixels: each window pixel of the box shows the picture pixel that
// the pointer's mapping names there, a changed rectangle paints only where it shows.
#include "platform/backend/picture/scaled_paint.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using plat::Box;
using plat::PixelBuffer;
using plat::RowConverter;
using plat::ScaledPaint;
using plat::WindowFormat;
using plat::WindowPixels;

// A 5-6-5 pixel converted to XRGB8888 has a zero top byte, so it can never be mistaken for this
// value with its 0xDE.
constexpr uint32_t kUntouched = 0xDEADBEEF;

// A window in plain memory, filled with kUntouched so that each pixel nobody painted can be told.
// Its rows are three pixels longer than the window is wide, so code that takes the width for the
// pitch lands in the wrong place.
struct Window {
    Window(int w, int h, const WindowFormat& f)
        : width(w), height(h), format(f), bytes(static_cast<size_t>(w + 3) * h * f.bytes) {
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(kUntouched >> (8 * (i % format.bytes)));
    }
    int Pitch() const { return (width + 3) * format.bytes; } // rows with a gap after them
    // The result points into bytes, so it is valid only while this Window lives and its vector is
    // not resized.
    WindowPixels Pixels() { return {bytes.data(), Pitch(), width, height, format}; }
    // Coordinates are not checked: x and y must lie in the window. Narrow pixels come back with
    // zero upper bits, ready to compare with Converted.
    uint32_t At(int x, int y) const {
        uint32_t v = 0;
        std::memcpy(&v, bytes.data() + static_cast<size_t>(y) * Pitch() + x * format.bytes,
                    format.bytes);
        return v;
    }
    // Fits pixels of four and of two bytes, the sizes it is asked about here.
    uint32_t Untouched() const { return format.bytes == 4 ? kUntouched : kUntouched & 0xFFFF; }
    int width, height;
    WindowFormat format;
    std::vector<uint8_t> bytes;
};

PixelBuffer Picture(int width, int height) {
    PixelBuffer b;
    b.Allocate(width, height, plat::Format565());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.Put(x, y, static_cast<uint32_t>(x * 2053 + y * 97));
    return b;
}

uint32_t Converted(const PixelBuffer& p, int x, int y, const RowConverter& converter, int bytes) {
    uint32_t v = 0;
    // The expected value goes through the same converter as the painting, so these tests judge
    // which pixel is shown and leave its colour to the row conversion's tests. The step of 2 * x
    // assumes a 5-6-5 picture.
    converter.Convert(p.Row(y) + 2 * x, reinterpret_cast<uint8_t*>(&v), 1);
    return bytes == 4 ? v : v & 0xFFFF;
}

TEST(ScaledPaint, EveryBoxPixelShowsThePicturePixelThePointerFindsThere) {
    const struct {
        const char* name;
        int pw, ph, ww, wh;
        WindowFormat format;
    } cases[] = {
        {"the saver's mode on a wide screen", 64, 48, 192, 108, plat::kXrgb8888},
        {"on a 16-bit screen", 64, 48, 192, 108, plat::kRgb565},
        {"the same size", 37, 11, 37, 11, plat::kXrgb8888},
        {"smaller than the picture", 64, 48, 40, 50, plat::kXrgb8888},
        {"an odd scale", 64, 48, 137, 77, plat::kRgb565},
    };
    for (const auto& c : cases) {
        const PixelBuffer picture = Picture(c.pw, c.ph);
        RowConverter converter;
        ASSERT_TRUE(converter.Prepare(picture.format, nullptr, c.format));
        Window window(c.ww, c.wh, c.format);
        const Box box = plat::Letterbox(c.pw, c.ph, c.ww, c.wh);
        ScaledPaint paint;
        // Layout fixes which picture pixel each place in the box shows, so it must precede Paint
        // and be given the same picture size.
        paint.Layout(c.pw, c.ph, box);
        EXPECT_EQ(paint.Paint(picture, converter, RECT{0, 0, c.pw, c.ph}, window.Pixels()), box)
            << c.name;
        for (int y = 0; y < c.wh; ++y)
            for (int x = 0; x < c.ww; ++x) {
                // PictureAt also succeeds on the bars, where it answers with the nearest edge
                // pixel, so the box has to be tested separately; outside it the fill must remain.
                const bool inside =
                    x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
                int px = 0, py = 0;
                // In the first case the box is {24, 0, 144, 108}: window column 28 is 4 into the
                // box, and 4 * 64 / 144 = 1.78 names picture column 1.
                ASSERT_TRUE(plat::PictureAt(box, c.pw, c.ph, x, y, &px, &py));
                const uint32_t expected =
                    inside ? Converted(picture, px, py, converter, c.format.bytes)
                           : window.Untouched();
                ASSERT_EQ(window.At(x, y), expected) << c.name << " at " << x << ", " << y;
            }
    }
}

TEST(ScaledPaint, AChangedRectanglePaintsWhereItShowsAndNowhereElse) {
    const PixelBuffer picture = Picture(64, 48);
    RowConverter converter;
    ASSERT_TRUE(converter.Prepare(picture.format, nullptr, plat::kXrgb8888));
    Window window(192, 108, plat::kXrgb8888);
    const Box box = plat::Letterbox(64, 48, 192, 108); // {24, 0, 144, 108}
    ScaledPaint paint;
    paint.Layout(64, 48, box);
    // Right and bottom are exclusive, so this is three columns by two rows. At 2.25 window pixels
    // each, box columns 23 to 29 and rows 45 to 49 show them, which makes the painted box {47, 45,
    // 7, 5}.
    const RECT rect{10, 20, 13, 22};
    const Box painted = paint.Paint(picture, converter, rect, window.Pixels());
    EXPECT_GT(painted.width, 0);
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x) {
            int px = 0, py = 0;
            ASSERT_TRUE(plat::PictureAt(box, 64, 48, x, y, &px, &py));
            // Only x is tested against the box, as it fills the window's whole height and has bars
            // just left and right.
            const bool shows = x >= box.x && x < box.x + box.width && px >= rect.left &&
                               px < rect.right && py >= rect.top && py < rect.bottom;
            const bool inPainted = x >= painted.x && x < painted.x + painted.width &&
                                   y >= painted.y && y < painted.y + painted.height;
            // Equality in both directions makes the returned box exact: a pixel too many fails as
            // surely as one too few.
            ASSERT_EQ(shows, inPainted) << "the painted box at " << x << ", " << y;
            ASSERT_EQ(window.At(x, y),
                      shows ? Converted(picture, px, py, converter, 4) : kUntouched)
                << x << ", " << y;
        }
}

TEST(ScaledPaint, NothingIsPaintedOutsideTheWindowOrForAnotherPicture) {
    const PixelBuffer picture = Picture(64, 48);
    RowConverter converter;
    ASSERT_TRUE(converter.Prepare(picture.format, nullptr, plat::kXrgb8888));
    Window window(100, 100, plat::kXrgb8888);
    ScaledPaint paint;
    // The box would end at column 114 of 100. It is refused as a whole, not clipped to the part
    // that fits.
    paint.Layout(64, 48, Box{50, 0, 64, 48}); // past the right edge
    EXPECT_EQ(paint.Paint(picture, converter, RECT{0, 0, 64, 48}, window.Pixels()), Box{});
    paint.Layout(32, 48, Box{0, 0, 64, 48}); // laid out for another size
    EXPECT_EQ(paint.Paint(picture, converter, RECT{0, 0, 64, 48}, window.Pixels()), Box{});
    // This layout is a valid one, so the empty result below comes from the rectangle alone, whose
    // left equals its right.
    paint.Layout(64, 48, Box{0, 0, 64, 48});
    EXPECT_EQ(paint.Paint(picture, converter, RECT{5, 5, 5, 9}, window.Pixels()), Box{});
    // All three calls had the same window, so one pass at the end shows that none of them wrote a
    // pixel.
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x)
            ASSERT_EQ(window.At(x, y), kUntouched) << x << ", " << y;
}

// An area painted into memory of its own (a band sent by itself) holds what the whole
// window's memory holds there, in every window format; an area outside that memory is refused.
TEST(ScaledPaint, AnAreaPaintedOnItsOwnHoldsWhatTheWholeWindowHoldsThere) {
    const PixelBuffer picture = Picture(64, 48);
    for (const WindowFormat& format : {plat::kXrgb8888, plat::kRgb565, plat::kRgb332}) {
        RowConverter converter;
        ASSERT_TRUE(converter.Prepare(picture.format, nullptr, format));
        Window whole(137, 77, format);
        const Box box = plat::Letterbox(64, 48, 137, 77);
        ScaledPaint paint;
        paint.Layout(64, 48, box);
        const RECT rect{32, 16, 64, 32};
        // Area tells where the rectangle will show without painting, so that memory of the right
        // size can be made first; Paint must then return the same box.
        const Box area = paint.Area(rect);
        ASSERT_GT(area.width, 0);
        EXPECT_EQ(paint.Paint(picture, converter, rect, whole.Pixels()), area);

        Window part(area.width, area.height, format);
        WindowPixels pixels = part.Pixels();
        // Data and pitch stay those of the small memory, while width and height become the whole
        // window's. The part then says which area of that window the memory stands for.
        pixels.width = whole.width;
        pixels.height = whole.height;
        pixels.part = area;
        // The box comes back in the window's coordinates, not counted from the corner of the part.
        EXPECT_EQ(paint.Paint(picture, converter, rect, pixels), area) << format.bytes;
        for (int y = 0; y < area.height; ++y)
            for (int x = 0; x < area.width; ++x)
                ASSERT_EQ(part.At(x, y), whole.At(area.x + x, area.y + y))
                    << format.bytes << " bytes, at " << x << ", " << y;

        // With the part moved one column right, the area's first column has no place in the
        // memory, so nothing may be painted.
        pixels.part.x += 1; // the area starts left of the memory's part
        EXPECT_EQ(paint.Paint(picture, converter, rect, pixels), Box{}) << format.bytes;
    }
}

} // namespace
