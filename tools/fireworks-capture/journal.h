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
// Times are readings of the virtual clock in milliseconds and never go backwards.
#pragma once

#include "platform/core/input.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct JournalEvent {
    uint32_t atMs = 0;
    plat::InputEvent event;
};

// Fills events from the journal's text; on a bad line returns false with "line N: reason" in
// error.
bool ParseJournal(std::string_view text, std::vector<JournalEvent>& events, std::string& error);

// Hands the events to the headless machine's input schedule.
void ScheduleJournal(const std::vector<JournalEvent>& events);
