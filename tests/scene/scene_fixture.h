// Meshes and frames drawn on a recording device that stands in as the current device.
#pragma once

#include "display/d3d_device.h"
#include "display/identity_matrix.h"
#include "scene/frame.h"
#include "scene/texture_list.h"
#include "tests/scene/recording_device.h"
#include "tests/support/platform_fixture.h"

#include <vector>

class SceneTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        device.m_device = &recorder;
        g_currentDevice = &device;
    }
    void TearDown() override {
        FreeTextureList();
        g_currentDevice = nullptr;
        device.m_device = nullptr;
        PlatformTest::TearDown();
    }

    // The calls of one kind, in order.
    std::vector<DeviceCall> CallsOf(DeviceCall::Kind kind) const {
        std::vector<DeviceCall> found;
        for (const DeviceCall& call : recorder.calls)
            if (call.kind == kind)
                found.push_back(call);
        return found;
    }

    RecordingDevice recorder;
    qelD3DDevice device; // never created: only its m_device is used
};

inline D3DMATRIX Translation(float x, float y, float z) {
    D3DMATRIX m = IdentityMatrix();
    m._41 = x;
    m._42 = y;
    m._43 = z;
    return m;
}

// A quarter turn about z: (1, 0, 0) becomes (0, 1, 0).
inline D3DMATRIX QuarterTurnZ() {
    D3DMATRIX m = IdentityMatrix();
    m._11 = 0;
    m._12 = 1;
    m._21 = -1;
    m._22 = 0;
    return m;
}

inline const float* Elements(const D3DMATRIX& m) {
    return &m._11;
}

// A triangle whose vertices are (base, 0, 0), (base + 1, 0, 0), (base, 1, 0).
inline std::vector<MeshVertex> Triangle(float base) {
    return {{base, 0, 0, 0, 0, -1, 0, 0},
            {base + 1, 0, 0, 0, 0, -1, 1, 0},
            {base, 1, 0, 0, 0, -1, 0, 1}};
}
