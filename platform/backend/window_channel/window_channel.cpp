// The window channel over Unix-domain sequenced-packet sockets: one packet a request, one a
// reply, one exchange a connection.
#include "platform/backend/window_channel/window_channel.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

namespace plat::channel {
namespace {

using Clock = std::chrono::steady_clock;

static_assert(Server::kMaxPath == sizeof(sockaddr_un::sun_path));

// Connections that wait in the socket's queue while a program holds kMaxPending.
constexpr int kBacklog = 8;
// Connections taken in by one serve at most: what the queue holds (the system queues one more
// than the backlog), so that a flood cannot hold up the program's loop.
constexpr int kAcceptsAServe = kBacklog + 1;

bool Address(const std::string& path, sockaddr_un* address) {
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool SameUser(int socket) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
           length == sizeof peer && peer.uid == geteuid();
}

// Reads one packet without waiting; a packet longer than any message reads as malformed. The
// packet's room is made once for a buffer used again.
enum class Received { Nothing, Closed, Malformed, Packet };
Received ReceivePacket(int socket, std::vector<uint8_t>* packet) {
    packet->resize(kMaxMessageSize + 1);
    ssize_t n = recv(socket, packet->data(), packet->size(), MSG_DONTWAIT | MSG_TRUNC);
    if (n < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? Received::Nothing
                                                                         : Received::Closed;
    if (n == 0)
        return Received::Closed;
    if (static_cast<size_t>(n) > kMaxMessageSize)
        return Received::Malformed;
    packet->resize(static_cast<size_t>(n));
    return Received::Packet;
}

// The file whose lock a start holds.
constexpr char kStartLock[] = "start.lock";

std::string OwnSocketName() {
    return std::to_string(getpid()) + ".sock";
}

// "<pid>.sock": the only names a program listens under.
bool IsSocketName(const char* name) {
    size_t digits = std::strspn(name, "0123456789");
    return digits > 0 && std::strcmp(name + digits, ".sock") == 0;
}

// The socket file still the one seen before: a program that just took the same name (the
// same pid, a new life) keeps its socket.
void RemoveIfUnchanged(const std::string& path, const struct stat& seen) {
    struct stat now {};
    if (lstat(path.c_str(), &now) == 0 && now.st_dev == seen.st_dev && now.st_ino == seen.st_ino)
        unlink(path.c_str());
}

// A connection to another program's socket, checked to be the same user's. A program whose
// queue of connections is full is waited for a bounded time and then is busy, not absent. A
// socket file nobody listens on is left over from a program that ended, and removed.
enum class Reach { Connected, Busy, Absent };
Reach Connect(const std::string& path, int* connected) {
    sockaddr_un address;
    struct stat seen {};
    if (!Address(path, &address) || lstat(path.c_str(), &seen) != 0 || !S_ISSOCK(seen.st_mode))
        return Reach::Absent;
    int s = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (s < 0)
        return Reach::Absent;
    timeval wait{};
    wait.tv_sec = static_cast<time_t>(kAnswerTimeout.count() / 1000);
    wait.tv_usec = static_cast<suseconds_t>(kAnswerTimeout.count() % 1000 * 1000);
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    int result;
    do
        result = connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        close(s);
        if (error == EAGAIN || error == EWOULDBLOCK || error == ETIMEDOUT)
            return Reach::Busy;
        if (error == ECONNREFUSED)
            RemoveIfUnchanged(path, seen);
        return Reach::Absent;
    }
    if (!SameUser(s) || fcntl(s, F_SETFL, O_NONBLOCK) != 0) {
        close(s);
        return Reach::Absent;
    }
    *connected = s;
    return Reach::Connected;
}

// One request and its reply, waiting at most kAnswerTimeout for the answer: a program that
// took the connection but lets the time pass is busy (or stopped), one that hangs up or
// answers nonsense has nothing.
enum class Outcome { Answered, Busy, Nothing };
Outcome Exchange(const std::string& path, const Request& request, Reply* reply) {
    std::vector<uint8_t> packet = EncodeRequest(request);
    if (packet.empty())
        return Outcome::Nothing;
    int s = -1;
    switch (Connect(path, &s)) {
    case Reach::Busy:
        return Outcome::Busy;
    case Reach::Absent:
        return Outcome::Nothing;
    case Reach::Connected:
        break;
    }
    Outcome outcome = Outcome::Nothing;
    if (send(s, packet.data(), packet.size(), MSG_NOSIGNAL | MSG_DONTWAIT) ==
        static_cast<ssize_t>(packet.size())) {
        const Clock::time_point deadline = Clock::now() + kAnswerTimeout;
        for (;;) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                outcome = Outcome::Busy;
                break;
            }
            pollfd wait{s, POLLIN, 0};
            if (poll(&wait, 1, static_cast<int>(left.count())) < 0 && errno != EINTR)
                break;
            Received got = ReceivePacket(s, &packet);
            if (got == Received::Nothing)
                continue;
            if (got == Received::Packet &&
                ParseReply(packet.data(), packet.size(), request.kind, reply))
                outcome = Outcome::Answered;
            break;
        }
    }
    close(s);
    return outcome;
}

// The display's start lock, waited for at most kStartWait; -1 when not had. Its holder removes
// the file before letting go, so a lock taken on a file no longer in place is taken again on
// the one that is.
int TakeStartLock(const std::string& path) {
    const Clock::time_point deadline = Clock::now() + kStartWait;
    for (;;) {
        int lock = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (lock < 0)
            return -1;
        while (flock(lock, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || Clock::now() >= deadline) {
                close(lock);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        struct stat held {
        }, named{};
        if (fstat(lock, &held) == 0 && lstat(path.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return lock;
        close(lock);
    }
}

} // namespace

std::vector<uint8_t> Answer(const uint8_t* data, size_t size, const WindowDirectory& windows) {
    Request request;
    if (!ParseRequest(data, size, &request))
        return {};
    Reply reply;
    reply.kind = request.kind;
    if (request.kind == RequestKind::Find) {
        const char* className = request.className ? request.className->c_str() : nullptr;
        const char* windowName = request.windowName ? request.windowName->c_str() : nullptr;
        reply.window = windows.find ? windows.find(className, windowName) : 0;
        reply.ok = reply.window != 0;
    } else {
        reply.ok =
            windows.raise && request.window != 0 && windows.raise(request.window, request.topmost);
    }
    return EncodeReply(reply);
}

// The start lock comes first, so that no program waiting for it is listed by the one holding
// it. The socket is bound under a name no client looks at and renamed once it listens, so that
// a client never takes it for one left over.
bool Server::Open(const std::string& directory, WindowDirectory windows) {
    Close();
    const std::string path = directory + "/" + OwnSocketName();
    const std::string binding = directory + "/." + std::to_string(getpid()) + ".new";
    const std::string lockPath = directory + "/" + kStartLock;
    sockaddr_un address;
    if (directory.empty() || !Address(lockPath, &address) || !Address(path, &address) ||
        !Address(binding, &address))
        return false;
    std::memcpy(m_startLockPath, lockPath.c_str(), lockPath.size() + 1);
    std::memcpy(m_path, path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    m_startLock = TakeStartLock(lockPath);
    int s = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0) {
        EndStart();
        return false;
    }
    unlink(binding.c_str());
    bool listening = bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                     chmod(binding.c_str(), 0600) == 0 && listen(s, kBacklog) == 0 &&
                     rename(binding.c_str(), path.c_str()) == 0;
    if (!listening) {
        unlink(binding.c_str());
        close(s);
        EndStart();
        return false;
    }
    m_listener = s;
    m_windows = std::move(windows);
    m_pending.reserve(kMaxPending);
    m_packet.reserve(kMaxMessageSize + 1);
    return true;
}

// The file goes before the lock is let go of, as TakeStartLock expects.
void Server::EndStart() {
    const int lock = m_startLock;
    if (lock >= 0) {
        unlink(m_startLockPath);
        m_startLock = -1;
        close(lock);
    }
}

void Server::Close() {
    EndStart();
    for (const Pending& p : m_pending)
        close(p.socket);
    m_pending.clear();
    const int listener = m_listener;
    if (listener >= 0) {
        unlink(m_path);
        m_listener = -1;
        close(listener);
    }
}

// A lock file is removed only while it is still the one locked: once the start ended, the name
// may belong to another program's start.
void Server::RemoveFiles() const {
    if (m_listener >= 0)
        unlink(m_path);
    const int lock = m_startLock;
    struct stat held {
    }, named{};
    if (lock >= 0 && fstat(lock, &held) == 0 && lstat(m_startLockPath, &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        unlink(m_startLockPath);
}

// A connection whose request is there already is answered at once and holds no place. The
// newest wait while the held ones fill every place: hanging up on one would tell its program
// that no saver runs, where waiting tells it the saver is busy.
bool Server::Accept(Clock::time_point now) {
    int taken = 0;
    while (taken < kAcceptsAServe && m_pending.size() < kMaxPending) {
        int s = accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (s < 0)
            break;
        ++taken;
        if (SameUser(s) && !AnswerOne(s))
            m_pending.push_back({s, now});
        else
            close(s);
    }
    return taken > 0;
}

bool Server::AnswerOne(int socket) {
    Received got = ReceivePacket(socket, &m_packet);
    if (got == Received::Nothing)
        return false;
    if (got == Received::Packet) {
        std::vector<uint8_t> reply = Answer(m_packet.data(), m_packet.size(), m_windows);
        if (!reply.empty())
            send(socket, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    return true;
}

// The held connections first, so that the places given up are taken again at once.
void Server::Serve() {
    EndStart();
    if (m_listener < 0)
        return;
    const Clock::time_point now = Clock::now();
    std::erase_if(m_pending, [&](const Pending& p) {
        bool done = AnswerOne(p.socket) || now - p.since > kAnswerTimeout;
        if (done)
            close(p.socket);
        return done;
    });
    if (Accept(now))
        m_restUntil = now + kRest;
}

int Server::PollHandle() const {
    return m_pending.size() < kMaxPending && Clock::now() >= m_restUntil ? m_listener : -1;
}

std::optional<RemoteWindow> FindRemoteWindow(const std::string& directory, const char* className,
                                             const char* windowName) {
    DIR* listing = directory.empty() ? nullptr : opendir(directory.c_str());
    if (!listing)
        return std::nullopt;
    std::vector<std::string> sockets;
    const std::string own = OwnSocketName();
    while (const dirent* entry = readdir(listing))
        if (IsSocketName(entry->d_name) && own != entry->d_name)
            sockets.push_back(directory + "/" + entry->d_name);
    closedir(listing);

    Request request;
    request.kind = RequestKind::Find;
    if (className)
        request.className = className;
    if (windowName)
        request.windowName = windowName;
    std::optional<RemoteWindow> busy;
    for (const std::string& path : sockets) {
        Reply reply;
        const Outcome got = Exchange(path, request, &reply);
        if (got == Outcome::Answered && reply.ok)
            return RemoteWindow{path, reply.window};
        if (got == Outcome::Busy && !busy)
            busy = RemoteWindow{path, 0};
    }
    return busy;
}

bool RaiseRemoteWindow(const RemoteWindow& window, bool topmost) {
    if (window.window == 0)
        return false;
    Request request;
    request.kind = RequestKind::Raise;
    request.window = window.window;
    request.topmost = topmost;
    Reply reply;
    return Exchange(window.socketPath, request, &reply) == Outcome::Answered && reply.ok;
}

} // namespace plat::channel
