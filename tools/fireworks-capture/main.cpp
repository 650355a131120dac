// fireworks-capture: runs the saver on the headless backend with a virtual clock and writes
// the screen at the end (PNG), every frame (GIF) and the rockets after every step (text).
#include "tools/fireworks-capture/capture_app.h"
#include "tools/fireworks-capture/journal.h"
#include "tools/fireworks-capture/options.h"
#include "tools/image/png_writer.h"

#include "platform/testapi/platform_test.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

const int kToolError = 2;

int Fail(const std::string& message) {
    std::fprintf(stderr, "fireworks-capture: %s\n", message.c_str());
    return kToolError;
}

bool ReadJournal(const std::string& path, std::vector<JournalEvent>& events, std::string& error) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    std::string text;
    char buffer[4096];
    size_t n = 0;
    while (file && (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        text.append(buffer, n);
    if (!file || std::ferror(file.get())) {
        error = "cannot read " + path;
        return false;
    }
    if (ParseJournal(text, events, error))
        return true;
    error = path + ": " + error;
    return false;
}

struct FileCloser {
    void operator()(FILE* file) const {
        if (file != stdout)
            std::fclose(file);
    }
};

} // namespace

int main(int argc, char** argv) {
    CaptureOptions options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "fireworks-capture: %s\n%s", error.c_str(), kCaptureUsage);
        return kToolError;
    }

    std::vector<JournalEvent> journal;
    if (!options.inputPath.empty() && !ReadJournal(options.inputPath, journal, error))
        return Fail(error);

    plat::test::Reset();
    plat::test::UseVirtualClock(options.clockStartMs);
    ScheduleJournal(journal);
    plat::test::SetIdleTick(options.tickMs);
    if (options.calendarTime)
        plat::test::SetCalendarTime(*options.calendarTime);

    std::unique_ptr<FILE, FileCloser> trace;
    if (!options.tracePath.empty()) {
        trace.reset(options.tracePath == "-" ? stdout : std::fopen(options.tracePath.c_str(), "w"));
        if (!trace)
            return Fail("cannot write " + options.tracePath);
    }
    image::GifWriter gif;
    if (!options.gifPath.empty() && !gif.Open(options.gifPath))
        return Fail("cannot write " + options.gifPath);

    // Any non-null instance serves: the program's resources are found by id alone.
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000));
    CaptureApp app(options.runMs, trace.get(), options.gifPath.empty() ? nullptr : &gif);
    const int exitCode = RunSaver(app, instance, SW_SHOWDEFAULT);

    if (!options.pngPath.empty()) {
        const plat::PixelBuffer* screen = plat::test::Screen();
        if (!screen || !image::WritePng(options.pngPath, *screen, plat::test::ScreenPalette()))
            return Fail("cannot write " + options.pngPath);
    }
    if (!options.gifPath.empty() && !gif.Close(app.ElapsedMs()))
        return Fail("cannot write " + options.gifPath);
    if (trace && std::fflush(trace.get()) != 0)
        return Fail("cannot write " + options.tracePath);
    return exitCode;
}
