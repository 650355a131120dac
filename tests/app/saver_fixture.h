// The screen saver on the emulated machine: the program entry with a command line, scripted
// input on a virtual clock, and a reference of the program's random generator.
#pragma once

#include "app/fireworks_app.h"
#include "tests/framework/d3dapp/d3dapp_fixture.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The generator's rule, written out: state x 214013 + 2531011, 15 bits from bit 16.
class ReferenceRandom {
public:
    explicit ReferenceRandom(uint32_t seed) : m_state(seed) {}
    int Next() {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }
    double Unit() { return Next() * 3.0518416338339375e-05; }

private:
    uint32_t m_state;
};

class SaverTest : public PlatformTest {
protected:
    // A run ends by itself at this time at the latest: a key press is scheduled for it.
    static constexpr uint32_t kFallbackEndMs = 3000;
    static constexpr int64_t kSeed = 1000;

    void SetUp() override {
        PlatformTest::SetUp();
        g_mouseMoveCount = 0;
        plat::test::SetCalendarTime(kSeed);
        plat::test::SetIdleTick(1);
    }

    static int RunWinMain(const std::string& commandLine) {
        std::vector<char> line(commandLine.begin(), commandLine.end());
        line.push_back('\0');
        return WinMain(TestInstance(), nullptr, line.data(), SW_SHOWNORMAL);
    }

    static void ScheduleFallbackEnd() {
        plat::test::ScheduleInput(kFallbackEndMs, plat::test::Key(VK_SPACE));
    }

    // True when the run ended before the fallback key press.
    static bool EndedEarly() { return plat::test::Clock() < kFallbackEndMs; }
};
