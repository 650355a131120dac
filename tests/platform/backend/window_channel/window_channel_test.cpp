// The window channel between programs: real sockets in a private directory. Each "program"
// here is a server that a thread of this test serves while the test asks it as a client.
#include "platform/backend/window_channel/channel_directory.h"
#include "platform/backend/window_channel/window_channel.h"
#include "tests/platform/backend/window_channel/allocation_count.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using namespace plat::channel;
namespace fs = std::filesystem;

// A private directory of its own for each test.
class ChannelTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X's in place, so the string handed to it
        // must be writable, and afterwards it holds the real path. The directory is created with
        // mode 0700.
        std::string pattern = testing::TempDir() + "channel_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
    }
    void TearDown() override { fs::remove_all(directory_); }

    std::string directory_;
};

// A server answering from a fixed table, served by a thread until the test ends.
class ServedProgram {
public:
    explicit ServedProgram(const std::string& directory) {
        WindowDirectory windows;
        // A null name matches anything, a given one must be "D3DIM"; 0 means no such window. The
        // names asked for are noted first, so a test can tell what arrived even when nothing
        // matched. This runs on the serving thread and writes plain strings, so a test reads them
        // after the client call has returned.
        windows.find = [this](const char* className, const char* windowName) -> uint64_t {
            lastClass = className ? className : "(any)";
            lastTitle = windowName ? windowName : "(any)";
            return (!className || std::strcmp(className, "D3DIM") == 0) &&
                           (!windowName || std::strcmp(windowName, "D3DIM") == 0)
                       ? kWindow
                       : 0;
        };
        // Notes the request before judging it, so a refused window is recorded as well. The two
        // fields are atomic because the test's thread reads them.
        windows.raise = [this](uint64_t window, bool topmost) {
            raised = window;
            raisedTopmost = topmost;
            return window == kWindow;
        };
        // The server is opened before the thread starts, so opened is settled when the constructor
        // returns and Serve never runs on a server still being opened.
        opened = server.Open(directory, std::move(windows));
        thread = std::thread([this] {
            while (!stop) {
                server.Serve();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~ServedProgram() {
        // The thread uses server and the strings, so it has to end before the members are
        // destroyed. Destroying a thread that is still joinable would also terminate the test
        // program.
        stop = true;
        thread.join();
    }

    static constexpr uint64_t kWindow = 0x50003;
    Server server;
    bool opened = false;
    std::string lastClass, lastTitle;
    std::atomic<uint64_t> raised{0};
    std::atomic<bool> raisedTopmost{false};

private:
    std::atomic<bool> stop{false};
    std::thread thread;
};

TEST_F(ChannelTest, AnotherProgramsWindowIsFoundAndRaised) {
    // The server listens under a pid that is not this process's, as another program would.
    ServedProgram other(directory_);
    ASSERT_TRUE(other.opened);
    const fs::path own = other.server.Path();
    const fs::path foreign = fs::path(directory_) / "1.sock";
    // Renaming the file does not disturb the listening socket: connecting to the new name reaches
    // the same server. Under its own name the socket would be skipped by the lookup, as
    // AProgramDoesNotAskItself shows. Path() still gives the old name.
    fs::rename(own, foreign);
    EXPECT_EQ(fs::status(foreign).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    std::optional<RemoteWindow> found = FindRemoteWindow(directory_, "D3DIM", "D3DIM");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->window, ServedProgram::kWindow);
    EXPECT_EQ(found->socketPath, foreign.string());
    EXPECT_TRUE(RaiseRemoteWindow(*found, true));
    EXPECT_EQ(other.raised, ServedProgram::kWindow);
    EXPECT_TRUE(other.raisedTopmost);

    // The table answers 0 for this title, which the client has to report as no window. The
    // recorded title shows that the program was really asked and not just skipped.
    EXPECT_FALSE(FindRemoteWindow(directory_, "D3DIM", "other title").has_value());
    EXPECT_EQ(other.lastTitle, "other title");
    // Absent names must reach the handler as null pointers and not as empty strings: null is
    // recorded as "(any)" and matches, while "" would match nothing in the table.
    EXPECT_TRUE(FindRemoteWindow(directory_, nullptr, nullptr).has_value());
    EXPECT_EQ(other.lastClass, "(any)");
    // The socket is still right but the window is not, as when a window has gone since it was
    // found. The handler returns false for 7, and that answer has to come back through
    // RaiseRemoteWindow.
    RemoteWindow stale = *found;
    stale.window = 7;
    EXPECT_FALSE(RaiseRemoteWindow(stale, false));
    fs::rename(foreign, own); // so that Close removes it
}

// What a client gets back for one raw packet: the reply's size, 0 when the program hung up.
ssize_t ReplyTo(const std::string& path, const std::vector<uint8_t>& packet) {
    int s = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    // Without a limit a program that neither answers nor hangs up would block the test for good.
    // When the five seconds run out recv gives -1, which keeps that case apart from the 0 of a
    // hang-up.
    timeval wait{5, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ssize_t got = -1;
    uint8_t reply[64];
    // A SOCK_SEQPACKET socket keeps message bounds, so one send is one packet and one recv is one
    // whole reply. If connecting or sending fails, got stays at -1 and no reply is waited for.
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        send(s, packet.data(), packet.size(), 0) == static_cast<ssize_t>(packet.size()))
        got = recv(s, reply, sizeof reply, 0);
    close(s);
    return got;
}

TEST_F(ChannelTest, BadPacketsAreAnsweredByHangingUp) {
    ServedProgram other(directory_);
    ASSERT_TRUE(other.opened);
    Request find;
    find.className = "D3DIM";
    std::vector<uint8_t> good = EncodeRequest(find);
    // Four bytes of magic, then version, kind and status, make 7; the window's 8 bytes bring a
    // find's reply to 15. This also proves that the unaltered packet is accepted, so the refusals
    // below come from what is added to it.
    EXPECT_EQ(ReplyTo(other.server.Path(), good), 15) << "a find's reply";
    std::vector<uint8_t> oversized = good;
    // Both bad packets begin with the complete good request. A parser that stopped reading at the
    // end of the request, without looking at the packet's size, would answer them.
    oversized.resize(kMaxMessageSize + 1, 'x');
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    for (const std::vector<uint8_t>& bad : {oversized, trailing}) {
        // The good request above left "D3DIM" here. After clearing, the string stays empty only if
        // the find handler is not called, since that handler stores a non-empty text for this
        // request.
        other.lastClass.clear();
        EXPECT_EQ(ReplyTo(other.server.Path(), bad), 0) << bad.size() << " bytes";
        EXPECT_EQ(other.lastClass, "") << "the program was not asked";
    }
}

TEST_F(ChannelTest, AProgramDoesNotAskItself) {
    // The socket keeps the name it got from this process's pid, and the thread would answer
    // "D3DIM" with a window. Finding nothing therefore means that the lookup passed its own socket
    // over.
    ServedProgram self(directory_);
    ASSERT_TRUE(self.opened);
    EXPECT_FALSE(FindRemoteWindow(directory_, "D3DIM", "D3DIM").has_value());
}

TEST_F(ChannelTest, ClosingRemovesTheSocket) {
    Server server;
    // Empty handlers will do, as no request is made here. Serve is not called either, so Close has
    // to end a start that is still going on.
    ASSERT_TRUE(server.Open(directory_, {}));
    const std::string path = server.Path();
    EXPECT_TRUE(fs::exists(path));
    server.Close();
    EXPECT_FALSE(fs::exists(path));
    // Open also creates start.lock in this directory, so an empty directory shows that Close
    // removed the lock file along with the socket.
    EXPECT_TRUE(fs::is_empty(directory_)) << "nothing else is left behind";
}

TEST_F(ChannelTest, ASuddenEndRemovesTheSocketAndTheStartLockOnlyWhileItIsHeld) {
    const std::string lock = directory_ + "/start.lock";
    Server first;
    ASSERT_TRUE(first.Open(directory_, {}));
    const std::string socket = first.Path();
    ASSERT_TRUE(fs::exists(lock)) << "the start holds the lock";
    // Removes the files of a server that is still open, as a program does that has no time for
    // Close. The start is not over, because Serve has not run yet, so the lock file is this
    // server's to remove.
    first.RemoveFiles();
    EXPECT_FALSE(fs::exists(socket));
    EXPECT_FALSE(fs::exists(lock)) << "the start's lock, still held";
    first.Close();

    // Once its start ended, the lock file is another start's.
    Server ended;
    ASSERT_TRUE(ended.Open(directory_, {}));
    // The first Serve ends the start and gives up the lock. From here on a file called start.lock
    // belongs to whichever program opens next.
    ended.Serve();
    // The other start has to be a real process, since the socket's name comes from the pid and the
    // lock has to be held by someone else.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Server starting;
        // _exit runs no destructors, so the child's socket and lock file stay on disk as after a
        // sudden death. It also keeps the child from running on into the test framework's own
        // code. Code 0 needs both a successful Open and the lock file in place.
        _exit(starting.Open(directory_, {}) && fs::exists(lock) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(status, 0) << "the other start took the lock";
    // The child's lock file stays where its process died, as a start would find it.
    ASSERT_TRUE(fs::exists(lock));
    ended.RemoveFiles();
    EXPECT_TRUE(fs::exists(lock)) << "another start's lock is left alone";
    EXPECT_FALSE(fs::exists(ended.Path()));
    fs::remove(lock);
    fs::remove(directory_ + "/" + std::to_string(child) + ".sock");
}

TEST_F(ChannelTest, SocketsNobodyListensOnAreRemovedAndOtherFilesLeftAlone) {
    // A socket bound but never listened on is what an ended program leaves.
    const std::string left = directory_ + "/4242.sock";
    int s = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, left.c_str());
    // bind alone creates the file, and closing the socket does not remove it. Connecting to it is
    // then refused, which is how a dead program's socket differs from that of a busy one.
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(s);
    const std::string unrelated = directory_ + "/notes.txt";
    {
        std::FILE* f = std::fopen(unrelated.c_str(), "w");
        std::fclose(f);
    }

    // The lookup itself does the clearing up: no server is opened in this test, so nothing else
    // could have removed the dead socket.
    EXPECT_FALSE(FindRemoteWindow(directory_, "D3DIM", "D3DIM").has_value());
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(unrelated));
}

// Another program's socket that never answers: its system takes connections while the
// program is stopped; or it takes them itself and says nothing, or hangs up.
enum class Silence { Stopped, TakesAndSaysNothing, TakesAndHangsUp };

class SilentProgram {
public:
    SilentProgram(const std::string& path, Silence silence) : path_(path) {
        listener_ = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        // The steps stop at the first failure, and listening() reports it to the test. The backlog
        // of 8 lets the system complete connections that nobody accepts, which is all that the
        // Stopped case needs.
        listening_ = bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     listen(listener_, 8) == 0 && pipe(stop_) == 0;
        if (listening_ && silence != Silence::Stopped)
            thread_ = std::thread([this, silence] { Take(silence == Silence::TakesAndHangsUp); });
    }
    ~SilentProgram() {
        if (thread_.joinable()) {
            // Closing the write end makes the pipe's read end report a hang-up, which wakes the
            // thread out of its endless poll. taken_ may be read after the join, because until
            // then the thread may still add to it.
            close(stop_[1]);
            thread_.join();
        }
        for (int s : taken_)
            close(s);
        close(listener_);
        // Closing a bound socket leaves its file behind, and bind fails on a name that exists. The
        // test starts one program after another at the same path, so the file must go here.
        unlink(path_.c_str());
    }
    bool listening() const { return listening_; }

private:
    void Take(bool hangUp) {
        pollfd waits[2] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        // Waits without a time limit on the listener and the stop pipe together. A hang-up is
        // reported in revents even though only POLLIN was asked for, so the pipe's closing ends
        // the loop. Connections still queued make the next poll return at once, so one accept a
        // turn is enough.
        while (poll(waits, 2, -1) > 0 && !waits[1].revents) {
            int s = accept(listener_, nullptr, nullptr);
            if (s >= 0 && hangUp)
                close(s);
            else if (s >= 0)
                taken_.push_back(s);
        }
    }
    std::string path_;
    int listener_ = -1;
    int stop_[2] = {-1, -1};
    bool listening_ = false;
    std::vector<int> taken_;
    std::thread thread_;
};

TEST_F(ChannelTest, AProgramThatTakesTheConnectionButDoesNotAnswerStillCounts) {
    // The second value says whether the lookup must report a program. Silence counts as a running
    // saver, since it may just be slow or stopped; a hang-up does not.
    const std::pair<Silence, bool> cases[] = {
        {Silence::Stopped, true},
        {Silence::TakesAndSaysNothing, true},
        {Silence::TakesAndHangsUp, false},
    };
    const std::string path = directory_ + "/2.sock";
    for (auto [silence, counts] : cases) {
        SCOPED_TRACE(static_cast<int>(silence));
        SilentProgram program(path, silence);
        ASSERT_TRUE(program.listening());
        std::optional<RemoteWindow> found = FindRemoteWindow(directory_, "D3DIM", "D3DIM");
        ASSERT_EQ(found.has_value(), counts) << "taken for a running saver";
        // Holds for the program that hangs up as well: it took the connection, so its socket is
        // not a dead one, even though the lookup reports nothing.
        EXPECT_TRUE(fs::exists(path)) << "its socket is not removed";
        if (found) {
            EXPECT_EQ(found->socketPath, path);
            // Window 0 stands for "running, but did not say which window". A caller can learn from
            // it that a saver exists, but cannot raise it.
            EXPECT_EQ(found->window, 0u) << "its window is not known";
            EXPECT_FALSE(RaiseRemoteWindow(*found, true));
        }
    }
}

// A connection that sends nothing, made without waiting; -1 with errno when refused.
int HoldConnection(const std::string& path) {
    // On a blocking socket, connect would wait for a place in a full queue. With SOCK_NONBLOCK it
    // fails at once with EAGAIN, which the busy test below looks for.
    int s = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return s;
    // close may change errno, so the reason for the refusal is kept across it for the caller.
    const int error = errno;
    close(s);
    errno = error;
    return -1;
}

TEST_F(ChannelTest, AProgramTooBusyToTakeAConnectionStillCounts) {
    // A running saver whose queue of connections others keep full.
    ServedProgram saver(directory_);
    ASSERT_TRUE(saver.opened);
    const fs::path own = saver.server.Path();
    const fs::path foreign = fs::path(directory_) / "3.sock";
    fs::rename(own, foreign);
    std::vector<int> held;
    // The connections send nothing, so the program cannot finish with them: first it holds as many
    // as it will, then the system's queue behind it fills. Attempts refused on the way are not
    // kept.
    for (int i = 0; i < 25; ++i) {
        int s = HoldConnection(foreign);
        if (s >= 0)
            held.push_back(s);
        std::this_thread::sleep_for(std::chrono::milliseconds(2)); // taken in as they come
    }
    // Cleared so that an EAGAIN left over from a refused attempt in the loop cannot pass for this
    // one's.
    errno = 0;
    const int one_more = HoldConnection(foreign);
    EXPECT_EQ(one_more, -1) << "the saver's queue is full";
    EXPECT_EQ(errno, EAGAIN);
    if (one_more >= 0)
        close(one_more);

    std::optional<RemoteWindow> found = FindRemoteWindow(directory_, "D3DIM", "D3DIM");
    EXPECT_TRUE(found.has_value()) << "a busy saver is taken for none";
    if (found) {
        EXPECT_EQ(found->socketPath, foreign.string());
    }
    // A full queue also makes connect fail, but with EAGAIN and not with a refusal. Treating the
    // two alike would delete a running program's socket.
    EXPECT_TRUE(fs::exists(foreign)) << "a busy saver's socket is not removed";
    // The connections are closed after the lookup and not before, since closing them would let the
    // program empty its queue and the saver would no longer be busy.
    for (int s : held)
        close(s);
    fs::rename(foreign, own);
}

bool Readable(int handle) {
    pollfd wait{handle, POLLIN, 0};
    // The zero timeout makes this a look and not a wait. PollHandle can be negative when there is
    // nothing to wait on, and that counts as not readable.
    return handle >= 0 && poll(&wait, 1, 0) > 0;
}

bool HungUp(int socket) {
    pollfd wait{socket, POLLIN, 0};
    // A reply waiting to be read sets POLLIN too, so POLLHUP is checked by itself: it says that
    // the other end has closed.
    return poll(&wait, 1, 0) > 0 && (wait.revents & POLLHUP);
}

TEST_F(ChannelTest, SilentConnectionsNeitherKeepTheWaitAwakeNorShutTheProgramForGood) {
    // Served by the test's own thread and not through ServedProgram, so the test decides when each
    // Serve runs and can measure what it does.
    Server server;
    WindowDirectory windows;
    windows.find = [](const char*, const char*) -> uint64_t { return ServedProgram::kWindow; };
    ASSERT_TRUE(server.Open(directory_, windows));
    const fs::path own = server.Path();
    const fs::path foreign = fs::path(directory_) / "5.sock";
    fs::rename(own, foreign);
    std::vector<int> held;
    for (int i = 0; i < 40; ++i) {
        if (int s = HoldConnection(foreign); s >= 0)
            held.push_back(s);
        server.Serve(); // taken in as they come
    }
    ASSERT_GT(held.size(), Server::kMaxPending) << "more than the program holds";

    // The handle given to the empty queue's wait is not left readable, and serving the held
    // connections makes nothing new.
    size_t allocations = 0;
    for (int pass = 0; pass < 5; ++pass) {
        // The counter covers the whole process. No other thread of this test is running yet, so
        // the difference is what this Serve allocated; the check of the handle is left outside the
        // measured span.
        const size_t before = AllocationCount();
        server.Serve();
        allocations += AllocationCount() - before;
        EXPECT_FALSE(Readable(server.PollHandle())) << "pass " << pass;
    }
    EXPECT_EQ(allocations, 0u) << "allocations in five serves";

    // After the wait's bound the program hangs up on them all, and answers again while they
    // are still held open.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // One turn of a program's main loop: wait up to 1 ms on the server's handle, then serve. With
    // no handle, poll is given zero entries and just sleeps for the millisecond. It returns false
    // once the deadline has passed, so a program that never hangs up fails the test and does not
    // hang it.
    auto served = [&] {
        pollfd wait{server.PollHandle(), POLLIN, 0};
        poll(&wait, wait.fd >= 0 ? 1 : 0, 1);
        server.Serve();
        return std::chrono::steady_clock::now() < deadline;
    };
    while (!std::all_of(held.begin(), held.end(), HungUp) && served()) {
    }
    EXPECT_TRUE(std::all_of(held.begin(), held.end(), HungUp)) << "given up on";
    std::atomic<bool> asked{false};
    std::optional<RemoteWindow> found;
    // FindRemoteWindow blocks until it is answered, and this thread is the one that answers, so
    // the client needs its own. found is a plain object and is read after the join.
    std::thread client([&] {
        found = FindRemoteWindow(directory_, "D3DIM", "D3DIM");
        asked = true;
    });
    while (!asked && served()) {
    }
    client.join();
    ASSERT_TRUE(found.has_value());
    // The window's number proves a real answer. A program that took the connection and stayed
    // silent would be reported as found too, but with window 0.
    EXPECT_EQ(found->window, ServedProgram::kWindow) << "answered, not taken for busy";
    for (int s : held)
        close(s);
    fs::rename(foreign, own);
}

TEST_F(ChannelTest, AFloodOfRequestsWakesTheWaitOnceABatch) {
    Server server;
    WindowDirectory windows;
    windows.find = [](const char*, const char*) -> uint64_t { return ServedProgram::kWindow; };
    ASSERT_TRUE(server.Open(directory_, windows));
    Request find;
    const std::vector<uint8_t> packet = EncodeRequest(find);
    // No thread is serving, so the connection and its packet wait in the system's queue until the
    // test calls Serve.
    auto ask = [&] {
        int s = HoldConnection(server.Path());
        EXPECT_EQ(send(s, packet.data(), packet.size(), 0), static_cast<ssize_t>(packet.size()));
        return s;
    };
    auto answered = [](int s) {
        uint8_t reply[64];
        return recv(s, reply, sizeof reply, MSG_DONTWAIT) == 15;
    };
    const int first = ask();
    // Read before Serve, so the time measured from here is never shorter than the rest itself. If
    // it is still below kRest, the rest cannot be over yet.
    const auto served = std::chrono::steady_clock::now();
    server.Serve();
    EXPECT_TRUE(answered(first));
    const int more[] = {ask(), ask()};
    // The handle is looked at before the clock. When the clock then still falls within the rest,
    // the look did too, and a slow machine cannot fail the test wrongly.
    const bool woken = Readable(server.PollHandle());
    const bool resting = std::chrono::steady_clock::now() - served < Server::kRest;
    EXPECT_FALSE(woken && resting) << "a wake for every request"; // unless held up that long

    // The rest over, the wait wakes again, and one serve answers all that came meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // While the server rests PollHandle is negative, so there is nothing to poll on and the test
    // asks again every millisecond, for five seconds at most.
    while (server.PollHandle() < 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(Readable(server.PollHandle()));
    server.Serve();
    for (int s : more) {
        EXPECT_TRUE(answered(s));
        close(s);
    }
    close(first);
}

TEST_F(ChannelTest, AFloodThatKeepsComingDoesNotHoldUpAServe) {
    // Every request answered brings the next, up to a limit: a serve that takes in all that
    // come would only stop there.
    Server server;
    std::vector<int> clients;
    WindowDirectory windows;
    Request find;
    const std::vector<uint8_t> packet = EncodeRequest(find);
    auto ask = [&] {
        clients.push_back(HoldConnection(server.Path()));
        send(clients.back(), packet.data(), packet.size(), 0);
    };
    // Runs inside Serve, so a new request is already queued before the current one is answered.
    // The count of clients is therefore 1 plus the requests answered, up to the limit of 100.
    windows.find = [&](const char*, const char*) -> uint64_t {
        if (clients.size() < 100)
            ask();
        return ServedProgram::kWindow;
    };
    ASSERT_TRUE(server.Open(directory_, windows));
    ask();
    server.Serve();
    // A serve that went on until the queue was empty would bring clients to 100. The bound of 10
    // leaves room for a small batch without fixing its size.
    EXPECT_LE(clients.size(), 10u) << "requests that came in one serve";
    for (int s : clients)
        close(s);
}

// One start of the saver as the program entry makes it, in a child process: the window
// channel open, "does a saver run?", and, when none does, the saver's window made and served
// until the test says stop. Exits 0 as the saver, 1 when it found one.
[[noreturn]] void StartSaver(const std::string& directory, int go, int stop) {
    char byte;
    // Nothing is ever written to this pipe. read blocks until the last write end is closed and
    // then gives 0, which lets the waiting children go together; an interrupted read is tried
    // again.
    while (read(go, &byte, 1) < 0 && errno == EINTR) {
    }
    std::atomic<bool> made{false};
    WindowDirectory windows;
    // Until the window is made this start answers 0, so another program that asks it is told there
    // is no saver yet.
    windows.find = [&](const char*, const char*) -> uint64_t { return made ? 0x10001 : 0; };
    Server server;
    // Opening comes before asking. Open takes the start lock, which is held until the first Serve
    // or Close; if a start asked first, two could each hear that no saver runs, and both would go
    // on.
    if (!server.Open(directory, windows))
        _exit(3);
    if (FindRemoteWindow(directory, "D3DIM", "D3DIM")) {
        // _exit skips the server's destructor, so Close must be called here to remove the socket
        // and let go of the start lock for the next start.
        server.Close();
        _exit(1);
    }
    made = true;
    pollfd wait{stop, POLLIN, 0};
    // Each millisecond without news from the pipe is one Serve, and the first of them ends this
    // start. When the test closes its write end, poll reports the hang-up and the loop ends.
    while (poll(&wait, 1, 1) == 0)
        server.Serve();
    server.Close();
    _exit(0);
}

TEST_F(ChannelTest, OfSimultaneousStartsExactlyOneRuns) {
    constexpr int kStarts = 6;
    for (int round = 0; round < 3; ++round) {
        int go[2], stop[2];
        ASSERT_EQ(pipe(go), 0);
        ASSERT_EQ(pipe(stop), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < kStarts; ++i) {
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // The child inherits copies of both write ends. If it kept them, its own reads
                // would never see the pipes close, and it would wait for good.
                close(go[1]);
                close(stop[1]);
                StartSaver(directory_, go[0], stop[0]);
            }
            children.push_back(child);
        }
        close(go[0]);
        close(go[1]); // every start is let go at once
        close(stop[0]);
        // All but the saver end on their own; the saver, and any second one, is stopped after.
        std::vector<int> codes;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Stops collecting at five of the six, as the one saver runs until told to stop. If two
        // savers were running the fifth would never come, so the deadline ends the wait and the
        // counts below show the error.
        while (codes.size() + 1 < children.size() && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            // A child that was killed is recorded as -1, which counts neither as a saver nor as a
            // start that found one.
            if (waitpid(-1, &status, WNOHANG) > 0)
                codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        close(stop[1]);
        while (codes.size() < children.size()) {
            int status = 0;
            ASSERT_GT(waitpid(-1, &status, 0), 0);
            codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        }
        // Six starts must give one 0 and five 1s. The second count matters as well: a start that
        // could not open its channel exits with 3 and would go unnoticed if savers alone were
        // counted.
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 0), 1) << "savers in round " << round;
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 1), kStarts - 1) << "round " << round;
        EXPECT_TRUE(fs::is_empty(directory_)) << "round " << round;
    }
}

TEST_F(ChannelTest, AStartLeftByAProgramThatDiedHoldsNoOneUp) {
    // A start lock file left behind, its holder gone: the next start takes it at once.
    const std::string lock = directory_ + "/start.lock";
    {
        std::FILE* f = std::fopen(lock.c_str(), "w");
        std::fclose(f);
    }
    const auto started = std::chrono::steady_clock::now();
    Server server;
    ASSERT_TRUE(server.Open(directory_, {}));
    // The file exists but nobody holds it, so its mere presence must not be taken for a start in
    // progress. A start that waited out the whole of kStartWait would miss this bound.
    EXPECT_LT(std::chrono::steady_clock::now() - started, kStartWait / 2);
    server.Serve();
    EXPECT_FALSE(fs::exists(lock)) << "the start ended with the first serve";
    EXPECT_GE(server.PollHandle(), 0);
    server.Close();
    EXPECT_EQ(server.PollHandle(), -1);
}

TEST(ChannelAnswer, MalformedRequestsGetNoReply) {
    int asked = 0;
    WindowDirectory windows;
    // Counting up also gives a nonzero window, so if a malformed request did reach the handler it
    // would get a positive answer and not pass unseen.
    windows.find = [&](const char*, const char*) -> uint64_t { return ++asked; };
    windows.raise = [&](uint64_t, bool) { return ++asked > 0; };
    // Magic and version are right and the kind, 9, is unknown. An empty answer means there is
    // nothing to send back.
    const uint8_t junk[] = {'Q', 'E', 'L', 'W', 1, 9};
    EXPECT_TRUE(Answer(junk, sizeof junk, windows).empty());
    EXPECT_EQ(asked, 0);

    // In contrast to the junk this is well formed, so it does get a reply, but the reply says no
    // and the raise handler is not troubled with window 0.
    Request raiseNothing;
    raiseNothing.kind = RequestKind::Raise;
    std::vector<uint8_t> bytes = EncodeRequest(raiseNothing);
    std::vector<uint8_t> reply = Answer(bytes.data(), bytes.size(), windows);
    Reply parsed;
    ASSERT_TRUE(ParseReply(reply.data(), reply.size(), RequestKind::Raise, &parsed));
    EXPECT_FALSE(parsed.ok) << "window 0 is no window";
    EXPECT_EQ(asked, 0);
}

TEST(ChannelDirectory, DisplayNamesBecomeSafeFileNames) {
    // A numeric screen is dropped, leading zeros go, a host of "unix" equals none, and other
    // characters become "_". So "x11-unix:77.3" loses ".3" and "unix" and ends as "x11-_77". In
    // "x11-:1.x" the suffix is no number and stays. A name starting with a dot gets "_" in front,
    // so it can never mean the current or parent directory.
    const std::pair<const char*, const char*> cases[] = {
        {"x11-:0", "x11-_0"},
        {"x11-:0.1", "x11-_0"},
        {"x11-localhost:10.0", "x11-localhost_10"},
        {"wayland-wayland-0", "wayland-wayland-0"},
        {"x11-../../etc", "x11-.._.._etc"},
        {"x11-:1.x", "x11-_1.x"},
        {"", "_"},
        {".", "_."},
        {"..", "_.."},
        // One display, many spellings: the local socket named or not, a screen, zeros.
        {"x11-:77", "x11-_77"},
        {"x11-unix:77", "x11-_77"},
        {"x11-:77.0", "x11-_77"},
        {"x11-unix:77.3", "x11-_77"},
        {"x11-:077", "x11-_77"},
        {"x11-:00", "x11-_0"},
        // Over the network, the same number may be another server (a forwarded one).
        {"x11-localhost:77", "x11-localhost_77"},
        {"x11-otherhost:77.0", "x11-otherhost_77"},
        {"x11-unix:", "x11-unix_"},
    };
    for (auto [display, key] : cases)
        EXPECT_EQ(DisplayKey(display), key) << display;
}

TEST(ChannelDirectory, LongDisplayNamesAreCutApart) {
    // The two names differ in their last character alone, far beyond the 48 that a key may have.
    // Simply cutting them would put two displays into one directory.
    const std::string a = "x11-" + std::string(300, 'a') + ":1";
    const std::string b = "x11-" + std::string(300, 'a') + ":2";
    EXPECT_LE(DisplayKey(a).size(), 48u);
    EXPECT_EQ(DisplayKey(a).rfind("x11-aaaa", 0), 0u);
    EXPECT_NE(DisplayKey(a), DisplayKey(b));
    // ":01.0" is another spelling of ":1", so the spelling has to be evened out before the name is
    // shortened; otherwise one display would get two keys.
    EXPECT_EQ(DisplayKey(a), DisplayKey("x11-" + std::string(300, 'a') + ":01.0"));
}

// XDG_RUNTIME_DIR pointed at a directory for the length of a test.
class RuntimeDirTest : public ChannelTest {
protected:
    void SetUp() override {
        ChannelTest::SetUp();
        // Stands in for a world-writable directory such as /tmp, inside the test's own directory
        // so that it is removed with it. The base SetUp has to run first, as it sets directory_.
        shared_ = directory_ + "/shared";
        ASSERT_EQ(mkdir(shared_.c_str(), 01777), 0);
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        // The optional keeps a variable that was not set apart from one set to an empty string, so
        // TearDown can restore either state exactly.
        saved_ = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("XDG_RUNTIME_DIR", directory_.c_str(), 1);
    }
    void TearDown() override {
        if (saved_)
            setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        ChannelTest::TearDown();
    }
    // What <shared>/qel-<uid> and its fallbacks are called here.
    std::string Tmp(int fallback = 0) const {
        // For uid 1000, Tmp() is <shared>/qel-1000 and Tmp(1) is <shared>/qel-1000-1.
        const std::string base = shared_ + "/qel-" + std::to_string(geteuid());
        return fallback == 0 ? base : base + "-" + std::to_string(fallback);
    }
    std::optional<std::string> saved_;
    std::string shared_;
};

mode_t ModeOf(const std::string& path) {
    // lstat looks at a link itself and not at its target. For a path that does not exist the
    // zeroed struct gives mode 0, which none of the expected modes equals.
    struct stat info {};
    lstat(path.c_str(), &info);
    return info.st_mode & 0777;
}

TEST_F(RuntimeDirTest, ThePrivateRuntimeDirectoryHoldsTheDisplaysDirectories) {
    chmod(directory_.c_str(), 0700);
    const std::string made = DisplayDirectory("x11-:5");
    EXPECT_EQ(made, directory_ + "/qel-windows/x11-_5");
    EXPECT_EQ(ModeOf(directory_ + "/qel-windows"), 0700u);
    EXPECT_EQ(ModeOf(made), 0700u);
    EXPECT_EQ(DisplayDirectory("x11-:5"), made) << "found again";
    EXPECT_NE(DisplayDirectory("x11-:6"), made);
}

TEST_F(RuntimeDirTest, ARuntimeDirectoryOthersCanEnterIsPassedOver) {
    chmod(directory_.c_str(), 0755);
    testing::internal::CaptureStderr();
    // With mode 0755 others may enter, so the runtime directory is not used and the shared one
    // serves in its place. This happens without a message, unlike the squatted names tested below.
    EXPECT_EQ(DisplayDirectory("x11-:5", shared_), Tmp() + "/qel-windows/x11-_5");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing to say about that";
}

// What is found at <shared>/qel-<uid> before the program looks.
enum class Squatted { OpenDirectory, LinkToPrivate, File, OthersDirectory };

TEST_F(RuntimeDirTest, ASharedDirectoryNotSafelyOursIsPassedOverAndSaidSo) {
    unsetenv("XDG_RUNTIME_DIR");
    const std::string elsewhere = directory_ + "/elsewhere";
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    const Squatted cases[] = {Squatted::OpenDirectory, Squatted::LinkToPrivate, Squatted::File,
                              Squatted::OthersDirectory};
    for (Squatted squatted : cases) {
        SCOPED_TRACE(static_cast<int>(squatted));
        // The round before left its squatter at Tmp() and a directory made at Tmp(1). For a link,
        // remove_all takes away the link and leaves its target, so elsewhere survives.
        fs::remove_all(Tmp());
        fs::remove_all(Tmp(1));
        switch (squatted) {
        case Squatted::OpenDirectory:
            ASSERT_EQ(mkdir(Tmp().c_str(), 0777), 0);
            // The umask takes bits away from the mode given to mkdir, so the open mode has to be
            // set again explicitly.
            chmod(Tmp().c_str(), 0777);
            break;
        case Squatted::LinkToPrivate:
            // The target is private and belongs to this user, so the only ground for passing it
            // over is that the name is a link.
            fs::create_directory_symlink(elsewhere, Tmp());
            break;
        case Squatted::File:
            std::fclose(std::fopen(Tmp().c_str(), "w"));
            break;
        case Squatted::OthersDirectory:
            if (geteuid() != 0)
                continue; // only root can make a directory that is someone else's
            // The mode is private here, which leaves the owner as the one thing wrong.
            ASSERT_EQ(mkdir(Tmp().c_str(), 0700), 0);
            ASSERT_EQ(chown(Tmp().c_str(), 65534, 65534), 0);
            break;
        }
        testing::internal::CaptureStderr();
        const std::string made = DisplayDirectory("x11-:5", shared_);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(made, Tmp(1) + "/qel-windows/x11-_5");
        EXPECT_NE(said.find(Tmp() + " is not a private directory"), std::string::npos) << said;
        EXPECT_NE(said.find("using " + Tmp(1)), std::string::npos) << said;
        // Programs find one another only if they choose the same directory. A second call meets
        // the squatter again, and the fallback that now exists, and must settle on the same path.
        EXPECT_EQ(DisplayDirectory("x11-:5", shared_), made) << "every program meets there";
    }
}

TEST_F(RuntimeDirTest, WithEverySharedNameTakenTheChannelIsOffAndSaidSo) {
    unsetenv("XDG_RUNTIME_DIR");
    // Takes the plain name and the fallbacks 1 to 9 with ordinary files. The empty result shows
    // that the search ends there and that callers get "" and no directory.
    for (int i = 0; i < 10; ++i)
        std::fclose(std::fopen(Tmp(i).c_str(), "w"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(DisplayDirectory("x11-:5", shared_), "");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no private directory"), std::string::npos) << said;
}

TEST_F(RuntimeDirTest, ALevelThatIsNotPrivateIsPassedOver) {
    chmod(directory_.c_str(), 0700);
    const std::string windows = directory_ + "/qel-windows";
    ASSERT_EQ(mkdir(windows.c_str(), 0755), 0);
    chmod(windows.c_str(), 0755);
    // The runtime directory itself is private, but the level inside it is open to others. It is
    // not tightened and used; the whole path is given up for the shared directory.
    EXPECT_EQ(DisplayDirectory("x11-:5", shared_), Tmp() + "/qel-windows/x11-_5");
    // A link to a private directory is refused too: it is not followed.
    fs::remove(windows);
    const std::string elsewhere = directory_ + "/elsewhere";
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    fs::create_directory_symlink(elsewhere, windows);
    // Clears what the first half made in the shared directory, so the second half has to create it
    // anew.
    fs::remove_all(Tmp());
    EXPECT_EQ(DisplayDirectory("x11-:5", shared_), Tmp() + "/qel-windows/x11-_5");
    EXPECT_FALSE(fs::exists(elsewhere + "/x11-_5"));
}

TEST_F(RuntimeDirTest, EverySocketNameFitsASocketAddress) {
    // A runtime directory so deep that no socket name would fit in it, and a display name as
    // long as a user may give.
    std::string deep = directory_;
    // Every level is private, so length is the one ground for refusal. At 100 characters or more,
    // adding the 12 of "/qel-windows" already exceeds the 108 bytes that sun_path has on Linux.
    while (deep.size() < 100) {
        deep += "/deeper";
        ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
    }
    setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
    const std::string display = "x11-" + std::string(200, 'h') + ":0";
    const std::string made = DisplayDirectory(display, shared_);
    ASSERT_NE(made, "");
    EXPECT_EQ(made.rfind(Tmp() + "/qel-windows/", 0), 0u) << made;
    Server server;
    // The path's shape alone does not prove that it fits, so a server is really opened there,
    // which has to bind its socket under that name.
    EXPECT_TRUE(server.Open(made, {})) << made;
}

} // namespace
