// A Direct3D application on the emulated machine that counts its steps, frames and restores.
#pragma once

#include "framework/d3dapp/d3d_app.h"
#include "tests/support/platform_fixture.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CountingApp : public qelD3DApp {
public:
    int Render() override {
        ++renders;
        return renderResult;
    }
    void FrameMove() override { ++steps; }
    void RestoreObjects() override { ++restores; }

    int steps = 0;
    int renders = 0;
    int restores = 0;
    int renderResult = 1;
};

inline HINSTANCE TestInstance() {
    return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000));
}

// How often the operation was entered since the last Reset.
inline int CallCount(const std::string& op) {
    for (const auto& [name, count] : plat::test::CallCounts())
        if (name == op)
            return count;
    return 0;
}

class D3DAppTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        app = std::make_unique<CountingApp>();
    }
    void TearDown() override {
        app.reset();
        PlatformTest::TearDown();
    }

    // The screen saver's request: 640 x 480 x 16 in full screen.
    int CreateApp() {
        return app->Create(TestInstance(), 101, SW_SHOWNORMAL, 640, 480, 640, 480, 16, 1);
    }

    std::unique_ptr<CountingApp> app;
};
