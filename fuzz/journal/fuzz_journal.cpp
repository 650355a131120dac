// libFuzzer target: any text as an input journal of fireworks-capture; what parses is replayed
// on the saver for a short run, which must end with exit code 0 and leave nothing behind.
#include "tools/fireworks-capture/capture_app.h"
#include "tools/fireworks-capture/journal.h"

#include "platform/testapi/platform_test.h"

#include <cstdint>
#include <string_view>

namespace {

const uint64_t kRunMs = 150;
const size_t kMaxEvents = 64;

void Check(bool promise) {
    if (!promise)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<JournalEvent> events;
    std::string error;
    if (!ParseJournal(std::string_view(reinterpret_cast<const char*>(data), size), events, error)) {
        Check(events.empty() && error.rfind("line ", 0) == 0);
        return 0;
    }
    for (size_t i = 1; i < events.size(); ++i)
        Check(events[i - 1].atMs <= events[i].atMs);
    if (events.size() > kMaxEvents)
        events.resize(kMaxEvents);

    plat::test::Reset();
    plat::test::SetCalendarTime(1);
    // About one step a frame, a few frames in all.
    plat::test::SetIdleTick(17);
    g_mouseMoveCount = 0;
    ScheduleJournal(events);
    int exitCode = -1;
    {
        CaptureApp app(kRunMs, nullptr, nullptr);
        exitCode = RunSaver(app, reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000)),
                            SW_SHOWDEFAULT);
    }
    Check(exitCode == 0);
    Check(plat::test::LiveWindows() == 0);
    Check(plat::test::LiveComObjects() == 0);
    Check(plat::test::LiveGdiObjects() == 0);
    Check(plat::test::CursorDisplayCount() == 0);
    return 0;
}
