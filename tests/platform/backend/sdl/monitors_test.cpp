// Which monitor shows the full-screen picture and which are covered in black.
#include "platform/backend/sdl/monitors.h"

#include <gtest/gtest.h>

#include <ostream>

// Checks how CoverMonitors picks the monitor that shows the picture and lists those to be covered
// in black, from the monitor rectangles and the rectangle of the display in use. The comparison
// and the printer stand outside the unnamed namespace, beside SDL_Rect, because gtest and
// std::vector find them there by argument-dependent lookup.
bool operator==(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
void PrintTo(const SDL_Rect& r, std::ostream* out) {
    *out << r.w << "x" << r.h << "+" << r.x << "+" << r.y;
}

namespace {

using plat::sdl::CoverMonitors;

TEST(Monitors, OneShowsThePictureAndTheOthersAreBlack) {
    const SDL_Rect left{0, 0, 1000, 600}, right{1000, 0, 1000, 600}, below{0, 600, 800, 600};
    const SDL_Rect wide{0, 0, 2000, 600}, tall{0, 0, 1000, 1200};
    const struct {
        const char* what;
        std::vector<SDL_Rect> monitors;
        SDL_Rect display;
        SDL_Rect picture;
        // True where the picture is not the whole display, as for left (1000 x 600) within tall
        // (1000 x 1200); false where the two rectangles are equal.
        bool ownGeometry;
        // Each rectangle appears once, and one that overlaps the picture is left out: x 500 to
        // 1500 would hide half of left.
        std::vector<SDL_Rect> black;
    } cases[] = {
        {"one monitor", {left}, left, left, false, {}},
        {"none known", {}, wide, wide, false, {}},
        {"two in one display", {left, right}, wide, left, true, {right}},
        {"the second listed first", {right, left}, wide, right, true, {left}},
        {"stacked", {left, below}, tall, left, true, {below}},
        {"a display of its own for each", {left, right}, right, right, false, {left}},
        {"a mirror shows it too", {left, left, right}, wide, left, true, {right}},
        {"a black monitor listed twice", {left, right, right}, wide, left, true, {right}},
        {"an overlapping one is not covered", {left, {500, 0, 1000, 600}}, wide, left, true, {}},
    };
    for (const auto& c : cases) {
        const plat::sdl::MonitorCover cover = CoverMonitors(c.monitors, c.display);
        EXPECT_EQ(cover.picture, c.picture) << c.what;
        EXPECT_EQ(cover.ownGeometry, c.ownGeometry) << c.what;
        EXPECT_EQ(cover.black, c.black) << c.what;
    }
}

} // namespace
