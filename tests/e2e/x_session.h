// A virtual X display of a test's own, the programs it starts on it, and what the screen
// shows: the helpers of the end-to-end tests.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;
using Duration = std::chrono::milliseconds;

// What a test gives a program for what it does at once (end when asked, show its window or
// picture): far beyond what that takes on a quiet machine, so that only a program that does
// not do it fails, however loaded the machine is.
constexpr Duration kPatience = 30s;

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
// masks 0xFF0000 / 0xFF00 / 0xFF. Empty for anything else or a damaged dump.
Screenshot ReadXwd(const std::vector<uint8_t>& dump);

// Whether the tools the tests drive are installed.
bool HaveTool(const char* name);

class XSession {
public:
    XSession() = default;
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;
    ~XSession(); // ends every program it started, then the server

    // Starts an Xvfb of the given screen size on a display number it picks itself, with a
    // private runtime directory for the programs; false (with the reason) when it does not
    // come up.
    bool Start(int width, int height, std::string* why);
    // The same with two monitors of the given size side by side on one screen: a nested
    // server (Xephyr, with Xinerama) in an Xvfb twice as wide.
    bool StartSideBySide(int width, int height, std::string* why);
    // No server, but a display that takes connections and never says a word: at a local
    // socket (in the abstract namespace, so that no file is left) or on the loopback network.
    enum class Silent { Local, Network };
    bool StartSilent(Silent where, std::string* why);
    const std::string& Display() const { return m_display; }
    // The programs' runtime directory (XDG_RUNTIME_DIR), private to the session.
    const std::string& Directory() const { return m_directory; }
    // Sends the X server a signal (SIGSTOP, SIGCONT; SIGKILL ends the display for good).
    void SignalServer(int signal);

    // Starts a program on the display, with NAME=value entries set in its environment; its
    // standard error is kept for ErrorOutput.
    pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extra = {});
    // The exit status once the program ends within the time, else nothing (it keeps running).
    std::optional<int> WaitExit(pid_t pid, Duration timeout);
    bool Running(pid_t pid);
    std::string ErrorOutput(pid_t pid) const;

    // Runs a tool to its end on the display; its standard output, or nothing when it failed.
    std::optional<std::string> Run(const std::vector<std::string>& argv, Duration timeout = 10s);

    // The first visible window whose title is exactly this, polling until the time is up.
    std::optional<std::string> WaitForWindow(const std::string& title,
                                             Duration timeout = kPatience);
    Screenshot Shoot();

private:
    bool MakeDirectory(std::string* why);
    bool Launch(std::vector<std::string> argv, const std::string& host, pid_t* server,
                std::string* display, std::string* why);
    std::vector<std::string> Environment() const;
    pid_t SpawnWith(const std::vector<std::string>& argv, const std::string& out,
                    const std::string& err, const std::vector<std::string>& env);

    pid_t m_server = -1;
    pid_t m_host = -1; // the server the nested one shows in
    int m_silent = -1; // the silent display's listening socket
    std::string m_display;
    std::string m_directory;               // the programs' runtime directory and the output files
    std::vector<pid_t> m_children;         // started and not yet collected
    std::map<pid_t, int> m_exited;         // collected: the exit status
    std::map<pid_t, std::string> m_errors; // where each program's standard error goes
    int m_outputs = 0;
};

} // namespace e2e
