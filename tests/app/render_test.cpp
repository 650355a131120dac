// One frame of the fireworks: the clear colour, the rockets' and particles' matrices, the
// random colours and where a burst's particles land on the screen.
#include "tests/app/saver_fixture.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// Gives a test an initialised app without rockets of its own. A test adds rockets through Launch,
// renders one frame, then reads the result from the scene matrices, the emulated screen or the
// device.
class RenderTest : public SaverTest {
protected:
    void SetUp() override {
        SaverTest::SetUp();
        app = std::make_unique<FireworksApp>();
        ASSERT_EQ(app->Init(TestInstance(), 101, SW_SHOWNORMAL), 1);
        // A countdown this long keeps the app from launching during the test's frame, so the
        // rockets are those the test made.
        app->m_launchCountdown = 1 << 30;
    }
    void TearDown() override {
        // The app goes before the base fixture ends. Left to the member's destructor, it would
        // outlive TearDown.
        app.reset();
        SaverTest::TearDown();
    }

    // Takes the list's last entry as the new rocket, so it relies on LaunchRocket appending. The
    // fields are then overwritten to make the frame predictable: y below burstHeight gives a
    // rising rocket, y equal to it one that bursts in the next Render.
    Rocket* Launch(float x, float y, float z, float burstHeight, float spread) {
        app->LaunchRocket();
        Rocket* rocket = app->m_rockets;
        while (rocket->next)
            rocket = rocket->next;
        rocket->x = x;
        rocket->y = y;
        rocket->z = z;
        rocket->burstHeight = burstHeight;
        rocket->spread = spread;
        return rocket;
    }

    // Walks the child links without an end check, so index must be below the number of children;
    // the tests go up to 99.
    static qelFrame* Particle(Rocket* rocket, int index) {
        ChildLink* link = rocket->frame->FirstChild();
        for (int i = 0; i < index; ++i)
            link = link->next;
        return link->frame;
    }

    std::unique_ptr<FireworksApp> app;
};

// 0x00000022 as a 5-6-5 pixel: blue 34 >> 3.
const uint32_t kBackground = 0x0004;

TEST_F(RenderTest, EmptyFrameShowsTheClearColour) {
    // Taken after Init, so that presents made before the frame do not count.
    const int presents = plat::test::PresentCount();
    ASSERT_EQ(app->Render(), 1);

    const plat::PixelBuffer* screen = plat::test::Screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->width, 640);
    ASSERT_EQ(screen->height, 480);
    const int points[][2] = {{0, 0}, {639, 0}, {320, 240}, {0, 479}, {639, 479}};
    for (const auto& p : points)
        EXPECT_EQ(screen->Get(p[0], p[1]), kBackground) << "at " << p[0] << ", " << p[1];
    EXPECT_GT(plat::test::PresentCount(), presents);
}

TEST_F(RenderTest, RisingRocketWobblesAndKeepsItsParticlesTogether) {
    Rocket* rocket = Launch(1.0f, -2.0f, 3.0f, 2.5f, 0.0f);

    ASSERT_EQ(app->Render(), 1);

    const D3DMATRIX& matrix = rocket->frame->m_matrix;
    // The sideways wobble is sin(10 * y) / 30. With y = -2 that is sin(-20) / 30, about -0.030,
    // which puts x near 0.970.
    EXPECT_NEAR(matrix._41, 1.0 + std::sin(-20.0) / 30.0, 1e-6);
    // The height must come out exactly as set: no climb may enter the matrix before this frame
    // shows it.
    EXPECT_EQ(matrix._42, -2.0f);
    EXPECT_EQ(matrix._43, 3.0f);
    EXPECT_EQ(matrix._11, 1.0f);
    for (int i : {0, 57, 99}) {
        EXPECT_EQ(Particle(rocket, i)->m_matrix._41, 0.0f) << "particle " << i;
        EXPECT_EQ(Particle(rocket, i)->m_matrix._42, 0.0f) << "particle " << i;
    }
}

TEST_F(RenderTest, BurstLaysParticlesOnFiveRings) {
    const float x = 0.5f, height = 1.5f, z = 2.0f, spread = 0.3f;
    // Starting at the burst height makes the very first frame a burst.
    Rocket* rocket = Launch(x, height, z, height, spread);

    ASSERT_EQ(app->Render(), 1);

    const double wobble = std::sin(10.0 * height) / 30.0;
    // Chosen around the ring borders: 19 ends the first ring, 20 starts the second, 80 and 99 are
    // the ends of the fifth.
    for (int i : {0, 1, 19, 20, 21, 57, 80, 99}) {
        // Twenty steps of 0.314 make 6.28, just short of a full turn. The angle runs on from ring
        // to ring, so particle 20 sits slightly before angle 0.
        const double angle = i * 0.314;
        // Integer division: 19 gives ring 1, 57 gives ring 3 with radius 3 * 0.3 = 0.9, and 99
        // gives ring 5.
        const int ring = i / 20 + 1;
        // Particle matrices are relative to their rocket, so the two must be combined before
        // comparing with world positions.
        const D3DMATRIX world =
            MultiplyMatrix(rocket->frame->m_matrix, Particle(rocket, i)->m_matrix);
        EXPECT_NEAR(world._41, x + wobble + ring * spread * std::cos(angle), 1e-5)
            << "particle " << i;
        EXPECT_NEAR(world._42, height + ring * spread * std::sin(angle), 1e-5) << "particle " << i;
        EXPECT_EQ(world._43, z) << "particle " << i;
    }
}

// Where a point of the world lands on the 640 x 480 screen: the eye at z = -10, x and y
// scaled by 2.
POINT Project(double x, double y, double z) {
    const double w = z + 10.0;
    // Screen rows grow downwards, hence the minus for y. The point (0, 1, -0.5) has w = 9.5 and
    // lands at 320, 240 - 480 / 9.5, rounded to 189.
    return {static_cast<LONG>(std::lround(320.0 + 320.0 * 2.0 * x / w)),
            static_cast<LONG>(std::lround(240.0 - 240.0 * 2.0 * y / w))};
}

// Accepts a lit pixel in the 3 x 3 block around p, which allows for rounding at the triangle's
// edges. Contains comes before Get so that a block across the border reads no pixel outside. The
// colour is random, so anything but background counts.
bool LitNear(const plat::PixelBuffer& screen, POINT p) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (screen.Contains(p.x + dx, p.y + dy) &&
                screen.Get(p.x + dx, p.y + dy) != kBackground)
                return true;
    return false;
}

TEST_F(RenderTest, BurstParticlesAppearOnTheScreen) {
    const float x = 0.0f, height = 1.0f, z = 0.0f, spread = 0.6f;
    Launch(x, height, z, height, spread);

    ASSERT_EQ(app->Render(), 1);

    const plat::PixelBuffer* screen = plat::test::Screen();
    ASSERT_NE(screen, nullptr);
    const double wobble = std::sin(10.0 * height) / 30.0;
    // One particle from each of the five rings.
    for (int i : {0, 25, 50, 75, 99}) {
        const double angle = i * 0.314;
        const int ring = i / 20 + 1;
        // The middle of the particle's triangle, half a unit nearer the eye.
        const POINT p = Project(x + wobble + ring * spread * std::cos(angle),
                                height + ring * spread * std::sin(angle) + 0.05 / 3, z - 0.5);
        EXPECT_TRUE(LitNear(*screen, p)) << "particle " << i << " at " << p.x << ", " << p.y;
    }
    // Between the rings there is background.
    const POINT gap = Project(x + wobble + 0.5 * spread, height, z - 0.5);
    // The gap lies half a ring radius, 0.3 units or about 20 pixels, from the centre. One exact
    // pixel is read here, not a neighbourhood.
    EXPECT_EQ(screen->Get(gap.x, gap.y), kBackground);
}

TEST_F(RenderTest, EveryRocketGetsThreeRandomUnitsAsItsColour) {
    Launch(-1.0f, 0.0f, 0.0f, 2.0f, 0.0f);
    Launch(1.0f, 0.0f, 0.0f, 2.0f, 0.0f);
    // Seeded after both launches, so numbers drawn while launching cannot shift the frame's
    // sequence.
    srand(4321);

    ASSERT_EQ(app->Render(), 1);

    ReferenceRandom reference(4321);
    for (int i = 0; i < 3; ++i)
        reference.Next(); // the first rocket's
    const float r = static_cast<float>(reference.Unit());
    const float g = static_cast<float>(reference.Unit());
    const float b = static_cast<float>(reference.Unit());
    D3DMATERIAL7 material;
    // The device holds the material set last, which is the second rocket's; that is why the first
    // three numbers were skipped.
    ASSERT_EQ(app->m_device->GetMaterial(&material), D3D_OK);
    for (const D3DCOLORVALUE* c :
         {&material.diffuse, &material.ambient, &material.specular, &material.emissive}) {
        EXPECT_EQ(c->r, r);
        EXPECT_EQ(c->g, g);
        EXPECT_EQ(c->b, b);
        EXPECT_EQ(c->a, 1.0f);
    }
    EXPECT_EQ(material.power, 1.0f);
    // Six numbers are used up by now, so the seventh must match. One extra draw in Render would
    // break this.
    EXPECT_EQ(rand(), reference.Next()) << "three numbers a rocket, nothing else";
}

} // namespace
