// The programs when their display goes away or stops answering: they end promptly, let go of
// their window channel's socket, and a request to end always ends them, by its signal.
#include "desktop_fixture.h"

#include <signal.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace e2e;

// The window channel's sockets under the session's runtime directory.
int Sockets(const std::string& directory) {
    int n = 0;
    // The error code keeps the walk from throwing: if the directory is missing or an entry
    // vanishes under it, the loop ends and the count so far is returned.
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(directory, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        n += it->is_socket() ? 1 : 0;
    return n;
}

// A one-pixel 24-bit bitmap for sprite-demo: file header, info header, the padded row.
std::string Bitmap(const std::string& directory) {
    const std::string path = directory + "/pixel.bmp";
    // 14 bytes of file header, 40 of info header, one pixel of 3 bytes and 1 of padding make the
    // 58 that the size field holds; the pixel starts at offset 54.
    const uint8_t bmp[58] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0,  0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0,
                             0,   0,   1,  0, 0, 0, 1, 0, 24, 0, 0,  0, 0, 0, 4,  0, 0, 0, 0, 0,
                             0,   0,   0,  0, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 9,  9, 9, 0};
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bmp), sizeof bmp);
    return path;
}

struct Program {
    const char* name;
    const char* title; // of its window
    // Called only at spawn time, because the directory belongs to a session that SetUp has to
    // start first.
    std::vector<std::string> (*argv)(const std::string& directory);
};

const Program kPrograms[] = {
    {"Saver", "D3DIM",
     [](const std::string&) {
         return std::vector<std::string>{FIREWORKS, "/s"};
     }},
    {"SpriteDemo", "sprite-demo",
     [](const std::string& d) {
         return std::vector<std::string>{SPRITE_DEMO, "--bitmap", Bitmap(d), "--mode",
                                         "0",         "--alpha",  "1"};
     }},
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages instead
// of the struct's raw bytes.
void PrintTo(const Program& p, std::ostream* out) {
    *out << p.name;
}

class DisplayLossTest : public DesktopTest, public testing::WithParamInterface<Program> {
protected:
    // Uses EXPECT rather than ASSERT because a fatal assertion can only return from a void
    // function. The count of one socket is the baseline that gives the later checks for zero their
    // meaning.
    pid_t StartProgram() {
        const Program& p = GetParam();
        pid_t pid = x_.Spawn(p.argv(x_.Directory()));
        EXPECT_TRUE(x_.WaitForWindow(p.title).has_value()) << x_.ErrorOutput(pid);
        EXPECT_EQ(Sockets(x_.Directory()), 1) << "the program listens on its window channel";
        return pid;
    }
};

TEST_P(DisplayLossTest, ALostServerEndsItAtOnceWithItsSocketRemoved) {
    pid_t pid = StartProgram();
    // SIGKILL cannot be caught, so the server gets no chance to say goodbye and the program only
    // sees its connection break. The expected status is then a plain 1, not 128 plus a signal.
    x_.SignalServer(SIGKILL);
    const std::optional<int> status = x_.WaitExit(pid, kPatience);
    ASSERT_TRUE(status.has_value()) << "it goes on without its display";
    EXPECT_EQ(*status, 1) << x_.ErrorOutput(pid);
    EXPECT_NE(x_.ErrorOutput(pid).find("connection to the display is lost"), std::string::npos)
        << x_.ErrorOutput(pid);
    EXPECT_EQ(Sockets(x_.Directory()), 0);
}

TEST_P(DisplayLossTest, ARequestToEndEndsItWhileTheServerDoesNotAnswer) {
    pid_t pid = StartProgram();
    // A stopped server keeps its connections open but answers nothing, so the program gets no
    // error to react to, unlike with a killed one.
    x_.SignalServer(SIGSTOP);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const std::optional<int> status = x_.WaitExit(pid, kPatience);
    // Comes before the assertion, which would leave the test on failure with the server still
    // stopped.
    x_.SignalServer(SIGCONT);
    ASSERT_TRUE(status.has_value()) << "SIGTERM left it waiting for the server";
    EXPECT_EQ(*status, 128 + SIGTERM) << "the grace timer ends it by the signal that asked";
    EXPECT_EQ(Sockets(x_.Directory()), 0);
}

TEST_P(DisplayLossTest, ARequestToEndClosesItAsTheCloseBoxWouldThenEndsItByTheSignal) {
    // A fresh program for each signal: 128 + 15 = 143 for SIGTERM, 128 + 2 = 130 for SIGINT. No
    // socket may be left by the first round, since StartProgram expects exactly one in the second.
    for (int signal : {SIGTERM, SIGINT}) {
        pid_t pid = StartProgram();
        ASSERT_EQ(kill(pid, signal), 0);
        // Compares the optional itself, so a timeout fails the check without an empty value being
        // read.
        EXPECT_EQ(x_.WaitExit(pid, kPatience), 128 + signal)
            << strsignal(signal) << ": " << x_.ErrorOutput(pid);
        EXPECT_EQ(Sockets(x_.Directory()), 0);
    }
}

// The generated name replaces the index in the test's name, as in ".../Saver"; GoogleTest accepts
// only unique names of letters, digits and underscores here.
INSTANTIATE_TEST_SUITE_P(Programs, DisplayLossTest, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<Program>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
