// CaptureApp: tracing, frame capture and the end of a capture run.
#include "tools/fireworks-capture/capture_app.h"

#include "platform/testapi/platform_test.h"

#include <mmsystem.h>

CaptureApp::CaptureApp(uint64_t runMs, FILE* trace, image::GifWriter* gif, JournalReplay* journal)
    : m_runMs(runMs), m_trace(trace), m_gif(gif), m_journal(journal), m_clock(timeGetTime()) {}

int64_t CaptureApp::ElapsedMs() {
    return static_cast<int64_t>(m_clock.Read(timeGetTime()));
}

void CaptureApp::FrameMove() {
    FireworksApp::FrameMove();
    if (!m_trace)
        return;
    int rockets = 0;
    for (Rocket* rocket = m_rockets; rocket; rocket = rocket->next)
        ++rockets;
    std::fprintf(m_trace, "step %d rockets %d\n", ++m_steps, rockets);
    for (Rocket* rocket = m_rockets; rocket; rocket = rocket->next)
        std::fprintf(m_trace, "%.9g %.9g %.9g %.9g %.9g %.9g\n", rocket->y, rocket->x, rocket->z,
                     rocket->burstHeight, rocket->spread, rocket->life);
}

int CaptureApp::Render() {
    const int result = FireworksApp::Render();
    const plat::PixelBuffer* screen = plat::test::Screen();
    // A failed frame write is remembered by the writer and reported when it closes.
    if (m_gif && screen)
        m_gif->AddFrame(*screen, plat::test::ScreenPalette(), ElapsedMs());
    return result;
}

int CaptureApp::OnIdle() {
    // The events due before the next look at the queue are in the schedule before it.
    if (m_journal && m_journalError.empty() && !m_journal->Feed(m_journalError))
        m_runMs = 0;
    // The saver ends as a user would end it: a key press reaches its window procedure.
    if (!m_ending && static_cast<uint64_t>(ElapsedMs()) >= m_runMs) {
        m_ending = true;
        plat::test::ScheduleInput(timeGetTime(), plat::test::Key(VK_SPACE));
    }
    return FireworksApp::OnIdle();
}
