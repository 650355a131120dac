// The programs' command lines as users try them: --help and --version on standard output,
// unknown flags and bad values named, and failed writes to standard output reported.
#include "tests/tools/tool_run.h"

namespace {

struct CommandCase {
    const char* command;
    int status;
    const char* out; // what standard output starts with; "": nothing; null: not checked
    const char* err; // what standard error holds; "": nothing; null: not checked
};

// The saver is started without a display: these starts must not reach one.
#define SAVER "env -u DISPLAY -u WAYLAND_DISPLAY " FIREWORKS

TEST(CommandLine, AnswersAndRefusals) {
    const CommandCase cases[] = {
        {SPRITE_DEMO " --help", 0, "usage: sprite-demo ", nullptr},
        {SPRITE_DEMO " --version", 0, "sprite-demo " QEL_VERSION "\n", nullptr},
        {SPRITE_DEMO " --bogus", 2, "", "unknown flag --bogus"},
        {SPRITE_DEMO " --bogus 3", 2, "", "unknown flag --bogus"},
        {SPRITE_DEMO " --png ''", 2, "", "bad value for --png"},
        {FIREWORKS_CAPTURE " --help", 0, "usage: fireworks-capture ", nullptr},
        {FIREWORKS_CAPTURE " --version", 0, "fireworks-capture " QEL_VERSION "\n", nullptr},
        {FIREWORKS_CAPTURE " --bogus", 2, "", "unknown flag --bogus"},
        {FIREWORKS_CAPTURE " --seconds 1 --bogus 3", 2, "", "unknown flag --bogus"},
        {FIREWORKS_CAPTURE " --png ''", 2, "", "bad value for --png"},
        {FIREWORKS_CAPTURE " --gif ''", 2, "", "bad value for --gif"},
        {FIREWORKS_CAPTURE " --trace ''", 2, "", "bad value for --trace"},
        {FIREWORKS_CAPTURE " --input ''", 2, "", "bad value for --input"},
        // A tick of more than an hour would leave the frame loop catching up for ever.
        {"timeout 60 " FIREWORKS_CAPTURE " --tick 2147483647 --seconds 10", 2, "",
         "bad value for --tick"},
        {FIREWORKS_CAPTURE " --tick 3600001 --seconds 10", 2, "", "bad value for --tick"},
        {FIREWORKS_CAPTURE " --tick 3600000 --seconds 1", 0, "", ""},
        {FIREWORKS_CAPTURE " --tick 0", 2, "", "bad value for --tick"},
        {SAVER " --help", 0, "usage: fireworks ", ""},
        {SAVER " --version", 0, "fireworks " QEL_VERSION "\n", ""},
        // Anything else is the saver's own command line: no saver switch, no start, status 0.
        {SAVER " --help extra", 0, "", ""},
        {SAVER " /c", 0, "", ""},
    };
    Folder folder;
    for (const CommandCase& c : cases) {
        const Outcome run = RunShell(c.command, folder);
        EXPECT_EQ(run.status, c.status) << c.command << "\n" << run.err;
        if (c.out) {
            EXPECT_TRUE(*c.out ? run.out.rfind(c.out, 0) == 0 : run.out.empty())
                << c.command << "\n  expected output: " << c.out << "\n  got: " << run.out;
        }
        if (c.err) {
            EXPECT_TRUE(*c.err ? run.err.find(c.err) != std::string::npos : run.err.empty())
                << c.command << "\n  expected message: " << c.err << "\n  got: " << run.err;
        }
    }
}

// Output that cannot be written is an error, whatever the program was asked to print.
TEST(CommandLine, AFailedWriteToStandardOutputIsReported) {
    const char* const commands[] = {
        SPRITE_DEMO " --list",
        SPRITE_DEMO " --help",
        SPRITE_DEMO " --version",
        FIREWORKS_CAPTURE " --help",
        FIREWORKS_CAPTURE " --version",
        FIREWORKS_CAPTURE " --seconds 0.2 --trace -",
        SAVER " --help",
        SAVER " --version",
    };
    Folder folder;
    for (const char* command : commands) {
        const Outcome run = RunShell(std::string(command) + " >/dev/full", folder);
        EXPECT_NE(run.status, 0) << command;
        EXPECT_NE(run.err.find("standard output"), std::string::npos) << command << ": " << run.err;
    }
}

} // namespace
