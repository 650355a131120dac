// The process entry: chooses a backend, builds the argument string and calls WinMain.
#include <windows.h>

#include "platform/backend/backend.h"
#include "platform/runtime/command_line.h"

#include <vector>

int main(int argc, char** argv) {
    plat::StartBackend();
    std::string line = plat::BuildCommandLine(argc, argv);
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    // Any non-null value serves: the program's resources are looked up by id alone.
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000));
    return WinMain(instance, nullptr, buffer.data(), SW_SHOWDEFAULT);
}
