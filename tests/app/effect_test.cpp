// The fireworks simulation: launches, the three states of a rocket with their exact lengths,
// and removal from anywhere in the list.
#include "tests/app/saver_fixture.h"

#include "app/particle.h"

#include <cstring>
#include <memory>

namespace {

// Drives the fireworks simulation step by step, without the message loop, and reads the app's own
// fields between steps. SetUp initialises a fresh app on top of the shared fixture, and TearDown
// destroys it before the fixture goes. A step launches a rocket when the countdown is 0; a rocket
// rises to its burst height, spreads, then holds until its life runs out and it leaves the list.
// Tests that follow chosen rockets stop further launches and write the rocket fields directly to
// reach the state they need.
class EffectTest : public SaverTest {
protected:
    void SetUp() override {
        SaverTest::SetUp();
        app = std::make_unique<FireworksApp>();
        ASSERT_EQ(app->Init(TestInstance(), 101, SW_SHOWNORMAL), 1);
    }
    void TearDown() override {
        app.reset();
        SaverTest::TearDown();
    }

    // The pointers are a snapshot in list order. The app still owns the rockets, so after a
    // FrameMove that removed one, its pointer may be compared but not dereferenced.
    std::vector<Rocket*> Rockets() const {
        std::vector<Rocket*> rockets;
        for (Rocket* rocket = app->m_rockets; rocket; rocket = rocket->next)
            rockets.push_back(rocket);
        return rockets;
    }

    // Keeps FrameMove from launching more rockets.
    void StopLaunches() { app->m_launchCountdown = 1 << 30; }

    std::unique_ptr<FireworksApp> app;
};

TEST_F(EffectTest, InitBuildsTheParticleAndSeedsTheGenerator) {
    EXPECT_EQ(g_currentDevice, app.get());
    const qelMeshData* particle = app->m_particleMesh;
    ASSERT_NE(particle, nullptr);
    ASSERT_EQ(particle->m_vertexCount, 3u);
    EXPECT_EQ(std::memcmp(particle->m_vertices, kParticleVertices, sizeof kParticleVertices), 0);
    ASSERT_EQ(particle->m_indexCount, 3u);
    EXPECT_EQ(std::memcmp(particle->m_indices, kParticleIndices, sizeof kParticleIndices), 0);
    EXPECT_EQ(particle->m_groupCount, 0);

    EXPECT_EQ(app->m_baseMatrix._11, 1.0f);
    EXPECT_EQ(app->m_baseMatrix._44, 1.0f);
    EXPECT_EQ(app->m_baseMatrix._41, 0.0f);
    EXPECT_EQ(app->m_rockets, nullptr);
    EXPECT_EQ(app->m_launchCountdown, 0);
    EXPECT_EQ(FindWindowA("D3DIM", "D3DIM"), app->m_window);
    EXPECT_EQ(app->m_coopFlags, static_cast<DWORD>(DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE));
    EXPECT_EQ(app->m_modeWidth, 640);
    EXPECT_EQ(app->m_bitsPerPixel, 16);
    EXPECT_EQ(plat::test::CursorDisplayCount(), -1);

    // Seeded with the calendar time; since then the display's four sprites (back and flip
    // buffer, the two work sprites) have each drawn 16 numbers for their dissolve order.
    ReferenceRandom reference(static_cast<uint32_t>(kSeed));
    // 64 draws are skipped, so the rand() below must be the 65th. One more or one fewer use of the
    // generator during Init would shift the comparison.
    for (int i = 0; i < 4 * 16; ++i)
        reference.Next();
    EXPECT_EQ(rand(), reference.Next());
}

TEST_F(EffectTest, TeardownFreesEverything) {
    // Launches are at most 90 steps apart, and a rocket needs about 300 steps just to rise from -6
    // to the lowest burst height, 0. So after 200 steps the list still holds rockets for the
    // teardown to free.
    for (int i = 0; i < 200; ++i)
        app->FrameMove();
    ASSERT_FALSE(Rockets().empty());
    app.reset();
    EXPECT_EQ(plat::test::LiveComObjects(), 0);
    EXPECT_EQ(plat::test::LiveWindows(), 0);
    EXPECT_EQ(plat::test::CursorDisplayCount(), 0);
}

TEST_F(EffectTest, FirstStepLaunchesARocket) {
    srand(kSeed);
    app->FrameMove();

    const std::vector<Rocket*> rockets = Rockets();
    ASSERT_EQ(rockets.size(), 1u);
    const Rocket& rocket = *rockets[0];
    // The random numbers come in this order: burst height, x, z, then the countdown.
    ReferenceRandom reference(static_cast<uint32_t>(kSeed));
    // Each expression below takes the next number from the reference, so these lines must stay in
    // the order of the draws.
    EXPECT_EQ(rocket.burstHeight, static_cast<float>(3 * reference.Unit()));
    EXPECT_EQ(rocket.x, static_cast<float>(6 * reference.Unit() - 3));
    EXPECT_EQ(rocket.z, static_cast<float>(10 * reference.Unit() - 5));
    // The division truncates: a draw of 16384 gives 30 + 30 = 60, and the top draw, 32767, gives
    // 30 + 59 = 89.
    EXPECT_EQ(app->m_launchCountdown, 30 + reference.Next() * 60 / 32768);
    EXPECT_EQ(rocket.y, -6.0f + 0.02f) << "updated in the step that launched it";
    EXPECT_EQ(rocket.spread, 0.0f);
    EXPECT_EQ(rocket.life, 30.0f);
    EXPECT_EQ(rocket.prev, nullptr);

    int children = 0;
    for (ChildLink* link = rocket.frame->FirstChild(); link; link = link->next, ++children) {
        EXPECT_EQ(link->frame->m_vertexCount, 3u);
        EXPECT_NE(link->frame->m_vertices, app->m_particleMesh->m_vertices) << "a copy";
        EXPECT_EQ(link->frame->m_matrix._41, 0.0f);
        EXPECT_EQ(link->frame->m_matrix._22, 1.0f);
    }
    EXPECT_EQ(children, 100);
    EXPECT_EQ(rocket.frame->m_vertexCount, 0u) << "the rocket's own frame has no geometry";
}

TEST_F(EffectTest, NextLaunchComesCountdownPlusOneStepsLater) {
    for (int launch = 1; launch <= 12; ++launch) {
        app->FrameMove();
        // Read right after a launch. With a countdown of 30, thirty steps bring it to 0 without a
        // launch, and the thirty-first, at the top of the next round, launches.
        const int countdown = app->m_launchCountdown;
        ASSERT_GE(countdown, 30);
        ASSERT_LE(countdown, 89);
        const size_t before = Rockets().size();
        for (int i = 0; i < countdown; ++i) {
            app->FrameMove();
            ASSERT_LE(Rockets().size(), before) << "launch " << launch << " came early";
        }
        // The next step launches (rockets may also be removed in it).
        ASSERT_EQ(app->m_launchCountdown, 0);
    }
}

TEST_F(EffectTest, RocketRisesSpreadsHoldsAndGoes) {
    app->FrameMove();
    StopLaunches();
    Rocket* rocket = app->m_rockets;
    // The launching step has already moved the rocket to -5.98, so the start is put back to make
    // the step count exact.
    rocket->y = -6.0f;
    rocket->burstHeight = 0.0f;

    int rising = 0;
    while (rocket->y < rocket->burstHeight) {
        app->FrameMove();
        ++rising;
        ASSERT_LE(rocket->y, rocket->burstHeight) << "never above the burst height";
    }
    EXPECT_EQ(rising, 301) << "300 additions of 0.02 fall just short of 0";
    EXPECT_EQ(rocket->y, 0.0f);
    EXPECT_EQ(rocket->spread, 0.0f);

    int spreading = 0;
    while (rocket->spread < 0.6) {
        app->FrameMove();
        ++spreading;
    }
    EXPECT_EQ(spreading, 31) << "30 additions give 0.59999996, below 0.6";
    EXPECT_NEAR(rocket->spread, 0.62f, 1e-5f);
    EXPECT_EQ(rocket->life, 30.0f);

    for (int holding = 1; holding < 30; ++holding) {
        app->FrameMove();
        ASSERT_EQ(app->m_rockets, rocket) << "removed early, after " << holding << " steps";
        EXPECT_EQ(rocket->life, 30.0f - holding);
    }
    // This step removes the rocket, so the pointer must not be read afterwards. From -6 to here it
    // has lived 301 + 31 + 30 = 362 steps.
    app->FrameMove();
    EXPECT_EQ(app->m_rockets, nullptr) << "life reaches 0 on the thirtieth holding step";
}

TEST_F(EffectTest, StepThatWouldCrossTheBurstHeightStopsOnIt) {
    app->FrameMove();
    StopLaunches();
    Rocket* rocket = app->m_rockets;
    rocket->burstHeight = 1.2345f;
    // A full step of 0.02 would overshoot by 0.005. The step that stops on the burst height leaves
    // spread alone; spreading starts one step later.
    rocket->y = 1.2345f - 0.015f;

    app->FrameMove();
    EXPECT_EQ(rocket->y, 1.2345f);
    EXPECT_EQ(rocket->spread, 0.0f);
    app->FrameMove();
    EXPECT_EQ(rocket->y, 1.2345f);
    EXPECT_EQ(rocket->spread, 0.02f);
}

TEST_F(EffectTest, RocketEndingInTheMiddleLeavesItsNeighbours) {
    StopLaunches();
    for (int i = 0; i < 3; ++i)
        app->LaunchRocket();
    std::vector<Rocket*> rockets = Rockets();
    ASSERT_EQ(rockets.size(), 3u);
    for (Rocket* rocket : rockets) {
        rocket->burstHeight = 2.0f;
        rocket->y = 0.0f;
    }
    rockets[1]->y = rockets[1]->burstHeight = 0.5f; // lower: it bursts and ends first
    // 0.6f widens to about 0.60000002, which is not below the double 0.6, so the rocket counts as
    // fully spread and the next step takes its last unit of life.
    rockets[1]->spread = 0.6f;
    rockets[1]->life = 1.0f;

    app->FrameMove();

    ASSERT_EQ(Rockets(), (std::vector<Rocket*>{rockets[0], rockets[2]}));
    EXPECT_EQ(rockets[0]->next, rockets[2]);
    EXPECT_EQ(rockets[2]->prev, rockets[0]);
    EXPECT_EQ(rockets[2]->next, nullptr);
    EXPECT_EQ(rockets[0]->y, 0.02f);
    EXPECT_EQ(rockets[2]->y, 0.02f) << "the successor is still updated";
}

TEST_F(EffectTest, FirstRocketEndingHandsTheListOn) {
    StopLaunches();
    app->LaunchRocket();
    app->LaunchRocket();
    std::vector<Rocket*> rockets = Rockets();
    rockets[0]->y = rockets[0]->burstHeight;
    rockets[0]->spread = 0.6f;
    rockets[0]->life = 1.0f;

    app->FrameMove();

    // The first rocket has no predecessor to relink, so the list head itself has to move to the
    // successor.
    EXPECT_EQ(app->m_rockets, rockets[1]);
    EXPECT_EQ(rockets[1]->prev, nullptr);
}

} // namespace
