// Input journals of fireworks-capture: timed input events, one a line, replayed on the
// virtual clock.
//
//   # comment; blank lines are allowed, and '#' ends a line anywhere
//   1500 key 0x41            key press (0x01 to 0xFE, hex or decimal); "up" after it releases
//   1500 syskey 0x0D up      system key (Alt combinations, F10), the same way
//   1500 move 10 20          the pointer moves to client position (10, 20)
//   1500 button left down    left, right or middle; down or up
//   1500 wheel -120          a wheel turn
//
// Times are readings of the virtual clock in milliseconds and never go backwards from the run's
// first reading, which the clock reaches again only after 2^32 ms: a run that crosses the wrap
// goes on with small times after 4294967295. A line holds at most kMaxJournalLine bytes.
#pragma once

#include "platform/backend/backend.h"
#include "platform/files/input_file.h"
#include "tools/fireworks-capture/elapsed_clock.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kMaxJournalLine = 4096;

struct JournalEvent {
    uint32_t atMs = 0;
    uint32_t sinceStartMs = 0; // atMs less the run's first reading, across the wrap
    plat::InputEvent event;
};

// The lines of one journal, in order, for a run whose clock starts at the reading given.
class JournalParser {
public:
    explicit JournalParser(uint32_t clockStartMs = 0) : m_startMs(clockStartMs) {}
    // One line without its newline; event is set when the line holds one (not for blank lines
    // and comments). On a bad line returns false with "line N: reason" in error.
    bool Line(std::string_view line, std::optional<JournalEvent>& event, std::string& error);

private:
    uint32_t m_startMs;
    int m_lineNumber = 0;
    uint32_t m_lastSinceStartMs = 0; // of the line above, from the run's first reading
};

// Fills events from the journal's text; on a bad line returns false with "line N: reason" in
// error.
bool ParseJournal(std::string_view text, std::vector<JournalEvent>& events, std::string& error,
                  uint32_t clockStartMs = 0);

// Hands the events to the headless machine's input schedule.
void ScheduleJournal(const std::vector<JournalEvent>& events);

// A journal file handed to the input schedule as the clock reaches its events, so that its
// size costs no memory: a line is read only when the event before it is due. The schedule
// tells a reading ahead from one behind within half the clock's range, so an event further
// ahead waits here until it is nearer.
class JournalReplay {
public:
    // For a run whose clock starts at the reading given. False with the reason in error when
    // the file cannot be read or is no regular file.
    bool Open(const std::string& path, uint32_t clockStartMs, std::string& error);
    // Schedules every event due by the clock's reading and the first one after it, once it is
    // within half the clock's range. False with "PATH: line N: reason" (or why the read
    // failed) in error; the replay then ends.
    bool Feed(std::string& error);

private:
    // The next line without its newline, cut one byte past the limit; false at the end of the
    // file, and with the reason in error when reading failed.
    bool ReadLine(std::string& line, std::string& error);

    std::string m_path;
    files::InputStream m_file{nullptr, std::fclose};
    JournalParser m_parser;
    bool m_ended = true;
    ElapsedClock m_clock;
    std::optional<JournalEvent> m_next; // read, not yet scheduled
    bool m_scheduled = false;           // an event was, at m_lastScheduledMs from the start
    uint64_t m_lastScheduledMs = 0;
};
