// A virtual X display of a test's own, the programs it starts on it, and what the screen
// shows: the helpers of the end-to-end tests.
#pragma once

#include "programs.h"

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels; // rows top first
    Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // How many pixels of the rectangle [x0, x1) x [y0, y1) the predicate holds for.
    template <class F> int Count(int x0, int y0, int x1, int y1, F f) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += f(At(x, y)) ? 1 : 0;
        return n;
    }
};

// The pixels of an X window dump (xwd): ZPixmap, 24 or 32 bits per pixel, either byte order,
// masks 0xFF0000 / 0xFF00 / 0xFF, or 8 bits per pixel through the dump's colour map. Empty for
// anything else or a damaged dump.
Screenshot ReadXwd(const std::vector<uint8_t>& dump);

// Whether the tools the tests drive are installed.
bool HaveTool(const char* name);

class XSession : public Programs {
public:
    XSession() = default;
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;
    ~XSession(); // ends every program it started, then the server

    // Starts an Xvfb of the given screen size and depth, with the further arguments, on a
    // display number it picks itself, with a private runtime directory for the programs; false
    // (with the reason) when it does not come up.
    bool Start(int width, int height, std::string* why, int depth = 24,
               const std::vector<std::string>& arguments = {});
    // The same with two monitors of the given size side by side on one screen: a nested
    // server (Xephyr, with Xinerama) in an Xvfb twice as wide.
    bool StartSideBySide(int width, int height, std::string* why);
    // No server, but a display that takes connections and never says a word: at a local
    // socket (in the abstract namespace, so that no file is left) or on the loopback network.
    enum class Silent { Local, Network };
    bool StartSilent(Silent where, std::string* why);
    const std::string& Display() const { return m_display; }
    // Sends the X server a signal (SIGSTOP, SIGCONT; SIGKILL ends the display for good).
    void SignalServer(int signal);

    // The first visible window whose title is exactly this, polling until the time is up.
    std::optional<std::string> WaitForWindow(const std::string& title,
                                             Duration timeout = kPatience);
    Screenshot Shoot();

private:
    bool MakeDirectory(std::string* why);
    bool Launch(std::vector<std::string> argv, const std::string& host, pid_t* server,
                std::string* display, std::string* why);
    std::vector<std::string> Environment() const override;

    pid_t m_server = -1;
    pid_t m_host = -1; // the server the nested one shows in
    int m_silent = -1; // the silent display's listening socket
    std::string m_display;
};

} // namespace e2e
