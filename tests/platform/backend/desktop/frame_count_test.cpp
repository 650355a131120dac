// The count of shown frames for measurements from outside: written whole where the environment
// names a file, no more often than its interval, and not at all where it names none; a link
// or FIFO named there is written through, as every output of the programs is.
#include "platform/backend/desktop/frame_count.h"
#include "platform/files/output_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using plat::desktop::FrameCount;

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

class FrameCountTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "frame_count_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/frames";
        setenv("QEL_FRAME_COUNT_FILE", path_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("QEL_FRAME_COUNT_FILE");
        if (!dir_.empty())
            fs::remove_all(dir_);
    }
    // The names in the folder, for what the writes left beside the file.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string dir_;
    std::string path_;
};

TEST_F(FrameCountTest, TheCountAndItsClockReadingAreWrittenAtMostEveryInterval) {
    FrameCount count;
    const uint64_t interval = FrameCount::kIntervalMs;
    const struct {
        uint64_t now;
        const char* file;
    } frames[] = {
        {100, "1 100"},
        {116, "1 100"}, // counted, not yet written
        {100 + interval - 1, "1 100"},
        {100 + interval, nullptr}, // the fourth frame, at the interval
    };
    for (const auto& f : frames) {
        count.Shown(f.now);
        const std::string expected = f.file ? f.file : "4 " + std::to_string(100 + interval);
        EXPECT_EQ(Read(path_), expected) << "at " << f.now;
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"frames"}) << "no temporary file stays";
}

TEST_F(FrameCountTest, WithoutTheVariableNothingIsWritten) {
    unsetenv("QEL_FRAME_COUNT_FILE");
    FrameCount count;
    count.Shown(100);
    count.Shown(100 + FrameCount::kIntervalMs);
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(FrameCountTest, ALinkStaysAndItsTargetIsWritten) {
    const std::string target = dir_ + "/target";
    std::ofstream(target) << "old\n";
    chmod(target.c_str(), 0640);
    ASSERT_EQ(symlink("target", path_.c_str()), 0);
    FrameCount count;
    count.Shown(100);
    EXPECT_TRUE(fs::is_symlink(path_)) << "the link was replaced";
    EXPECT_EQ(Read(target), "1 100");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
        << "the target keeps its mode";
    EXPECT_EQ(Names(), (std::vector<std::string>{"frames", "target"}));
}

TEST_F(FrameCountTest, AFifoIsWrittenInPlaceAndNeverWaitedFor) {
    ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
    FrameCount count;
    count.Shown(100); // nobody reads: that count is left out, at once
    EXPECT_TRUE(fs::is_fifo(path_)) << "the FIFO was replaced";

    const int reader = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    count.Shown(100 + FrameCount::kIntervalMs);
    char text[64] = {};
    const ssize_t n = read(reader, text, sizeof text - 1);
    close(reader);
    EXPECT_EQ(std::string(text, n > 0 ? static_cast<size_t>(n) : 0),
              "2 " + std::to_string(100 + FrameCount::kIntervalMs) + "\n");
    EXPECT_TRUE(fs::is_fifo(path_));
    EXPECT_EQ(Names(), std::vector<std::string>{"frames"});
}

// The reader may go between the count's opening and its write: that write fails, and SIGPIPE,
// which would end the program, stays away.
TEST_F(FrameCountTest, AFifoThatLosesItsReaderCostsThatWriteOnly) {
    ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
    const int reader = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    files::OutputFile file;
    std::string error;
    ASSERT_TRUE(file.Open(path_, error, files::OutputFile::Wait::Never)) << error;
    close(reader);
    std::fputs("1 100\n", file.Stream());
    EXPECT_FALSE(file.Commit(error));
    EXPECT_NE(error.find(std::strerror(EPIPE)), std::string::npos) << error;
    sigset_t pending;
    ASSERT_EQ(sigpending(&pending), 0);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE)) << "a SIGPIPE waits";
}

TEST_F(FrameCountTest, ADeviceIsWrittenInPlaceAndNeverRemoved) {
    // The null device of the machine, under the name.
    if (mknod(path_.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
    FrameCount count;
    count.Shown(100);
    EXPECT_TRUE(fs::is_character_file(path_)) << "the device node was replaced";
    EXPECT_EQ(Names(), std::vector<std::string>{"frames"});
}

} // namespace
