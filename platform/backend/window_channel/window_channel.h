// The window channel: each program with a real display listens on a socket in the display's
// private directory and answers, for programs of the same user only, the two requests of
// window_request.h about its top-level windows. One thread: the program serves whenever it
// pumps its input, never waiting; a client waits a bounded time for each answer.
//
// Starts on one display take turns: a program holds the display's start lock from opening its
// socket until it first serves, that is until it takes in messages with its windows made. So
// what one program finds (a saver's "does one run already?") is decided before the next
// looks, whatever the timing. The lock is a file lock, let go when its holder dies.
#pragma once

#include "platform/backend/window_channel/window_request.h"

#include <signal.h>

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
    // The longest path of a socket, and so of the files beside it, with its terminating zero.
    static constexpr size_t kMaxPath = 108;

    Server() = default;
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    ~Server() { Close(); }

    // Takes the display's start lock (waiting at most kStartWait for another program's start),
    // then listens in the directory as <pid>.sock; false when the socket cannot be made.
    bool Open(const std::string& directory, WindowDirectory windows);
    // Ends the start, answers every request that has arrived, gives up on connections silent
    // for kAnswerTimeout, and takes in waiting ones while fewer than kMaxPending are held;
    // the rest stay in the socket's queue, and beyond it are refused.
    void Serve();
    // Stops listening and removes the socket.
    void Close();
    // For a signal handler that ends the program at once, whatever the server was doing but
    // Open (which runs with such signals held): removes the socket, and the start lock's file
    // while this program holds it.
    void RemoveFiles() const;
    // The socket's path while listening, else empty.
    const char* Path() const { return m_listener >= 0 ? m_path : ""; }
    // The listening socket, readable when a program waits to be answered; -1 when closed,
    // while Serve can take in no connection (kMaxPending held), and for kRest after a serve
    // that took one in, so that neither a full queue nor a flood of requests keeps a wait
    // awake: ask again before each wait. Serve is due all the same now and then, for what
    // waits meanwhile, for requests on held connections and their time-outs, and once when
    // the program first takes in messages, to end its start.
    int PollHandle() const;

    // Connections held at once while their requests are on the way.
    static constexpr size_t kMaxPending = 16;
    // A flood of requests is answered in batches, not with a wake each.
    static constexpr std::chrono::milliseconds kRest{10};

private:
    struct Pending {
        int socket;
        std::chrono::steady_clock::time_point since;
    };
    bool Accept(std::chrono::steady_clock::time_point now); // true when one came
    bool AnswerOne(int socket);                             // true when done with the connection
    void EndStart();

    // What RemoveFiles reads: set before the files are made, let go of after they are gone.
    volatile sig_atomic_t m_listener = -1;
    volatile sig_atomic_t m_startLock = -1;
    char m_startLockPath[kMaxPath] = {};
    char m_path[kMaxPath] = {};
    WindowDirectory m_windows;
    std::chrono::steady_clock::time_point m_restUntil;
    std::vector<Pending> m_pending; // room for kMaxPending made once
    std::vector<uint8_t> m_packet;  // the request being read, its room made once
};

// A window of another program, as found through its socket.
struct RemoteWindow {
    std::string socketPath;
    uint64_t window = 0;
};

// Asks every other program listening in the directory, in turn, for a window; the first that
// has one answers. A program that does not answer in time, whether its queue of connections
// is full or the connection was taken (by its system, while the program is stopped or busy),
// counts as having one (its window then unknown, 0): a stopped or busy saver is still a saver.
// One that hangs up does not. Sockets nobody listens on are removed.
std::optional<RemoteWindow> FindRemoteWindow(const std::string& directory, const char* className,
                                             const char* windowName);
// False at once for an unknown window (0): no program raises that.
bool RaiseRemoteWindow(const RemoteWindow& window, bool topmost);

// How long a client waits for one program's answer, and as long again for it to take the
// connection.
constexpr std::chrono::milliseconds kAnswerTimeout{1000};
// How long a start waits for another program's start to end.
constexpr std::chrono::milliseconds kStartWait{5000};

} // namespace plat::channel
