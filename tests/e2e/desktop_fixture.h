// The fixture of the tests on a virtual desktop: a display of their own, skipped where the
// tools are missing.
#pragma once

#include "x_session.h"

#include "platform/core/pixels.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace e2e {

// The saver's clear colour 0x000022 as its 5-6-5 screen holds it, widened as everywhere.
inline Rgb ClearColour() {
    const DDPIXELFORMAT format = plat::Format565();
    plat::Rgb8 c = plat::PixelToRgb8(plat::ColorToPixel(RGB(0, 0, 0x22), format), format);
    return {c.r, c.g, c.b};
}

inline bool IsBlack(Rgb c) {
    return c == Rgb{0, 0, 0};
}

// A colour of the fireworks: neither the sky nor the bars.
inline bool IsFirework(Rgb c) {
    return !(c == ClearColour()) && !IsBlack(c);
}

} // namespace e2e

class DesktopTest : public testing::Test {
protected:
    // A 5:4 screen, so that the 4:3 mode shows with bars above and below: 1280 x 960 from
    // row 32 on.
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 1024;
    static constexpr int kBar = 32;

    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "xwd"})
            if (!e2e::HaveTool(tool))
                GTEST_SKIP() << tool << " is not installed";
        std::string why;
        ASSERT_TRUE(x_.Start(kWidth, kHeight, &why)) << why;
    }

    // Screenshots until one shows what is wanted; the last one taken.
    template <class F>
    e2e::Screenshot ShootUntil(F wanted, e2e::Duration timeout = e2e::kPatience) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        e2e::Screenshot shot = x_.Shoot();
        while (!(shot.width == kWidth && wanted(shot)) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            shot = x_.Shoot();
        }
        return shot;
    }

    // Runs xdotool with the arguments; false when it fails.
    bool Xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        return x_.Run(args).has_value();
    }

    e2e::XSession x_;
};
