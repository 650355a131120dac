// When frames go to a display that shows a new picture only at its refresh: at most one a
// refresh interval, the first of an interval at once and a later one held to the next refresh,
// and when a thread with nothing to do wakes: at the next refresh, the earliest a new frame
// could be shown. Times are microseconds of one monotonic clock; the refreshes are counted
// from the first frame offered.
//
// A program that steps by a clock of whole milliseconds may see a step that is due by the
// refresh as due only at the next millisecond: when a wake for a refresh brings no frame, the
// next wake is that millisecond, once, before the next refresh.
#pragma once

#include <cstdint>

namespace plat {

class FramePacer {
public:
    // What a display of unknown refresh is taken to show a second.
    static constexpr double kDefaultHz = 60;

    // The display's refreshes a second; 0 or less for unknown.
    void SetRefresh(double hz);

    // A new frame at nowUs: true when it goes to the display now, false when one went already
    // in this refresh interval and it is held for the next (TakeHeld).
    bool Offer(uint64_t nowUs);
    // Whether a frame is held and its refresh has come at nowUs; taken (no longer held) when so.
    bool TakeHeld(uint64_t nowUs);
    // When a thread that starts to wait at nowUs for the next frame to show wakes: the next
    // refresh rounded up to a whole millisecond, or the next millisecond (see above).
    uint64_t WakeAt(uint64_t nowUs);
    // The wait ended: at the time WakeAt gave (timedOut), or early for input.
    void Woke(bool timedOut);

private:
    int64_t Interval(uint64_t nowUs) const;

    uint64_t m_periodUs = static_cast<uint64_t>(1e6 / kDefaultHz);
    bool m_started = false;
    uint64_t m_originUs = 0;      // the first frame's time: refreshes are counted from it
    int64_t m_shownInterval = -1; // the interval a frame last went to the display in
    bool m_held = false;
    bool m_wokeOnTime = false; // the last wait ended at its wake time
    bool m_offered = false;    // a frame came since that wait ended
    bool m_retried = false;    // the last wake given was the millisecond after a refresh
};

} // namespace plat
