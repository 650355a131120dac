// Parsing of fireworks-capture's flags: --help and --version alone, every other flag with one
// value.
#include "tools/fireworks-capture/options.h"

#include "platform/files/printable.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

// Turns argv into a CaptureOptions and holds the usage text. ParseOptions walks the arguments
// once, checks each flag against a table and, except for --help and --version, takes the next
// argument as its value. Numbers go through ParseInteger or ParseSeconds, which accept a text only
// when it is used up to its last character. The first bad flag or value ends the walk with a
// reason; fields already set keep their values, so the options count only after true.
const char* const kCaptureUsage =
    "usage: fireworks-capture [--time N] [--clock MS] [--tick MS] [--seconds S]\n"
    "                         [--png FILE] [--gif FILE] [--trace FILE|-] [--input FILE]\n"
    "       fireworks-capture --help | --version\n"
    "Runs the fireworks screen saver off screen on a virtual clock and writes what it shows.\n"
    "  --time N      calendar time in seconds that seeds the generator (default: now)\n"
    "  --clock MS    first reading of the millisecond clock (default 0)\n"
    "  --tick MS     clock movement each time the message queue is empty, 1 to 3600000\n"
    "                (default 1)\n"
    "  --seconds S   clock time to run, across a wrap of the clock (default 10)\n"
    "  --png FILE    the screen at the end of the run\n"
    "  --gif FILE    every rendered frame as an animated GIF\n"
    "  --trace FILE  the rockets after every simulation step ('-' for standard output)\n"
    "  --input FILE  input events to replay, one a line: 'MS key 0x41 [up]', 'MS syskey 0x0D',\n"
    "                'MS move X Y', 'MS button left|right|middle down|up', 'MS wheel 120';\n"
    "                MS is the clock's reading; '#' starts a comment\n"
    "  --help        this text;  --version  the program's version\n"
    "Files appear only when complete. Exit status: 0 after a run, 2 for a bad command line,\n"
    "an input that cannot be read or an output that cannot be written.\n";

namespace {

const long long kMaxTickMs = 3600 * 1000;

// strtoll clamps a number that is too large and tells so only through errno, hence the reset
// first. "" leaves end at text, "12x" stops at the x and "0x10" after its 0, so all three are
// refused. The value is stored even when the result is false.
bool ParseInteger(const char* text, long long min, long long max, long long& value) {
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= min && value <= max;
}

// Rounds to whole milliseconds: "1.5" gives 1500, while "0.0004" rounds to 0 and is refused by the
// last test. Writing the check as !(seconds > 0) also turns away NaN, which strtod accepts; the
// upper limit keeps llround's result within 64 bits.
bool ParseSeconds(const char* text, uint64_t& ms) {
    errno = 0;
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    // Beyond a few hundred years of clock time the run would never end anyway.
    if (errno != 0 || end == text || *end != '\0' || !(seconds > 0) || seconds > 1e10)
        return false;
    ms = static_cast<uint64_t>(std::llround(seconds * 1000.0));
    return ms > 0;
}

} // namespace

bool ParseOptions(int argc, char** argv, CaptureOptions& options, std::string& error) {
    static const char* const kValued[] = {"--time", "--clock", "--tick",  "--seconds",
                                          "--png",  "--gif",   "--trace", "--input"};
    const long long clockMax = std::numeric_limits<uint32_t>::max();
    for (int i = 1; i < argc; ++i) {
        const char* flag = argv[i];
        if (std::strcmp(flag, "--help") == 0 || std::strcmp(flag, "--version") == 0) {
            (flag[2] == 'h' ? options.help : options.version) = true;
            // The walk goes on, so a bad flag after --help still fails the command line.
            continue;
        }
        const bool known =
            std::any_of(std::begin(kValued), std::end(kValued),
                        [&](const char* name) { return std::strcmp(flag, name) == 0; });
        if (!known) {
            error = "unknown flag " + files::Printable(flag);
            return false;
        }
        if (i + 1 >= argc) {
            error = std::string(flag) + " needs a value";
            return false;
        }
        // The next argument is the value whatever it looks like: "--time -5" works, and "--png
        // --gif" names a file "--gif". When a flag is repeated, the last value wins.
        const char* value = argv[++i];
        long long number = 0;
        bool ok = true;
        if (std::strcmp(flag, "--time") == 0) {
            ok = ParseInteger(value, std::numeric_limits<long long>::min(),
                              std::numeric_limits<long long>::max(), number);
            options.calendarTime = number;
        } else if (std::strcmp(flag, "--clock") == 0) {
            ok = ParseInteger(value, 0, clockMax, number);
            // The cast may cut a number that is out of range, but ok is then false and the call
            // fails below.
            options.clockStartMs = static_cast<uint32_t>(number);
        } else if (std::strcmp(flag, "--tick") == 0) {
            // A clock that never moves would never end the run, and one that jumps by more
            // than an hour would run a frame loop that never catches up.
            ok = ParseInteger(value, 1, kMaxTickMs, number);
            options.tickMs = static_cast<uint32_t>(number);
        } else if (std::strcmp(flag, "--seconds") == 0) {
            ok = ParseSeconds(value, options.runMs);
        } else {
            // The last case takes whatever is left, which is --input only as long as every other
            // name in kValued has its own branch above.
            std::string& path = std::strcmp(flag, "--png") == 0     ? options.pngPath
                                : std::strcmp(flag, "--gif") == 0   ? options.gifPath
                                : std::strcmp(flag, "--trace") == 0 ? options.tracePath
                                                                    : options.inputPath;
            path = value;
            ok = !path.empty();
        }
        if (!ok) {
            error = std::string("bad value for ") + flag + ": '" + files::Printable(value) + "'";
            return false;
        }
    }
    return true;
}
