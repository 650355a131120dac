// The window channel between programs: real sockets in a private directory. Each "program"
// here is a server that a thread of this test serves while the test asks it as a client.
#include "platform/backend/window_channel/channel_directory.h"
#include "platform/backend/window_channel/window_channel.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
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
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer of the
        // test's own. Only afterwards does the string hold the real name. The directory is created
        // with mode 0700, and every socket of the test lives in it.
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
    // The callbacks are filled in first, because Open takes them by move, and the thread starts
    // last, when there is a server to serve. The callbacks and the thread hold this pointer, so
    // the object has to stay where it was built.
    explicit ServedProgram(const std::string& directory) {
        WindowDirectory windows;
        // Records what was asked before it answers, so a test can tell a request that found
        // nothing from one that never arrived. A null name matches any window and is recorded as
        // "(any)"; both names have to match, otherwise the answer is 0, meaning no window.
        windows.find = [this](const char* className, const char* windowName) -> uint64_t {
            lastClass = className ? className : "(any)";
            lastTitle = windowName ? windowName : "(any)";
            return (!className || std::strcmp(className, "D3DIM") == 0) &&
                           (!windowName || std::strcmp(windowName, "D3DIM") == 0)
                       ? kWindow
                       : 0;
        };
        // The handle is stored even when it is unknown; only the return value says whether it was
        // this program's window. Raising window 7 leaves raised at 7 and returns false.
        windows.raise = [this](uint64_t window, bool topmost) {
            raised = window;
            raisedTopmost = topmost;
            return window == kWindow;
        };
        opened = server.Open(directory, std::move(windows));
        thread = std::thread([this] {
            // Serve is called again about every millisecond, so a client's wait for its reply is
            // short compared with the time it allows.
            while (!stop) {
                server.Serve();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~ServedProgram() {
        // The flag has to be set before the join, or the loop would never end and join would wait
        // forever. Joining here also ends the last use of the server and the strings before they
        // are destroyed.
        stop = true;
        thread.join();
    }

    static constexpr uint64_t kWindow = 0x50003;
    Server server;
    bool opened = false;
    std::string lastClass, lastTitle;
    // Atomic because the serving thread writes these while the test's thread reads them.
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
    // Renaming moves only the directory entry. The listening socket stays bound to the same file,
    // so a client that connects through 1.sock still reaches this server.
    fs::rename(own, foreign);
    // Exactly 0600: the owner may connect and nobody else.
    EXPECT_EQ(fs::status(foreign).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    std::optional<RemoteWindow> found = FindRemoteWindow(directory_, "D3DIM", "D3DIM");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->window, ServedProgram::kWindow);
    EXPECT_EQ(found->socketPath, foreign.string());
    EXPECT_TRUE(RaiseRemoteWindow(*found, true));
    EXPECT_EQ(other.raised, ServedProgram::kWindow);
    EXPECT_TRUE(other.raisedTopmost);

    // The title does not match, so the callback returns 0 and the client reports nothing found.
    // The recorded title shows that the server was really asked.
    EXPECT_FALSE(FindRemoteWindow(directory_, "D3DIM", "other title").has_value());
    EXPECT_EQ(other.lastTitle, "other title");
    EXPECT_TRUE(FindRemoteWindow(directory_, nullptr, nullptr).has_value());
    EXPECT_EQ(other.lastClass, "(any)");
    // The socket path is still good and only the handle is unknown, so the false result comes from
    // the other program's raise callback and not from a failed connection.
    RemoteWindow stale = *found;
    stale.window = 7;
    EXPECT_FALSE(RaiseRemoteWindow(stale, false));
    fs::rename(foreign, own); // so that Close removes it
}

// What a client gets back for one raw packet: the reply's size, 0 when the program hung up.
ssize_t ReplyTo(const std::string& path, const std::vector<uint8_t>& packet) {
    // A SOCK_SEQPACKET socket keeps message boundaries: one send is one whole request, and a recv
    // of 0 means that the other side closed the connection.
    int s = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    // Five seconds at most for the reply. A server that stays silent gives -1 here, which the
    // tests can tell from the 0 of a hang-up.
    timeval wait{5, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    // Stays -1 when the connect or the full send fails, so a broken setup is not mistaken for a
    // hang-up.
    ssize_t got = -1;
    uint8_t reply[64];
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
    // The unchanged packet is sent first to show that it is accepted. Both bad packets are copies
    // of it, so their refusal can only come from what was added.
    EXPECT_EQ(ReplyTo(other.server.Path(), good), 15) << "a find's reply";
    std::vector<uint8_t> oversized = good;
    // One byte over the limit, the smallest size that has to be refused.
    oversized.resize(kMaxMessageSize + 1, 'x');
    std::vector<uint8_t> trailing = good;
    // A valid request with a single extra byte: the length has to match exactly, not just be long
    // enough.
    trailing.push_back(0);
    for (const std::vector<uint8_t>& bad : {oversized, trailing}) {
        // Cleared because the good request left "D3DIM" here; the string stays empty only if the
        // callback is not called again.
        other.lastClass.clear();
        EXPECT_EQ(ReplyTo(other.server.Path(), bad), 0) << bad.size() << " bytes";
        EXPECT_EQ(other.lastClass, "") << "the program was not asked";
    }
}

TEST_F(ChannelTest, AProgramDoesNotAskItself) {
    ServedProgram self(directory_);
    ASSERT_TRUE(self.opened);
    // The table would match this request. Nothing is found because the socket keeps the name made
    // from this process's own pid, which the search passes over; the other tests rename it for
    // that reason.
    EXPECT_FALSE(FindRemoteWindow(directory_, "D3DIM", "D3DIM").has_value());
}

TEST_F(ChannelTest, ClosingRemovesTheSocket) {
    Server server;
    ASSERT_TRUE(server.Open(directory_, {}));
    // Copied before Close, so that the name can still be checked afterwards.
    const std::string path = server.Path();
    EXPECT_TRUE(fs::exists(path));
    server.Close();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(fs::is_empty(directory_)) << "nothing else is left behind";
}

TEST_F(ChannelTest, SocketsNobodyListensOnAreRemovedAndOtherFilesLeftAlone) {
    // A socket bound but never listened on is what an ended program leaves.
    const std::string left = directory_ + "/4242.sock";
    int s = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, left.c_str());
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Closing a bound Unix socket does not delete its file. A later connect to it is refused,
    // which marks the file as abandoned.
    close(s);
    const std::string unrelated = directory_ + "/notes.txt";
    {
        std::FILE* f = std::fopen(unrelated.c_str(), "w");
        std::fclose(f);
    }

    // The search itself does the cleaning: it finds no window, deletes the dead socket on its way
    // and leaves notes.txt alone.
    EXPECT_FALSE(FindRemoteWindow(directory_, "D3DIM", "D3DIM").has_value());
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(unrelated));
}

TEST_F(ChannelTest, AProgramThatDoesNotAnswerIsGivenUpOn) {
    // Listening, never serving: the client waits its bounded time and moves on.
    Server silent;
    // The kernel completes connections to a listening socket without any call to Serve, so the
    // client connects and then waits for a reply that never comes.
    ASSERT_TRUE(silent.Open(directory_, {}));
    const fs::path foreign = fs::path(directory_) / "2.sock";
    fs::rename(silent.Path(), foreign);
    EXPECT_FALSE(FindRemoteWindow(directory_, "D3DIM", "D3DIM").has_value());
    fs::rename(foreign, silent.Path());
}

TEST(ChannelAnswer, MalformedRequestsGetNoReply) {
    int asked = 0;
    WindowDirectory windows;
    // Both callbacks count their calls and would report success, so a request that wrongly got
    // through would show in the count and in the reply.
    windows.find = [&](const char*, const char*) -> uint64_t { return ++asked; };
    windows.raise = [&](uint64_t, bool) { return ++asked > 0; };
    const uint8_t junk[] = {'Q', 'E', 'L', 'W', 1, 9};
    EXPECT_TRUE(Answer(junk, sizeof junk, windows).empty());
    EXPECT_EQ(asked, 0);

    Request raiseNothing;
    // The window is left at its default of 0. Unlike the junk above, this request is well formed,
    // so it gets a proper reply that says no, and still without asking the callback.
    raiseNothing.kind = RequestKind::Raise;
    std::vector<uint8_t> bytes = EncodeRequest(raiseNothing);
    std::vector<uint8_t> reply = Answer(bytes.data(), bytes.size(), windows);
    Reply parsed;
    ASSERT_TRUE(ParseReply(reply.data(), reply.size(), RequestKind::Raise, &parsed));
    EXPECT_FALSE(parsed.ok) << "window 0 is no window";
    EXPECT_EQ(asked, 0);
}

TEST(ChannelDirectory, DisplayNamesBecomeSafeFileNames) {
    // A colon or slash becomes an underscore, so no name can lead out of its parent directory. A
    // numeric screen suffix is dropped, so :0 and :0.1 share one key, while ".x" is kept. An empty
    // name or one with a leading dot gets an underscore in front, so "." and ".." never stand for
    // themselves.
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
    };
    for (auto [display, key] : cases)
        EXPECT_EQ(DisplayKey(display), key) << display;
}

// XDG_RUNTIME_DIR pointed at a directory for the length of a test.
class RuntimeDirTest : public ChannelTest {
protected:
    void SetUp() override {
        ChannelTest::SetUp();
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        // An unset variable and an empty one are kept apart, so that TearDown can restore either.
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
    std::optional<std::string> saved_;
};

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    // lstat reports on the entry itself and does not follow a link.
    lstat(path.c_str(), &info);
    return info.st_mode & 0777;
}

TEST_F(RuntimeDirTest, ThePrivateRuntimeDirectoryHoldsTheDisplaysDirectories) {
    chmod(directory_.c_str(), 0700);
    const std::string made = DisplayDirectory("x11-:5");
    EXPECT_EQ(made, directory_ + "/qel-windows/x11-_5");
    EXPECT_EQ(ModeOf(directory_ + "/qel-windows"), 0700u);
    EXPECT_EQ(ModeOf(made), 0700u);
    // The second call meets directories that already exist and has to accept them.
    EXPECT_EQ(DisplayDirectory("x11-:5"), made) << "found again";
    EXPECT_NE(DisplayDirectory("x11-:6"), made);
}

TEST_F(RuntimeDirTest, ARuntimeDirectoryOthersCanEnterIsPassedOver) {
    chmod(directory_.c_str(), 0755);
    const std::string made = DisplayDirectory("x11-:5");
    // Searching backwards from position 0 tests for a prefix. For user id 1000 the path has to
    // begin with /tmp/qel-1000/qel-windows/.
    EXPECT_EQ(made.rfind("/tmp/qel-" + std::to_string(geteuid()) + "/qel-windows/", 0), 0u) << made;
}

TEST_F(RuntimeDirTest, ALevelThatIsNotPrivateIsRefused) {
    chmod(directory_.c_str(), 0700);
    const std::string windows = directory_ + "/qel-windows";
    ASSERT_EQ(mkdir(windows.c_str(), 0755), 0);
    // mkdir's mode is reduced by the umask: under 077 the directory would come out as 0700 and
    // count as private. chmod sets 0755 regardless.
    chmod(windows.c_str(), 0755);
    // An empty string means refused. Here there is no move to /tmp, unlike the case where the
    // runtime directory itself is open to others.
    EXPECT_EQ(DisplayDirectory("x11-:5"), "");
    // A link to a private directory is refused too: it is not followed.
    fs::remove(windows);
    const std::string elsewhere = directory_ + "/elsewhere";
    // The link's target is private, so the link itself is the only reason left to refuse.
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    fs::create_directory_symlink(elsewhere, windows);
    EXPECT_EQ(DisplayDirectory("x11-:5"), "");
}

} // namespace
