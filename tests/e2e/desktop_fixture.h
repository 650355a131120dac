// The fixture of the tests on a virtual desktop: a display of their own, skipped where the
// tools are missing.
#pragma once

#include "x_session.h"

#include <gtest/gtest.h>

#include <string>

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

    // Runs xdotool with the arguments; false when it fails.
    bool Xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        return x_.Run(args).has_value();
    }

    e2e::XSession x_;
};
