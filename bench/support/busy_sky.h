// The saver after Init with the sky of a busy moment: 17 rockets in the air, about half of
// them burst, put back in place before every frame so that each frame shows the same sky.
#pragma once

#include "app/fireworks_app.h"

#include <d3d.h>

#include <memory>
#include <vector>

class BusySky {
public:
    static constexpr int kRockets = 17;

    BusySky();
    ~BusySky();
    BusySky(const BusySky&) = delete;
    BusySky& operator=(const BusySky&) = delete;

    bool Ready() const { return m_ready; }
    FireworksApp& App() { return *m_app; }

    // Puts every rocket back where it was.
    void Restore();

    // One frame of the saver: a simulation step, the scene and Present.
    int Frame();

    // The world matrix of every particle as the last Render drew it, rocket by rocket.
    std::vector<D3DMATRIX> ParticleWorlds();

private:
    struct RocketState {
        float y, spread, life;
    };

    std::unique_ptr<FireworksApp> m_app;
    std::vector<RocketState> m_states;
    bool m_ready = false;
};
