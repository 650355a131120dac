// Without a display the saver starts as on a machine whose display cannot be had: it ends
// with 0 and says once how to record it instead. Needs no X server.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct Outcome {
    int status = -1;
    std::string errors;
};

Outcome RunWithoutDisplay(const std::string& args) {
    // The process id in the name keeps test processes that run side by side from sharing a file.
    const std::string err = testing::TempDir() + "e2e_nodisplay_" + std::to_string(getpid());
    // A shell splits this line, so "/p 1234" reaches the saver as two arguments and "" as none.
    // Only the error output is kept.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(FIREWORKS) +
                                " " + args + " </dev/null >/dev/null 2>" + err;
    Outcome run;
    const int status = std::system(command.c_str());
    // WEXITSTATUS has a meaning only after a normal exit. Any other end gives -1, which no exit
    // status from 0 to 255 can equal.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(err);
    run.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::remove(err.c_str());
    return run;
}

size_t Occurrences(const std::string& text, const std::string& word) {
    size_t n = 0;
    // The search goes on one character after each hit, so overlapping hits count too: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

TEST(NoDisplay, TheSaverEndsWithZeroAndTellsHowToRecordIt) {
    const Outcome run = RunWithoutDisplay("/s");
    EXPECT_EQ(run.status, 0);
    // Exactly one, so a message repeated on a second attempt fails as well.
    EXPECT_EQ(Occurrences(run.errors, "no display is available"), 1u) << run.errors;
    EXPECT_EQ(Occurrences(run.errors, "fireworks-capture --seconds 10 --gif out.gif"), 1u)
        << run.errors;
}

TEST(NoDisplay, StartsThatOpenNothingSayNothing) {
    for (const char* args : {"/c", "/p 1234", ""}) {
        const Outcome run = RunWithoutDisplay(args);
        EXPECT_EQ(run.status, 0) << args;
        EXPECT_EQ(run.errors, "") << args;
    }
}

} // namespace
