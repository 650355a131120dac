// The program entry: one saver at a time, and only when started with the run switch.
#include "app/fireworks_app.h"

namespace {

const int kSaverResourceId = 101; // the program's icon group

} // namespace

int RunSaver(FireworksApp& app, HINSTANCE instance, int showCommand) {
    if (!app.Init(instance, kSaverResourceId, showCommand))
        return 0;
    // The wParam of WM_QUIT: 0, since the saver quits with 0.
    return app.Run();
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
    // Whatever the switch, a running saver is brought to the top instead.
    if (HWND running = FindWindowA("D3DIM", "D3DIM")) {
        SetWindowPos(running, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return 1;
    }
    // Only the run switch (/s, -s, /S) starts the saver; the first character is not examined.
    if (!commandLine || commandLine[0] == '\0' || (commandLine[1] != 'S' && commandLine[1] != 's'))
        return 0;

    FireworksApp app;
    return RunSaver(app, instance, showCommand);
}
