// What the tools read: regular files only, refused at once otherwise; a bitmap's headers
// checked before its pixels are read, and a journal read as the replay reaches it, so that a
// huge input costs no memory.
#include "tests/tools/tool_run.h"

#include <sys/stat.h>

namespace {

// Address sanitizer's shadow memory needs more address space than any limit that helps here.
#if defined(__SANITIZE_ADDRESS__)
const char kMemoryLimit[] = "";
#else
const char kMemoryLimit[] = "ulimit -v 2000000; ";
#endif

struct OddInput {
    const char* what;
    std::string path;
    const char* message;
};

struct Reader {
    const char* command; // the tool's command line before the input's name
    const char* after;   // and after it
    int status;          // when the input is refused
};

// The memory limit and the timeout keep a tool that would read without end, or wait for a
// FIFO's writer, from harming the machine or hanging the test.
TEST(ToolInputs, AnInputThatIsNoRegularFileIsRefusedAtOnce) {
    Folder folder;
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    const OddInput inputs[] = {
        {"FIFO", folder / "fifo", "is a FIFO, not a regular file"},
        {"endless device", "/dev/zero", "is a device, not a regular file"},
        {"folder", folder.path, "is a folder, not a regular file"},
    };
    const Reader readers[] = {
        {SPRITE_DEMO " --bitmap", " --mode 0 --png out.png", 1},
        {FIREWORKS_CAPTURE " --seconds 1 --input", " --png out.png", 2},
    };
    for (const Reader& reader : readers)
        for (const OddInput& input : inputs) {
            const std::string command = "cd " + folder.path + " && " + kMemoryLimit +
                                        "timeout 20 " + reader.command + " " + input.path +
                                        reader.after;
            const Outcome run = RunShell(command, folder);
            EXPECT_EQ(run.status, reader.status) << command;
            EXPECT_NE(run.err.find(input.message), std::string::npos) << command << ": " << run.err;
            EXPECT_NE(access((folder / "out.png").c_str(), F_OK), 0) << command;
        }
}

struct HugeBitmap {
    const char* what;
    int width;  // 0: the header is malformed
    int status; // sprite-demo's
};

// A file of a thousand megabytes (sparse: it takes no disk) is read no further than its
// headers say; a malformed header is refused before any pixel is read.
TEST(ToolInputs, AHugeBitmapIsReadNoFurtherThanItsHeaders) {
    const HugeBitmap cases[] = {
        {"a small picture with a huge tail", 6, 0},
        {"a malformed header with a huge tail", 0, 1},
    };
    for (const HugeBitmap& c : cases) {
        Folder folder;
        const std::string bitmap = folder / "huge.bmp";
        WritePatternBmp(bitmap, c.width ? c.width : 6, 5, uint64_t{1000} << 20);
        if (!c.width) {
            std::fstream file(bitmap, std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(14);
            file.put(0); // a header size of no known kind
        }
        const Usage usage = RunMeasured(
            {SPRITE_DEMO, "--bitmap", bitmap, "--mode", "0", "--png", folder / "out.png"});
        EXPECT_EQ(usage.status, c.status) << c.what;
        EXPECT_LT(usage.maxRssKb, 100 * 1024) << c.what << ": " << usage.maxRssKb << " KiB";
    }
}

// A journal of three million lines costs no more memory than a short one: the run ends after
// a second, long before most of its lines are due.
TEST(ToolInputs, ALongJournalIsReadInFlatMemory) {
    Folder folder;
    WriteText(folder / "short.journal", "5000 wheel 1\n");
    std::string lines;
    for (int i = 0; i < 3000000; ++i)
        lines += std::to_string(5000 + i) + " wheel 1\n";
    WriteText(folder / "long.journal", lines);
    lines.clear();
    lines.shrink_to_fit();

    const Usage small = RunMeasured(
        {FIREWORKS_CAPTURE, "--time", "3", "--seconds", "1", "--input", folder / "short.journal"});
    const Usage large = RunMeasured(
        {FIREWORKS_CAPTURE, "--time", "3", "--seconds", "1", "--input", folder / "long.journal"});
    ASSERT_EQ(small.status, 0);
    ASSERT_EQ(large.status, 0);
    EXPECT_LT(large.maxRssKb, small.maxRssKb + 8 * 1024)
        << "short journal " << small.maxRssKb << " KiB, long one " << large.maxRssKb << " KiB";
}

} // namespace
