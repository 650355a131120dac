// Control of the headless backend: the virtual clock, the calendar and scripted input. The
// test API and the capture tool drive it.
#pragma once

#include "platform/backend/backend.h"

#include <cstddef>
#include <cstdint>

namespace plat::headless {

void Reset(); // virtual clock at 0, no idle tick, real calendar, no scripted input
void UseVirtualClock(uint32_t startMs);
void UseRealClock();
void SetClock(uint32_t ms);
void AdvanceClock(uint32_t ms);
uint32_t Clock();
void SetIdleTick(uint32_t ms);
void SetCalendarTime(int64_t seconds);
void ScheduleInput(uint32_t atMs, const InputEvent& event);
size_t PendingInput();

} // namespace plat::headless
