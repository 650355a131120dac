// What the window is sent: nothing for a frame like the last, the changed tiles for one that
// differs (and a copy that then equals the screen), everything when the kind of picture changed.
#include "platform/backend/picture/picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

namespace {

using plat::Picture;
using plat::PixelBuffer;
constexpr int kTw = Picture::kTileWidth;
constexpr int kTh = Picture::kTileHeight;

// Written to a stream: GCC 12 warns falsely on "{" + a temporary string at -O3.
std::string Text(const std::vector<RECT>& rects) {
    std::ostringstream s;
    for (const RECT& r : rects)
        s << '{' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << "} ";
    return s.str();
}

PixelBuffer Screen(int width = 200, int height = 70,
                   const DDPIXELFORMAT& format = plat::Format565()) {
    PixelBuffer b;
    b.Allocate(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.Put(x, y, static_cast<uint32_t>(x * 7 + y * 13));
    return b;
}

// The picture holds exactly the region of the screen.
bool Holds(const Picture& p, const PixelBuffer& screen, const RECT& r) {
    const int bytes = plat::BytesPerPixel(screen.format);
    for (int y = r.top; y < r.bottom; ++y)
        if (std::memcmp(p.Pixels().Row(y - r.top), screen.Row(y) + r.left * bytes,
                        static_cast<size_t>(r.right - r.left) * bytes) != 0)
            return false;
    return true;
}

class PictureTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(picture_.Take(screen_, nullptr, nullptr, whole_, &changed_));
        ASSERT_EQ(Text(changed_), Text({RECT{0, 0, 200, 70}})) << "the first frame is new";
    }
    PixelBuffer screen_ = Screen();
    const RECT whole_{0, 0, 200, 70};
    Picture picture_;
    std::vector<RECT> changed_;
};

TEST_F(PictureTest, TheSameFrameChangesNothing) {
    ASSERT_TRUE(picture_.Take(screen_, nullptr, nullptr, whole_, &changed_));
    EXPECT_TRUE(changed_.empty()) << Text(changed_);
}

TEST_F(PictureTest, ChangedPixelsAreSentAsTheirTilesRunByRun) {
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> pixels; // x, y
        std::vector<RECT> expected;
    } cases[] = {
        {"one pixel", {{40, 20}}, {{kTw, kTh, 2 * kTw, 2 * kTh}}},
        {"the last pixel of the last, narrower tile", {{199, 69}}, {{6 * kTw, 4 * kTh, 200, 70}}},
        {"two tiles side by side: one run", {{31, 0}, {32, 5}}, {{0, 0, 2 * kTw, kTh}}},
        {"two tiles apart in one band",
         {{0, 0}, {100, 15}},
         {{0, 0, kTw, kTh}, {3 * kTw, 0, 4 * kTw, kTh}}},
        {"two bands", {{5, 15}, {5, 16}}, {{0, 0, kTw, kTh}, {0, kTh, kTw, 2 * kTh}}},
    };
    for (const auto& c : cases) {
        PixelBuffer next = screen_;
        for (auto [x, y] : c.pixels)
            next.Put(x, y, next.Get(x, y) ^ 0x0800);
        ASSERT_TRUE(picture_.Take(next, nullptr, nullptr, whole_, &changed_)) << c.name;
        EXPECT_EQ(Text(changed_), Text(c.expected)) << c.name;
        EXPECT_TRUE(Holds(picture_, next, whole_)) << c.name << ": the copy follows the screen";
        ASSERT_TRUE(picture_.Take(screen_, nullptr, nullptr, whole_, &changed_)) << c.name;
        EXPECT_EQ(Text(changed_), Text(c.expected)) << c.name << ": and back";
    }
}

TEST_F(PictureTest, ANewKindOfPictureIsSentWhole) {
    const PixelBuffer wider = Screen(201, 70);
    const PixelBuffer other = Screen(200, 70, plat::Format555());
    const struct {
        const char* name;
        const PixelBuffer* screen;
        RECT region;
        RECT whole;
    } cases[] = {
        {"moved", &screen_, RECT{1, 0, 200, 70}, RECT{0, 0, 199, 70}},
        {"wider", &wider, RECT{0, 0, 201, 70}, RECT{0, 0, 201, 70}},
        {"another format", &other, whole_, RECT{0, 0, 200, 70}},
        {"back", &screen_, whole_, RECT{0, 0, 200, 70}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(picture_.Take(*c.screen, nullptr, nullptr, c.region, &changed_)) << c.name;
        EXPECT_EQ(Text(changed_), Text({c.whole})) << c.name;
        EXPECT_TRUE(Holds(picture_, *c.screen, c.region)) << c.name;
        EXPECT_EQ(picture_.Region().left, c.region.left) << c.name;
    }
}

TEST(Picture, APaletteChangeAloneIsSentWhole) {
    const PixelBuffer screen = Screen(40, 20, plat::Format8Palettized());
    PALETTEENTRY palette[256] = {};
    Picture picture;
    std::vector<RECT> changed;
    const RECT whole{0, 0, 40, 20};
    ASSERT_TRUE(picture.Take(screen, palette, nullptr, whole, &changed));
    ASSERT_TRUE(picture.Take(screen, nullptr, nullptr, whole, &changed));
    EXPECT_TRUE(changed.empty()) << "a missing palette is the black one";
    palette[3].peGreen = 1;
    ASSERT_TRUE(picture.Take(screen, palette, nullptr, whole, &changed));
    EXPECT_EQ(Text(changed), Text({whole}));
    EXPECT_EQ(picture.Palette()[3].peGreen, 1);
    ASSERT_TRUE(picture.Take(screen, palette, nullptr, whole, &changed));
    EXPECT_TRUE(changed.empty());
}

TEST(Picture, TheRegionIsClippedAndBrokenBuffersAreRefused) {
    const PixelBuffer screen = Screen(20, 10);
    Picture picture;
    std::vector<RECT> changed;
    ASSERT_TRUE(picture.Take(screen, nullptr, nullptr, RECT{15, -4, 30, 3}, &changed));
    EXPECT_EQ(Text(changed), Text({RECT{0, 0, 5, 3}}));
    EXPECT_EQ(Text({picture.Region()}), Text({RECT{15, 0, 20, 3}}));
    EXPECT_TRUE(Holds(picture, screen, RECT{15, 0, 20, 3}));

    EXPECT_FALSE(picture.Take(screen, nullptr, nullptr, RECT{20, 0, 30, 10}, &changed)) << "beside";
    EXPECT_FALSE(picture.Take(screen, nullptr, nullptr, RECT{5, 5, 5, 8}, &changed)) << "empty";
    PixelBuffer shortBytes = screen;
    shortBytes.bytes.resize(shortBytes.bytes.size() - 1);
    EXPECT_FALSE(picture.Take(shortBytes, nullptr, nullptr, RECT{0, 0, 20, 10}, &changed));
    PixelBuffer narrowPitch = screen;
    narrowPitch.pitch = 38;
    EXPECT_FALSE(picture.Take(narrowPitch, nullptr, nullptr, RECT{0, 0, 20, 10}, &changed));
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(Text({picture.Region()}), Text({RECT{15, 0, 20, 3}})) << "kept as it was";
}

// With what is known of both frames' pixels (one value but in their drawn tiles), only the
// tiles that either frame drew are compared: those that one drew and the other cleared are
// sent, anything outside them is taken to be the value, and a value that differs, or a fill
// not known, has the whole picture compared.
TEST(Picture, KnownFillsLimitTheComparisonToTheTilesEitherFrameDrew) {
    constexpr uint32_t kSky = 0x0022;
    const struct {
        const char* name;
        RECT region; // of the 200 x 70 screen
    } regions[] = {{"whole", RECT{0, 0, 200, 70}}, {"moved", RECT{8, 4, 200, 70}}};
    for (const auto& r : regions) {
        PixelBuffer screen;
        screen.Allocate(200, 70, plat::Format565());
        plat::FillRect(screen, 0, 0, 200, 70, kSky);
        plat::KnownFill fill;
        fill.known = true;
        fill.value = kSky;
        fill.drawn.Reset(200, 70);
        Picture picture;
        std::vector<RECT> changed;
        ASSERT_TRUE(picture.Take(screen, nullptr, &fill, r.region, &changed)) << r.name;
        // A drawn pixel, 40 and 20 into the picture: its tile is sent.
        const int x = r.region.left + 40, y = r.region.top + 20;
        screen.Put(x, y, 0xFFFF);
        fill.drawn.Mark(x, y, x, y);
        ASSERT_TRUE(picture.Take(screen, nullptr, &fill, r.region, &changed)) << r.name;
        EXPECT_EQ(Text(changed), Text({{kTw, kTh, 2 * kTw, 2 * kTh}})) << r.name << ": drawn";
        // Cleared again: the tile the frame before drew is sent.
        screen.Put(x, y, kSky);
        fill.drawn.Reset(200, 70);
        ASSERT_TRUE(picture.Take(screen, nullptr, &fill, r.region, &changed)) << r.name;
        EXPECT_EQ(Text(changed), Text({{kTw, kTh, 2 * kTw, 2 * kTh}})) << r.name << ": cleared";
        EXPECT_TRUE(Holds(picture, screen, r.region)) << r.name;
        // A pixel outside the drawn tiles is not looked at while both fills are known...
        screen.Put(x + 100, y, 0xFFFF);
        ASSERT_TRUE(picture.Take(screen, nullptr, &fill, r.region, &changed)) << r.name;
        EXPECT_TRUE(changed.empty()) << r.name << ": " << Text(changed);
        // ...and found as soon as one is not, or holds another value.
        plat::KnownFill other = fill;
        other.value = 0x0011;
        const plat::KnownFill* const nows[] = {nullptr, &other};
        for (const plat::KnownFill* now : nows) {
            screen.Put(x + 100, y, screen.Get(x + 100, y) ^ 0x0800);
            ASSERT_TRUE(picture.Take(screen, nullptr, now, r.region, &changed)) << r.name;
            EXPECT_EQ(Text(changed), Text({{4 * kTw, kTh, 5 * kTw, 2 * kTh}}))
                << r.name << (now ? ": another value" : ": no fill");
        }
    }
}

} // namespace
