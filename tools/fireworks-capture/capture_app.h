// The saver as fireworks-capture runs it: FireworksApp with hooks after each simulation step
// and each frame, and an end after a fixed span of clock time.
#pragma once

#include "app/fireworks_app.h"
#include "tools/fireworks-capture/elapsed_clock.h"
#include "tools/fireworks-capture/journal.h"
#include "tools/image/gif_writer.h"

#include <cstdint>
#include <cstdio>
#include <string>

class CaptureApp : public FireworksApp {
public:
    // trace, gif and journal may be null. runMs counts from the clock reading at
    // construction. The journal is fed as the clock moves; a bad line ends the run.
    CaptureApp(uint64_t runMs, FILE* trace, image::GifWriter* gif,
               JournalReplay* journal = nullptr);

    void FrameMove() override; // one step, then its trace lines
    int Render() override;     // one frame, then the screen into the GIF
    int OnIdle() override;     // the frame loop, until the run's time is up

    // Clock time since construction, counted across wraps of the 32-bit clock.
    int64_t ElapsedMs();
    // Why the journal ended the run, or empty.
    const std::string& JournalError() const { return m_journalError; }

private:
    uint64_t m_runMs;
    FILE* m_trace;
    image::GifWriter* m_gif;
    JournalReplay* m_journal;
    std::string m_journalError;
    ElapsedClock m_clock;
    int m_steps = 0;
    bool m_ending = false;
};
