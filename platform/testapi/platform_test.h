// The test API: configures the emulated machine, scripts input, drives the virtual clock,
// injects failures and reads the trace of platform calls. Tests and tools use it; the system's
// code never includes it.
#pragma once

#include "platform/backend/backend.h"
#include "platform/core/machine.h"
#include "platform/core/pixels.h"
#include "platform/core/trace_format.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat::test {

// A fresh machine: default configuration, no windows, classes, messages, surfaces or
// failures; headless backend with a virtual clock at 0; tracing off.
void Reset();

// The configuration the services read; change it after Reset and before the calls it affects.
Machine& Config();

// ------------------------------------------------------------------ clock and calendar
void UseVirtualClock(uint32_t startMs = 0); // the default after Reset
void UseRealClock();
void SetClock(uint32_t ms);
void AdvanceClock(uint32_t ms); // wraps at 2^32
uint32_t Clock();
// How far the virtual clock moves each time PeekMessageA finds the queue empty (default 0).
void SetIdleTick(uint32_t ms);
void SetCalendarTime(int64_t seconds); // what time() returns; real time until set

// ------------------------------------------------------------------ input
// Delivered when the virtual clock reaches atMs (at once when it already has), to the active
// top-level window, on the next PeekMessageA.
void ScheduleInput(uint32_t atMs, const InputEvent& event);
InputEvent Key(uint32_t virtualKey, bool down = true);
InputEvent SysKey(uint32_t virtualKey, bool down = true);
InputEvent Button(MouseButton button, bool down = true, int x = 0, int y = 0);
InputEvent Wheel(int delta);
InputEvent Move(int x, int y);
size_t PendingInput(); // scheduled events not yet delivered

// ------------------------------------------------------------------ failures
// Makes the nth call (1 = the next) of the named operation fail, counted from now; with
// persistent, that call and every later one fail.
void FailCall(const std::string& op, int nth = 1, bool persistent = false);
void ClearFailures();
// How often each operation has been entered since Reset, in first-call order.
std::vector<std::pair<std::string, int>> CallCounts();

// ------------------------------------------------------------------ trace
using TraceEntry = gate::TraceEntry; // the operation's name and its text of its arguments
void StartTrace();
void StopTrace();
std::vector<TraceEntry> TakeTrace(); // returns and clears what was recorded
// The recorded entries whose op equals name, in order (without clearing).
std::vector<TraceEntry> TraceOf(const std::string& op);

// ------------------------------------------------------------------ observation
int LiveComObjects();     // DirectDraw and Direct3D objects alive
int LiveGdiObjects();     // DCs, bitmaps (stock objects excluded)
int LiveWindows();        // windows not yet destroyed
int CursorDisplayCount(); // ShowCursor's counter: 0 after Reset; visible while >= 0
// The screen: the current primary surface's pixels, or null without one. At 8 bits the
// palette comes with it.
const PixelBuffer* Screen();
const PALETTEENTRY* ScreenPalette();
int PresentCount(); // how often the backend was asked to present

} // namespace plat::test
