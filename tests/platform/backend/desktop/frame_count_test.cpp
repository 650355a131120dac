// The count of shown frames for measurements from outside: written whole where the environment
// names a file, no more often than its interval, and not at all where it names none.
#include "platform/backend/desktop/frame_count.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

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
        path_ = testing::TempDir() + "frame_count_" + std::to_string(getpid());
        std::remove(path_.c_str());
        setenv("QEL_FRAME_COUNT_FILE", path_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("QEL_FRAME_COUNT_FILE");
        std::remove(path_.c_str());
    }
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
    EXPECT_FALSE(std::filesystem::exists(path_ + ".new")) << "the temporary file is gone";
}

TEST_F(FrameCountTest, WithoutTheVariableNothingIsWritten) {
    unsetenv("QEL_FRAME_COUNT_FILE");
    FrameCount count;
    count.Shown(100);
    count.Shown(100 + FrameCount::kIntervalMs);
    EXPECT_FALSE(std::filesystem::exists(path_));
}

} // namespace
