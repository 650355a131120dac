// Refresh intervals are counted in whole periods from the first frame; a period of a whole
// number of microseconds drifts from the display's by under a microsecond an interval, far
// less than the millisecond the wake is rounded to.
#include "platform/backend/picture/frame_pacer.h"

namespace plat {

void FramePacer::SetRefresh(double hz) {
    const double rate = hz > 0 ? hz : kDefaultHz;
    m_periodUs = static_cast<uint64_t>(1e6 / rate + 0.5);
    if (m_periodUs == 0)
        m_periodUs = 1;
}

int64_t FramePacer::Interval(uint64_t nowUs) const {
    if (!m_started || nowUs < m_originUs)
        return 0;
    return static_cast<int64_t>((nowUs - m_originUs) / m_periodUs);
}

bool FramePacer::Offer(uint64_t nowUs) {
    m_offered = true;
    if (!m_started) {
        m_started = true;
        m_originUs = nowUs;
    }
    const int64_t interval = Interval(nowUs);
    if (interval != m_shownInterval) {
        m_shownInterval = interval;
        m_held = false;
        return true;
    }
    m_held = true;
    return false;
}

bool FramePacer::TakeHeld(uint64_t nowUs) {
    const int64_t interval = Interval(nowUs);
    if (!m_held || interval == m_shownInterval)
        return false;
    m_held = false;
    m_shownInterval = interval;
    return true;
}

void FramePacer::Woke(bool timedOut) {
    m_wokeOnTime = timedOut;
    m_offered = false;
}

uint64_t FramePacer::WakeAt(uint64_t nowUs) {
    const bool retry = m_wokeOnTime && !m_offered && !m_retried;
    m_retried = retry;
    if (retry)
        return (nowUs / 1000 + 1) * 1000;
    const uint64_t origin = m_started && nowUs >= m_originUs ? m_originUs : nowUs;
    const uint64_t next = origin + (static_cast<uint64_t>(Interval(nowUs)) + 1) * m_periodUs;
    return (next + 999) / 1000 * 1000;
}

} // namespace plat
