// The saver on a screen of 8 bits a pixel, whose default visual holds colours in a map: it
// shows the fireworks in colours of that map, in its own window and in the daemon's.
#include "desktop_fixture.h"

#include <X11/Xlib.h>

namespace {

using namespace e2e;

class EightBitTest : public DesktopTest {
protected:
    int Depth() const override { return 8; }

    // Colours of the fireworks: neither black (the bars, and the dark sky in the colours of
    // the map) nor the white of the window before the saver drew.
    static bool Coloured(Rgb c) { return !IsBlack(c) && !(c == Rgb{255, 255, 255}); }
};

TEST_F(EightBitTest, ItsOwnWindowShowsTheFireworksInTheMapsColours) {
    const pid_t saver = x_.Spawn({FIREWORKS, "/s"});
    ASSERT_TRUE(x_.WaitForWindow("D3DIM").has_value())
        << "no saver window; it said: " << x_.ErrorOutput(saver);
    const Screenshot shot = ShootUntil([](const Screenshot& s) {
        return s.Count(0, kBar, kWidth, kHeight - kBar, Coloured) >= 10;
    });
    ASSERT_EQ(shot.width, kWidth) << "no 8-bit dump read";
    EXPECT_GE(shot.Count(0, kBar, kWidth, kHeight - kBar, Coloured), 10) << "rockets are shown";
    EXPECT_EQ(shot.Count(0, 0, kWidth, kBar, [](Rgb c) { return !IsBlack(c); }), 0)
        << "the bar above is black";
    EXPECT_TRUE(x_.Running(saver)) << x_.ErrorOutput(saver);
    EXPECT_EQ(x_.ErrorOutput(saver), "");
}

// A window made here stands in for the daemon's: white until the saver draws in it.
TEST_F(EightBitTest, TheDaemonsWindowShowsThemToo) {
    Display* display = XOpenDisplay(x_.Display().c_str());
    ASSERT_NE(display, nullptr);
    const int screen = DefaultScreen(display);
    const ::Window host = XCreateSimpleWindow(display, RootWindow(display, screen), 100, 100, 400,
                                              300, 0, 0, WhitePixel(display, screen));
    XMapWindow(display, host);
    XSync(display, False);

    const pid_t saver =
        x_.Spawn({FIREWORKS, "/s"}, {"XSCREENSAVER_WINDOW=" + std::to_string(host)});
    const auto inHost = [](const Screenshot& s, auto f) { return s.Count(100, 100, 500, 400, f); };
    const Screenshot shot = ShootUntil([&](const Screenshot& s) {
        return inHost(s,
                      [](Rgb c) {
                          return c == Rgb{255, 255, 255};
                      }) == 0 &&
               inHost(s, Coloured) >= 10;
    });
    EXPECT_EQ(inHost(shot,
                     [](Rgb c) {
                         return c == Rgb{255, 255, 255};
                     }),
              0)
        << "the saver covers the window";
    EXPECT_GE(inHost(shot, Coloured), 10) << "rockets are shown";
    EXPECT_TRUE(x_.Running(saver)) << x_.ErrorOutput(saver);
    XCloseDisplay(display);
}

} // namespace
