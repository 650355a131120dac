// The window channel: each program with a real display listens on a socket in the display's
// private directory and answers, for programs of the same user only, the two requests of
// window_request.h about its top-level windows. One thread: the program serves whenever it
// pumps its input, never waiting; a client waits a bounded time for each answer.
#pragma once

#include "platform/backend/window_channel/window_request.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plat::channel {

// What a program answers with: lookups in its own window manager.
struct WindowDirectory {
    // The window's id (non-zero), or 0 when none matches; a null name matches any.
    std::function<uint64_t(const char* className, const char* windowName)> find;
    std::function<bool(uint64_t window, bool topmost)> raise;
};

// The reply to one request packet; empty for a packet that is not a well-formed request.
std::vector<uint8_t> Answer(const uint8_t* data, size_t size, const WindowDirectory& windows);

class Server {
public:
    Server() = default;
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    ~Server() { Close(); }

    // Listens in the directory as <pid>.sock; false when the socket cannot be made.
    bool Open(const std::string& directory, WindowDirectory windows);
    // Accepts whoever is waiting and answers every request that has arrived.
    void Serve();
    // Stops listening and removes the socket.
    void Close();
    const std::string& Path() const { return m_path; }
    // The listening socket, readable when someone waits to be accepted; -1 when closed.
    int PollHandle() const { return m_listener; }

private:
    struct Pending {
        int socket;
        std::chrono::steady_clock::time_point since;
    };
    void Accept();
    bool AnswerOne(int socket); // true when done with the connection

    int m_listener = -1;
    std::string m_path;
    WindowDirectory m_windows;
    std::vector<Pending> m_pending;
};

// A window of another program, as found through its socket.
struct RemoteWindow {
    std::string socketPath;
    uint64_t window = 0;
};

// Asks every other program listening in the directory, in turn, for a window; the first that
// has one answers. Sockets nobody listens on any more are removed.
std::optional<RemoteWindow> FindRemoteWindow(const std::string& directory, const char* className,
                                             const char* windowName);
bool RaiseRemoteWindow(const RemoteWindow& window, bool topmost);

// How long a client waits for one program's answer.
constexpr std::chrono::milliseconds kAnswerTimeout{1000};

} // namespace plat::channel
