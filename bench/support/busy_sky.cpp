// The busy sky shared by the frame, peer and memory benchmarks.
#include "bench/support/busy_sky.h"

#include "platform/testapi/platform_test.h"

#include <cstdint>

// Sets up the saver once and then replays one moment of it. The constructor launches the rockets
// and records a height, spread and life for each in m_states; Restore writes these back, and Frame
// does so before it steps and renders. If Init fails, m_states stays empty and Ready returns
// false.
BusySky::BusySky() {
    plat::test::Reset();
    plat::test::SetCalendarTime(1000);
    m_app = std::make_unique<FireworksApp>();
    m_ready = m_app->Init(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000)), 101,
                          SW_SHOWNORMAL) == 1;
    if (!m_ready)
        return;
    // No launches: the sky keeps its rockets.
    m_app->m_launchCountdown = 1 << 30;
    for (int i = 0; i < kRockets; ++i) {
        m_app->LaunchRocket();
        Rocket* rocket = m_app->m_rockets;
        while (rocket->next)
            rocket = rocket->next;
        // Even rockets, 9 of the 17, are burst at their burst height with spreads from 0.3 to
        // 0.62; odd ones are still climbing, from -2.9 at i = 1 to -1.5 at i = 15.
        const bool burst = i % 2 == 0;
        m_states.push_back({burst ? rocket->burstHeight : -3.0f + 0.1f * static_cast<float>(i),
                            burst ? 0.3f + 0.02f * static_cast<float>(i) : 0.0f, 30.0f});
    }
    Restore();
}

BusySky::~BusySky() {
    m_app.reset();
    plat::test::Reset();
}

// States and rockets are paired by position, so the list must keep its order and at least as many
// rockets as there are states. Other rocket fields keep what the last step gave them.
void BusySky::Restore() {
    Rocket* rocket = m_app->m_rockets;
    for (const RocketState& state : m_states) {
        rocket->y = state.y;
        rocket->spread = state.spread;
        rocket->life = state.life;
        rocket = rocket->next;
    }
}

int BusySky::Frame() {
    Restore();
    m_app->FrameMove();
    return m_app->Render();
}

// Reads the frame matrices as they stand, so it belongs after Frame.
std::vector<D3DMATRIX> BusySky::ParticleWorlds() {
    std::vector<D3DMATRIX> worlds;
    for (Rocket* rocket = m_app->m_rockets; rocket; rocket = rocket->next) {
        // As qelFrame::Render composes them: parent x own, from the base matrix down.
        D3DMATRIX rocketWorld = MultiplyMatrix(m_app->m_baseMatrix, rocket->frame->m_matrix);
        for (ChildLink* link = rocket->frame->FirstChild(); link; link = link->next)
            worlds.push_back(MultiplyMatrix(rocketWorld, link->frame->m_matrix));
    }
    return worlds;
}
