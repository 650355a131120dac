// What the tools leave under the names they are given: complete files or nothing new, with
// the umask's permissions, links kept, devices never removed, and one file for one output.
#include "tests/tools/tool_run.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

struct OutputCase {
    const char* name;
    const char* command; // the tool's command line before the output's name
    const char* magic;   // how a complete file of the kind starts
};

void PrintTo(const OutputCase& c, std::ostream* out) {
    *out << c.name;
}

// A bitmap in the folder, for the sprite-demo cases.
const char kBitmap[] = "in.bmp";

const OutputCase kOutputs[] = {
    {"SpriteDemoPng", SPRITE_DEMO " --bitmap in.bmp --mode 3 --alpha 0.5 --png", "\x89PNG"},
    {"SpriteDemoSheet", SPRITE_DEMO " --bitmap in.bmp --alpha 0.5 --sheet", "\x89PNG"},
    {"CapturePng", FIREWORKS_CAPTURE " --time 4 --seconds 1 --png", "\x89PNG"},
    {"CaptureGif", FIREWORKS_CAPTURE " --time 4 --seconds 1 --gif", "GIF89a"},
    {"CaptureTrace", FIREWORKS_CAPTURE " --time 4 --seconds 1 --trace", "step 1 "},
};

class OutputFileTest : public ::testing::TestWithParam<OutputCase> {
protected:
    void SetUp() override { WritePatternBmp(folder / kBitmap, 64, 48); }

    // The tool run in the folder, after a shell prefix, writing to name.
    Outcome Write(const std::string& name, const std::string& prefix = "") {
        return RunShell("cd " + folder.path + " && " + prefix + GetParam().command + " " + name,
                        folder);
    }
    bool Complete(const std::string& name) {
        const std::string text = ReadText(folder / name);
        return text.rfind(GetParam().magic, 0) == 0;
    }
    // Everything in the folder but the bitmap.
    std::vector<std::string> Written() {
        std::vector<std::string> names = folder.Entries();
        std::erase(names, kBitmap);
        std::sort(names.begin(), names.end());
        return names;
    }

    Folder folder;
};

TEST_P(OutputFileTest, AFailedWriteLeavesTheOldFileAndNothingElse) {
    WriteText(folder / "out", "the file as it was");
    // No file may grow past a kilobyte (512 or 1024 bytes, as the shell counts): enough for the
    // message, too little for every output.
    const Outcome run = Write("out", "ulimit -f 1; ");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("cannot write out"), std::string::npos) << run.err;
    EXPECT_EQ(ReadText(folder / "out"), "the file as it was");
    EXPECT_EQ(Written(), std::vector<std::string>{"out"});
}

TEST_P(OutputFileTest, AFailedWriteThroughALinkLeavesTheLinkAndItsTarget) {
    WriteText(folder / "target", "the file as it was");
    ASSERT_EQ(symlink("target", (folder / "link").c_str()), 0);
    EXPECT_NE(Write("link", "ulimit -f 1; ").status, 0);
    struct stat info;
    ASSERT_EQ(lstat((folder / "link").c_str(), &info), 0) << "the link is gone";
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ReadText(folder / "target"), "the file as it was");
    EXPECT_EQ(Written(), (std::vector<std::string>{"link", "target"}));
}

TEST_P(OutputFileTest, ALinkStaysAndItsTargetIsReplaced) {
    WriteText(folder / "target", "old");
    ASSERT_EQ(symlink("target", (folder / "link").c_str()), 0);
    const Outcome run = Write("link");
    ASSERT_EQ(run.status, 0) << run.err;
    struct stat info;
    ASSERT_EQ(lstat((folder / "link").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_TRUE(Complete("target"));
    EXPECT_EQ(Written(), (std::vector<std::string>{"link", "target"}));
}

TEST_P(OutputFileTest, ADeviceIsWrittenInPlaceAndNeverRemoved) {
    // The full device: every write fails with "no space left".
    if (mknod((folder / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
    const Outcome run = Write("full");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("No space left"), std::string::npos) << run.err;
    struct stat info;
    ASSERT_EQ(lstat((folder / "full").c_str(), &info), 0) << "the device node is gone";
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_EQ(Written(), std::vector<std::string>{"full"});
}

TEST_P(OutputFileTest, NewFilesFollowTheUmask) {
    for (const auto& [mask, mode] : {std::pair{"022", 0644}, {"027", 0640}, {"002", 0664}}) {
        const std::string name = std::string("out") + mask;
        const Outcome run = Write(name, std::string("umask ") + mask + "; ");
        ASSERT_EQ(run.status, 0) << run.err;
        struct stat info;
        ASSERT_EQ(stat((folder / name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, static_cast<mode_t>(mode)) << "umask " << mask;
        EXPECT_TRUE(Complete(name));
    }
}

TEST_P(OutputFileTest, AReplacedFileKeepsItsPermissions) {
    WriteText(folder / "out", "old");
    ASSERT_EQ(chmod((folder / "out").c_str(), 0604), 0);
    const Outcome run = Write("out", "umask 077; ");
    ASSERT_EQ(run.status, 0) << run.err;
    struct stat info;
    ASSERT_EQ(stat((folder / "out").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0604u);
    EXPECT_TRUE(Complete("out"));
}

INSTANTIATE_TEST_SUITE_P(Outputs, OutputFileTest, ::testing::ValuesIn(kOutputs),
                         [](const auto& info) { return std::string(info.param.name); });

// A capture ended by SIGTERM leaves none of its files, not even a part of one.
TEST(CaptureOutputs, SigtermLeavesNothingBehind) {
    Folder folder;
    const pid_t child = fork();
    if (child == 0) {
        const std::string gif = folder / "run.gif", trace = folder / "run.txt";
        execl(FIREWORKS_CAPTURE, FIREWORKS_CAPTURE, "--time", "3", "--seconds", "100000", "--gif",
              gif.c_str(), "--trace", trace.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(child, 0);
    // Until the run has files in progress: both outputs open, some frames written.
    for (int wait = 0; wait < 200 && folder.Entries().size() < 2; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(kill(child, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{});
}

struct SharedCase {
    const char* command; // run in a folder holding the file "x" and the link "l" to it
    int status;
};

// One file named for two outputs, or for the input and an output, is refused before anything
// is written.
TEST(ToolOutputs, OneFileForTwoOutputsIsRefused) {
    const SharedCase cases[] = {
        {FIREWORKS_CAPTURE " --seconds 0.1 --gif x --png x", 2},
        {FIREWORKS_CAPTURE " --seconds 0.1 --trace x --png ./x", 2},
        {FIREWORKS_CAPTURE " --seconds 0.1 --gif new --trace ../$(basename $PWD)/new", 2},
        {FIREWORKS_CAPTURE " --seconds 0.1 --png x --gif l", 2},
        {FIREWORKS_CAPTURE " --seconds 0.1 --input x --trace x", 2},
        {SPRITE_DEMO " --bitmap in.bmp --mode 0 --png x --sheet l", 2},
        {SPRITE_DEMO " --bitmap in.bmp --mode 0 --png in.bmp", 2},
    };
    for (const SharedCase& c : cases) {
        Folder folder;
        WriteText(folder / "x", "100 key 0x41\n");
        WritePatternBmp(folder / "in.bmp", 6, 5);
        const std::string bitmap = ReadText(folder / "in.bmp");
        ASSERT_EQ(symlink("x", (folder / "l").c_str()), 0);
        const Outcome run = RunShell("cd " + folder.path + " && " + c.command, folder);
        EXPECT_EQ(run.status, c.status) << c.command;
        EXPECT_NE(run.err.find("name one file"), std::string::npos) << c.command << ": " << run.err;
        EXPECT_EQ(ReadText(folder / "x"), "100 key 0x41\n") << c.command;
        EXPECT_EQ(ReadText(folder / "in.bmp"), bitmap) << c.command;
        std::vector<std::string> entries = folder.Entries();
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, (std::vector<std::string>{"in.bmp", "l", "x"})) << c.command;
    }
}

} // namespace
