// The window channel on a real display: this program answers for its top-level windows, and
// FindWindowA and SetWindowPos reach those of the user's other programs on the same display.
#pragma once

#include "platform/backend/window_channel/window_channel.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace plat::desktop {

class ProgramWindows {
public:
    // Listens in the display's directory (display: "<driver>-<name>", as DisplayKey takes it);
    // raiseReal brings the real window to the top when another program raised ours.
    void Open(const std::string& display, std::function<void(bool topmost)> raiseReal);
    // The backend's findWindow and raiseWindow.
    uint32_t Find(const char* className, const char* windowName);
    bool Raise(uint32_t token, bool topmost);

    channel::Server& Server() { return m_server; }
    const channel::Server& Server() const { return m_server; }

private:
    bool RaiseOwn(uint64_t id, bool topmost);

    channel::Server m_server;
    std::string m_directory;
    std::function<void(bool)> m_raiseReal;
    std::map<uint32_t, channel::RemoteWindow> m_remote; // what it found of theirs
    uint32_t m_lastToken = 0;
};

} // namespace plat::desktop
