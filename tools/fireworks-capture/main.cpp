// fireworks-capture: runs the saver on the headless backend with a virtual clock and writes
// the screen at the end (PNG), every frame (GIF) and the rockets after every step (text).
#include "tools/fireworks-capture/capture_app.h"
#include "tools/fireworks-capture/journal.h"
#include "tools/fireworks-capture/options.h"
#include "tools/image/png_writer.h"

#include "platform/files/output_file.h"
#include "platform/files/printable.h"
#include "platform/testapi/platform_test.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

const int kToolError = 2;

int Fail(const std::string& message) {
    std::fprintf(stderr, "fireworks-capture: %s\n", message.c_str());
    return kToolError;
}

// Usage or version on standard output; a failed write is an error of its own.
int Print(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0)
        return Fail(std::string("cannot write to standard output: ") + std::strerror(errno));
    return 0;
}

// Two flags that name one file would have one output overwrite the other, or an output
// replace the journal being read.
std::string SharedPath(const CaptureOptions& options) {
    const std::pair<const char*, const std::string*> named[] = {{"--png", &options.pngPath},
                                                                {"--gif", &options.gifPath},
                                                                {"--trace", &options.tracePath},
                                                                {"--input", &options.inputPath}};
    for (size_t i = 0; i < std::size(named); ++i)
        for (size_t j = i + 1; j < std::size(named); ++j) {
            const std::string& a = *named[i].second;
            const std::string& b = *named[j].second;
            if (!a.empty() && !b.empty() && files::SameFile(a, b))
                return std::string(named[i].first) + " and " + named[j].first + " name one file, " +
                       files::Printable(a);
        }
    return "";
}

} // namespace

int main(int argc, char** argv) {
    CaptureOptions options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr,
                     "fireworks-capture: %s\nTry 'fireworks-capture --help' for its usage.\n",
                     error.c_str());
        return kToolError;
    }
    if (options.help)
        return Print(kCaptureUsage);
    if (options.version)
        return Print("fireworks-capture " QEL_VERSION "\n");
    if (const std::string shared = SharedPath(options); !shared.empty())
        return Fail(shared);
    files::RemoveUnfinishedFilesOnSignals();

    JournalReplay journal;
    if (!options.inputPath.empty() && !journal.Open(options.inputPath, options.clockStartMs, error))
        return Fail(error);

    plat::test::Reset();
    plat::test::UseVirtualClock(options.clockStartMs);
    plat::test::SetIdleTick(options.tickMs);
    if (options.calendarTime)
        plat::test::SetCalendarTime(*options.calendarTime);
    if (!options.inputPath.empty() && !journal.Feed(error))
        return Fail(error);

    const bool traceToStdout = options.tracePath == "-";
    files::OutputFile traceFile;
    if (!options.tracePath.empty() && !traceToStdout && !traceFile.Open(options.tracePath, error))
        return Fail(error);
    FILE* trace = traceToStdout ? stdout : traceFile.Stream();
    image::GifWriter gif;
    if (!options.gifPath.empty() && !gif.Open(options.gifPath, error))
        return Fail(error);

    // Any non-null instance serves: the program's resources are found by id alone.
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000));
    CaptureApp app(options.runMs, trace, options.gifPath.empty() ? nullptr : &gif,
                   options.inputPath.empty() ? nullptr : &journal);
    const int exitCode = RunSaver(app, instance, SW_SHOWDEFAULT);
    // A journal that ended the run leaves no outputs: the files go with the writers.
    if (!app.JournalError().empty())
        return Fail(app.JournalError());

    std::vector<std::string> failures;
    if (!options.pngPath.empty()) {
        const plat::PixelBuffer* screen = plat::test::Screen();
        if (!screen)
            failures.push_back("cannot write " + files::Printable(options.pngPath) + ": no screen");
        else if (!image::WritePng(options.pngPath, *screen, plat::test::ScreenPalette(), &error))
            failures.push_back(error);
    }
    if (!options.gifPath.empty() && !gif.Close(app.ElapsedMs(), error))
        failures.push_back(error);
    if (traceToStdout && (std::fflush(stdout) != 0 || std::ferror(stdout)))
        failures.push_back(std::string("cannot write the trace to standard output: ") +
                           std::strerror(errno));
    else if (!options.tracePath.empty() && !traceToStdout && !traceFile.Commit(error))
        failures.push_back(error);
    for (const std::string& failure : failures)
        Fail(failure);
    return failures.empty() ? exitCode : kToolError;
}
