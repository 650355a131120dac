// The fireworks: launching rockets, one simulation step for all of them, and one frame.
#include "app/fireworks_app.h"

#include "display/identity_matrix.h"

#include <cmath>
#include <cstdlib>
#include <new>

namespace {

// With 20 particles to a ring, the 100 make five rings, which is where the ring numbers 1 to 5 in
// Render come from.
const int kParticles = 100;
const int kParticlesPerRing = 20;
const float kStartHeight = -6.0f;
// From -6 a rocket needs about 300 steps to reach a burst height of 0, and about 450 to reach one
// near 3.
const float kRisePerStep = 0.02f;
const float kSpreadPerStep = 0.02f;
const double kFullSpread = 0.6;
const float kHoldSteps = 30.0f;
const int kMinLaunchCountdown = 30;
// n x 60 / 32768: the countdown after a launch is 30 to 89 steps.
const double kLaunchCountdownScale = 0.0018310546875;
const float kWobbleScale = 0.033333335f;
// One unit in the last place above 0.314; twenty of them come just short of a full turn.
const double kParticleAngle = 0.31400000000000006;
// The double nearest 1 / 32767.1, so that a unit stays below 1.
const double kRandomUnit = 3.0518416338339375e-05;
const D3DCOLOR kClearColor = 0x00000022;

double RandomUnit() {
    return rand() * kRandomUnit;
}

D3DCOLORVALUE RandomColor() {
    D3DCOLORVALUE color;
    color.r = static_cast<float>(RandomUnit());
    color.g = static_cast<float>(RandomUnit());
    color.b = static_cast<float>(RandomUnit());
    color.a = 1.0f;
    return color;
}

} // namespace

void FireworksApp::LaunchRocket() {
    // The braces zero the links, and appending relies on that: the new tail must have a null next,
    // and the first rocket a null prev.
    Rocket* rocket = new (std::nothrow) Rocket{};
    qelFrame* frame = new (std::nothrow) qelFrame;
    // Both allocations are checked before the list is touched, so a failed launch leaves it
    // unchanged.
    if (!rocket || !frame) {
        delete rocket;
        delete frame;
        return;
    }
    if (!m_rockets) {
        m_rockets = rocket;
    } else {
        Rocket* last = m_rockets;
        while (last->next)
            last = last->next;
        last->next = rocket;
        rocket->prev = last;
    }

    rocket->frame = frame;
    frame->SetMatrix(IdentityMatrix());
    // A rising rocket has all its particles at its own position.
    for (int i = 0; i < kParticles; ++i) {
        // Needs the mesh that Init creates. A copy that fails is skipped, leaving the rocket with
        // fewer children.
        if (qelFrame* particle = frame->AddChildCopy(*m_particleMesh))
            particle->SetMatrix(IdentityMatrix());
    }

    rocket->y = kStartHeight;
    rocket->burstHeight = static_cast<float>(3.0 * RandomUnit());
    rocket->x = static_cast<float>(6.0 * RandomUnit() - 3.0);
    rocket->z = static_cast<float>(10.0 * RandomUnit() - 5.0);
    rocket->spread = 0.0f;
    rocket->life = kHoldSteps;
}

// The rocket must be in this list. Its pointer is dead afterwards, so callers read next
// beforehand.
void FireworksApp::RemoveRocket(Rocket* rocket) {
    if (rocket->prev)
        rocket->prev->next = rocket->next;
    else
        m_rockets = rocket->next;
    if (rocket->next)
        rocket->next->prev = rocket->prev;
    delete rocket->frame;
    delete rocket;
}

void FireworksApp::FrameMove() {
    // A countdown of 30 takes 30 calls to reach 0 and the 31st launches. It starts at 0, so the
    // first step launches at once.
    if (m_launchCountdown > 0) {
        --m_launchCountdown;
    } else {
        LaunchRocket();
        m_launchCountdown = static_cast<int>(kMinLaunchCountdown + rand() * kLaunchCountdownScale);
    }

    for (Rocket* rocket = m_rockets; rocket;) {
        // The rocket may be removed below.
        Rocket* next = rocket->next;
        if (rocket->y < rocket->burstHeight) {
            rocket->y += kRisePerStep;
            // Clamping makes y equal the burst height exactly, which ends this phase and satisfies
            // the burst test in Render.
            if (rocket->y > rocket->burstHeight)
                rocket->y = rocket->burstHeight;
        } else if (rocket->spread < kFullSpread) {
            // Growth takes about 30 steps, after which ring 5 has a radius of about 3.
            rocket->spread += kSpreadPerStep;
        } else {
            // Life counts down from 30, so the thirtieth step here removes the rocket.
            rocket->life -= 1.0f;
            if (rocket->life <= 0.0f)
                RemoveRocket(rocket);
        }
        rocket = next;
    }
}

int FireworksApp::Render() {
    if (!m_device)
        return 0;
    m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClearColor, 1.0f, 0);
    if (m_device->BeginScene() != D3D_OK)
        return 0;

    for (Rocket* rocket = m_rockets; rocket; rocket = rocket->next) {
        // The wobble stops once y is fixed at the burst height.
        D3DMATRIX matrix = m_baseMatrix;
        // The sine takes radians, so one sway spans about 0.63 units of height, or some 31 steps,
        // and reaches 1/30 to either side.
        float wobble = static_cast<float>(std::sin(static_cast<double>(10.0f * rocket->y)));
        matrix._41 = wobble * kWobbleScale + rocket->x;
        matrix._42 = rocket->y;
        matrix._43 = rocket->z;
        rocket->frame->SetMatrix(matrix);

        // Until then the children keep the identity set at launch. On reaching the height spread
        // is still 0, so the burst opens from a single point.
        if (rocket->y >= rocket->burstHeight) {
            int i = 0;
            for (ChildLink* link = rocket->frame->FirstChild(); link; link = link->next, ++i) {
                const double angle = i * kParticleAngle;
                // Integer division picks the ring: particle 45 gives 45 / 20 + 1 = 3, so at spread
                // 0.6 it sits 1.8 from the centre.
                const int ring = i / kParticlesPerRing + 1;
                D3DMATRIX particle = m_baseMatrix;
                particle._41 = static_cast<float>(std::cos(angle) * rocket->spread * ring);
                particle._42 = static_cast<float>(std::sin(angle) * rocket->spread * ring);
                link->frame->SetMatrix(particle);
            }
        }

        D3DMATERIAL7 material;
        // The colour is drawn anew for each rocket in each frame, so rockets flicker instead of
        // keeping one colour.
        material.diffuse = RandomColor();
        material.ambient = material.specular = material.emissive = material.diffuse;
        material.power = 1.0f;
        if (m_device->SetMaterial(&material) != D3D_OK)
            return 0;

        rocket->frame->Render(m_baseMatrix);
    }

    if (m_device->EndScene() != D3D_OK)
        return 0;
    // Reached only once the scene has ended successfully, so a frame that failed earlier is not
    // presented.
    Present(0, 0);
    return 1;
}
