// The fixture of the tests on a virtual desktop: a display of their own, skipped where the
// tools are missing.
#pragma once

#include "x_session.h"

#include "platform/core/pixels.h"

#include <gtest/gtest.h>

#include <fstream>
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

// A bitmap of one colour, 24 bits, bottom-up rows padded to four bytes.
inline void WriteBitmap(const std::string& path, int width, int height, Rgb colour) {
    const int row = (width * 3 + 3) & ~3;
    std::vector<uint8_t> f;
    auto put16 = [&](uint32_t v) { f.push_back(uint8_t(v)), f.push_back(uint8_t(v >> 8)); };
    auto put32 = [&](uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
    f.push_back('B'), f.push_back('M'), put32(54 + row * height), put32(0), put32(54);
    put32(40), put32(uint32_t(width)), put32(uint32_t(height)), put16(1), put16(24);
    for (int i = 0; i < 6; ++i)
        put32(0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            f.insert(f.end(), {colour.b, colour.g, colour.r});
        f.insert(f.end(), static_cast<size_t>(row - width * 3), 0);
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(f.data()), long(f.size()));
}

// A colour as the 5-6-5 screen shows it: channels cut to their bits, then replicated.
inline Rgb On565(Rgb c) {
    const int r = c.r >> 3, g = c.g >> 2, b = c.b >> 3;
    return {uint8_t(r << 3 | r >> 2), uint8_t(g << 2 | g >> 4), uint8_t(b << 3 | b >> 2)};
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
        ASSERT_TRUE(x_.Start(kWidth, kHeight, &why, Depth(), ServerArguments())) << why;
    }

    // The screen's bits a pixel, and what else the server is started with.
    virtual int Depth() const { return 24; }
    virtual std::vector<std::string> ServerArguments() const { return {}; }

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
