// A headless sway of a test's own, run by an unprivileged user, the programs the test starts
// on it as that user, and what its outputs show.
#pragma once

#include "x_session.h"

#include <string>
#include <vector>

struct wl_display;

namespace e2e {

// The pixels of a binary portable pixmap (P6, maximum 255), as grim writes them; empty for
// anything else.
Screenshot ReadPpm(const std::string& file);

class WaylandSession : public Programs {
public:
    WaylandSession() = default;
    ~WaylandSession() override; // ends every program it started, sway among them

    // Starts sway (headless outputs drawn by pixman) with outputs of the given size, and gives
    // its seat a pointer and a keyboard, virtual devices of the test's own (the headless outputs
    // come with no input devices, and a seat without them sends no input); false, with the
    // reason, when it does not come up.
    bool Start(int width, int height, std::string* why, int outputs = 1);
    // Ends sway at once, as a compositor that crashed.
    void KillCompositor();
    // One of sway's commands, through swaymsg; false when it fails.
    bool Sway(const std::string& command);
    // What the output shows (the first when null).
    Screenshot Shoot(const char* output = nullptr);

protected:
    std::vector<std::string> Environment() const override;
    std::vector<std::string> Prefix() const override;

private:
    bool AddDevices();

    std::string m_socket; // WAYLAND_DISPLAY
    std::string m_ipc;    // SWAYSOCK
    int m_outputs = 1;
    pid_t m_sway = -1;
    wl_display* m_devices = nullptr; // the connection that holds them
};

} // namespace e2e
