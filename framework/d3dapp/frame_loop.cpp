// qelD3DApp's idle handler: fixed simulation steps with catch-up, then at most one frame.
#include "framework/d3dapp/d3d_app.h"

#include <mmsystem.h>

#include <cmath>

int qelD3DApp::OnIdle() {
    // After a wrap of the 32-bit clock the steps start again from the new reading.
    if (static_cast<double>(timeGetTime()) < m_stepClock)
        m_stepClock = static_cast<double>(timeGetTime());

    double elapsed = std::fabs(static_cast<double>(timeGetTime()) - m_stepClock);
    if (elapsed < kStepMilliseconds)
        return 1;
    // No upper bound: after a stall the simulation catches up before the next frame.
    do {
        FrameMove();
        m_stepClock += kStepMilliseconds;
        elapsed -= kStepMilliseconds;
    } while (elapsed >= kStepMilliseconds);

    if (m_minimized == 1)
        return 1;
    return Render() ? 1 : 0;
}
