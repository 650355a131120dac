// The saver as fireworks-capture runs it: FireworksApp with hooks after each simulation step
// and each frame, and an end after a fixed span of clock time.
#pragma once

#include "app/fireworks_app.h"
#include "tools/image/gif_writer.h"

#include <cstdint>
#include <cstdio>

class CaptureApp : public FireworksApp {
public:
    // trace and gif may be null. runMs counts from the clock reading at construction.
    CaptureApp(uint64_t runMs, FILE* trace, image::GifWriter* gif);

    void FrameMove() override; // one step, then its trace lines
    int Render() override;     // one frame, then the screen into the GIF
    int OnIdle() override;     // the frame loop, until the run's time is up

    // Clock time since construction, counted across wraps of the 32-bit clock.
    int64_t ElapsedMs();

private:
    uint64_t m_runMs;
    FILE* m_trace;
    image::GifWriter* m_gif;
    uint32_t m_lastClock;
    int64_t m_elapsedMs = 0;
    int m_steps = 0;
    bool m_ending = false;
};
