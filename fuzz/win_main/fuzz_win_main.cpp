// libFuzzer target: any command line through the program entry. The input's first byte says
// whether a saver already runs (bit 0); the rest are the arguments, separated by NUL bytes,
// joined the way the platform's entry joins them. A started saver sees a key after a few
// frames; every start must end with exit code 0 or 1 and leave nothing behind.
#include "app/fireworks_app.h"
#include "platform/runtime/command_line.h"
#include "platform/testapi/platform_test.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A window of the saver's class and title, as a running saver shows it.
HWND OpenRunningSaver() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "D3DIM";
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, "D3DIM", "D3DIM", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                           nullptr, nullptr, nullptr);
}

void Check(bool promise) {
    if (!promise)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    plat::test::Reset();
    plat::test::SetCalendarTime(1);
    plat::test::SetIdleTick(1);
    plat::test::ScheduleInput(40, plat::test::Key(VK_SPACE));
    g_mouseMoveCount = 0;
    const bool running = data[0] & 1;
    if (running)
        Check(OpenRunningSaver() != nullptr);

    std::vector<std::string> args(1, "fireworks");
    args.emplace_back();
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == '\0')
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    std::string line = plat::BuildCommandLine(static_cast<int>(argv.size()), argv.data());

    const int exitCode = WinMain(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000)),
                                 nullptr, line.data(), SW_SHOWNORMAL);

    Check(exitCode == (running ? 1 : 0));
    Check(plat::test::LiveWindows() == (running ? 1 : 0));
    Check(plat::test::LiveComObjects() == 0);
    Check(plat::test::LiveGdiObjects() == 0);
    Check(plat::test::CursorDisplayCount() >= 0);
    return 0;
}
