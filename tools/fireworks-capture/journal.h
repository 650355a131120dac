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
// Times are readings of the virtual clock in milliseconds and never go backwards. A line holds
// at most kMaxJournalLine bytes.
#pragma once

#include "platform/backend/backend.h"
#include "tools/files/input_file.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kMaxJournalLine = 4096;

struct JournalEvent {
    uint32_t atMs = 0;
    plat::InputEvent event;
};

// The lines of one journal, in order.
class JournalParser {
public:
    // One line without its newline; event is set when the line holds one (not for blank lines
    // and comments). On a bad line returns false with "line N: reason" in error.
    bool Line(std::string_view line, std::optional<JournalEvent>& event, std::string& error);

private:
    int m_lineNumber = 0;
    long long m_lastMs = 0;
};

// Fills events from the journal's text; on a bad line returns false with "line N: reason" in
// error.
bool ParseJournal(std::string_view text, std::vector<JournalEvent>& events, std::string& error);

// Hands the events to the headless machine's input schedule.
void ScheduleJournal(const std::vector<JournalEvent>& events);

// A journal file handed to the input schedule as the clock reaches its events, so that its
// size costs no memory: a line is read only when the event before it is due.
class JournalReplay {
public:
    // False with the reason in error when the file cannot be read or is no regular file.
    bool Open(const std::string& path, std::string& error);
    // Schedules every event due by the clock's reading and the first one after it. False with
    // "PATH: line N: reason" (or why the read failed) in error; the replay then ends.
    bool Feed(std::string& error);

private:
    // The next line without its newline, cut one byte past the limit; false at the end of the
    // file, and with the reason in error when reading failed.
    bool ReadLine(std::string& line, std::string& error);

    std::string m_path;
    files::InputStream m_file{nullptr, std::fclose};
    JournalParser m_parser;
    bool m_ended = true;
    bool m_scheduled = false;
    uint32_t m_lastScheduledMs = 0;
};
