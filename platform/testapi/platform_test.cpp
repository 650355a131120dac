// The test API over the services' own state.
#include "platform/testapi/platform_test.h"

#include "platform/backend/backend.h"
#include "platform/backend/headless/headless_access.h"
#include "platform/core/calls.h"
#include "platform/core/com_object.h"
#include "platform/gdi/gdi_access.h"
#include "platform/win32/window_access.h"

#include <cstdlib>

namespace plat::test {

// Puts process-wide state back to a known start, so that settings and recorded calls from one test
// do not carry into the next. The headless backend is reset before it is selected.
void Reset() {
    gate::ResetCalls();
    RunResets();
    ResetScreen();
    machine() = Machine{};
    headless::Reset();
    SelectBackend(HeadlessBackend());
    // With the generator in crt.c, state 1 gives 1 * 214013 + 2531011 = 2745024, and shifting that
    // right by 16 makes the first rand() after a reset 41.
    std::srand(1); // the C runtime's generator starts from seed 1 in a new process
}

// The reference is to the live settings, not a copy. Reset assigns a default Machine over them, so
// a test has to configure after Reset, not before.
Machine& Config() {
    return machine();
}

void FailCall(const std::string& op, int nth, bool persistent) {
    gate::ArmFailure(op, nth, persistent);
}
void ClearFailures() {
    gate::DisarmFailures();
}
std::vector<std::pair<std::string, int>> CallCounts() {
    return gate::Counts();
}

void StartTrace() {
    gate::SetTracing(true);
}
void StopTrace() {
    gate::SetTracing(false);
}

std::vector<TraceEntry> TakeTrace() {
    std::vector<TraceEntry> out;
    // The swap leaves the shared trace empty, so a second call returns just what was recorded in
    // between. Tracing itself stays on or off as it was.
    out.swap(gate::Trace());
    return out;
}

// Copies the matching entries in recorded order and leaves the trace whole, unlike TakeTrace,
// after which earlier entries are no longer found here.
std::vector<TraceEntry> TraceOf(const std::string& op) {
    std::vector<TraceEntry> out;
    for (const TraceEntry& e : gate::Trace())
        if (e.op == op)
            out.push_back(e);
    return out;
}

void UseVirtualClock(uint32_t startMs) {
    headless::UseVirtualClock(startMs);
}
void UseRealClock() {
    headless::UseRealClock();
}
void SetClock(uint32_t ms) {
    headless::SetClock(ms);
}
void AdvanceClock(uint32_t ms) {
    headless::AdvanceClock(ms);
}
uint32_t Clock() {
    return headless::Clock();
}
void SetIdleTick(uint32_t ms) {
    headless::SetIdleTick(ms);
}
void SetCalendarTime(int64_t seconds) {
    headless::SetCalendarTime(seconds);
}

void ScheduleInput(uint32_t atMs, const InputEvent& event) {
    headless::ScheduleInput(atMs, event);
}
size_t PendingInput() {
    return headless::PendingInput();
}

InputEvent Key(uint32_t virtualKey, bool down) {
    InputEvent e;
    e.kind = InputKind::Key;
    e.virtualKey = virtualKey;
    e.down = down;
    return e;
}

InputEvent SysKey(uint32_t virtualKey, bool down) {
    // Starting from Key keeps the two events alike in all but their kind.
    InputEvent e = Key(virtualKey, down);
    e.kind = InputKind::SysKey;
    return e;
}

InputEvent Button(MouseButton button, bool down, int x, int y) {
    InputEvent e;
    e.kind = InputKind::Button;
    e.button = button;
    e.down = down;
    e.x = x;
    e.y = y;
    return e;
}

InputEvent Wheel(int delta) {
    InputEvent e;
    e.kind = InputKind::Wheel;
    e.wheelDelta = delta;
    return e;
}

InputEvent Move(int x, int y) {
    InputEvent e;
    e.kind = InputKind::Move;
    e.x = x;
    e.y = y;
    return e;
}

int LiveComObjects() {
    // The qualifier is needed: the bare name would find this function first and recurse without
    // end.
    return plat::LiveComObjects();
}
int LiveGdiObjects() {
    return gdi::LiveObjects();
}
int LiveWindows() {
    return win32::LiveWindowCount();
}
int CursorDisplayCount() {
    return win32::CursorDisplayCount();
}
const PixelBuffer* Screen() {
    return CurrentScreen();
}
const PALETTEENTRY* ScreenPalette() {
    return CurrentScreenPalette();
}
int PresentCount() {
    return ScreenPresentCount();
}

} // namespace plat::test
