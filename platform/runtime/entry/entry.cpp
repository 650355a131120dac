// The process entry: answers --help and --version, chooses a backend and the window it draws
// into, builds the argument string and calls WinMain.
#include <windows.h>

#include "platform/backend/backend.h"
#include "platform/runtime/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

int Print(const char* program, const char* text) {
    if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0)
        return 0;
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program,
                 std::strerror(errno));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // --help and --version alone are answered before anything starts: the platform and the
    // program's WinMain never see these starts.
    if (argc == 2)
        if (const char* text = plat::ProgramText(argv[1]))
            return Print(argv[0], text);
    // A hack's start runs the saver as the platform's screen-saver host starts it, with the
    // run switch; the program's own parse of its command line stays as it is.
    plat::StartWindow window;
    const bool hack = plat::ParseHackStart(argc, argv, &window);
    plat::StartBackend(window);
    std::string line = hack ? std::string("/s") : plat::BuildCommandLine(argc, argv);
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    // Any non-null value serves: the program's resources are looked up by id alone.
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000));
    return WinMain(instance, nullptr, buffer.data(), SW_SHOWDEFAULT);
}
