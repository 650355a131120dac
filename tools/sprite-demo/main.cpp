// sprite-demo: loads a bitmap, draws it through a transition mode and the compositor on the
// headless display, and writes the screen (or a contact sheet of every mode) as PNG, or shows
// the screen in a window.
#include "contact_sheet.h"
#include "tools/demo_screen/demo_screen.h"
#include "tools/demo_screen/modes.h"
#include "options.h"
#include "platform/files/input_file.h"
#include "platform/files/output_file.h"
#include "platform/files/printable.h"
#include "tools/image/png_writer.h"
#include "window_view.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Whatever went to standard output reached it; false after a report on stderr.
bool Flushed() {
    // A flush can succeed after an earlier write has already failed, so the stream's sticky error
    // flag is tested as well.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    std::fprintf(stderr, "sprite-demo: cannot write to standard output: %s\n",
                 std::strerror(errno));
    return false;
}

int ListModes() {
    // The listing starts at 1, so mode 0 is not printed here although --mode accepts it and the
    // contact sheet has a cell for it.
    for (int mode = 1; mode <= kLastMode; ++mode)
        std::printf("%2d  %s\n", mode, ModeName(mode));
    return Flushed() ? 0 : 1;
}

int Print(const char* text) {
    std::fputs(text, stdout);
    return Flushed() ? 0 : 1;
}

// Two flags that name one file: an output would overwrite the other, or the bitmap.
std::string SharedPath(const Options& options) {
    // The table points at the strings inside options instead of copying them, so it is valid only
    // while options lives, which covers this call.
    const std::pair<const char*, const std::string*> named[] = {
        {"--bitmap", &options.bitmap}, {"--png", &options.png}, {"--sheet", &options.sheet}};
    // Compares each pair once: bitmap with png, bitmap with sheet, png with sheet. An empty path
    // means the flag was not given and is passed over, and the first clash found is the one
    // reported.
    for (size_t i = 0; i < std::size(named); ++i)
        for (size_t j = i + 1; j < std::size(named); ++j)
            if (!named[i].second->empty() && !named[j].second->empty() &&
                files::SameFile(*named[i].second, *named[j].second))
                return std::string(named[i].first) + " and " + named[j].first + " name one file, " +
                       files::Printable(*named[i].second);
    // The empty string stands for "no clash"; main tests for exactly that.
    return "";
}

// Renders one mode; reports a failure on stderr.
bool Render(const Options& options, int mode, Picture* picture) {
    if (RenderMode(options, mode, picture))
        return true;
    // Two causes are told apart by the flag in the picture, so the caller has to hand in a fresh
    // Picture for each render, as WriteScreen, WriteSheet and ShowScreen do.
    if (picture->bitmapFailed)
        std::fprintf(stderr, "sprite-demo: cannot load bitmap %s\n",
                     files::Printable(options.bitmap).c_str());
    else
        std::fprintf(stderr, "sprite-demo: cannot create the display\n");
    return false;
}

bool WriteScreen(const Options& options) {
    Picture picture;
    if (!Render(options, options.mode, &picture))
        return false;
    std::string error;
    if (!image::WritePng(options.png, picture.screen, nullptr, &error)) {
        std::fprintf(stderr, "sprite-demo: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool WriteSheet(const Options& options) {
    Sheet sheet;
    // Runs from 0 through kLastMode, hence the kLastMode + 1 cells asked of NewSheet. One failed
    // render abandons the whole sheet before any file is written.
    for (int mode = 0; mode <= kLastMode; ++mode) {
        Picture picture;
        if (!Render(options, mode, &picture))
            return false;
        // A cell is never larger than the screen it is cut from: on a 640 x 480 screen, an 800 x
        // 100 bitmap gets a cell of 640 x 100.
        const int cellWidth = std::min(picture.spriteWidth, picture.screen.width);
        const int cellHeight = std::min(picture.spriteHeight, picture.screen.height);
        // The bitmap's size is known only after a render, so the sheet is made on the first pass,
        // and mode 0 must come first.
        if (mode == 0)
            sheet = NewSheet(cellWidth, cellHeight, kLastMode + 1);
        PlaceCell(&sheet, mode, picture.screen, options.x, options.y, cellWidth, cellHeight);
        // Column and row count from zero and follow from the mode alone: with 8 columns, mode 10
        // is at column 2, row 1. The lines are printed as the cells are placed, so they may appear
        // even if writing the PNG fails afterwards.
        std::printf("mode %2d (%s): column %d, row %d\n", mode, ModeName(mode),
                    mode % kSheetColumns, mode / kSheetColumns);
    }
    std::string error;
    if (!image::WritePngRgb(options.sheet, sheet.width, sheet.height, sheet.rgb, &error)) {
        std::fprintf(stderr, "sprite-demo: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool ShowScreen(const Options& options) {
    Picture picture;
    if (!Render(options, options.mode, &picture))
        return false;
    if (!ShowInWindow(picture.screen)) {
        std::fprintf(stderr, "sprite-demo: no display is available; use --png or --sheet\n");
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "sprite-demo: %s\nTry 'sprite-demo --help' for its usage.\n",
                     error.c_str());
        return 2;
    }
    // These three need neither a bitmap nor a mode, and ParseOptions lets them through without
    // either, so they must be answered before the file checks below. If several are given, help
    // wins over version, and version over list.
    if (options.help)
        return Print(kUsage);
    if (options.version)
        return Print("sprite-demo " QEL_VERSION "\n");
    if (options.list)
        return ListModes();
    // Has to come before the first output is written, while the bitmap is still intact. A clash
    // counts as a bad command line, hence status 2.
    if (const std::string shared = SharedPath(options); !shared.empty()) {
        std::fprintf(stderr, "sprite-demo: %s\n", shared.c_str());
        return 2;
    }
    // A FIFO or a device is refused before anything waits for it or reads it.
    if (const std::string problem = files::CheckInput(options.bitmap); !problem.empty()) {
        std::fprintf(stderr, "sprite-demo: %s\n", problem.c_str());
        return 1;
    }
    // Set up ahead of the writers, and after the early returns that create no files.
    files::RemoveUnfinishedFilesOnSignals();
    if (options.png.empty() && options.sheet.empty())
        return ShowScreen(options) ? 0 : 1;
    // Both outputs may be asked for in one run. The screen is written first, so a failing sheet
    // still leaves the finished PNG behind and the status is 1.
    if (!options.png.empty() && !WriteScreen(options))
        return 1;
    if (!options.sheet.empty() && !WriteSheet(options))
        return 1;
    // WriteSheet prints the cell positions to standard output; losing them turns an otherwise good
    // run into status 1.
    return Flushed() ? 0 : 1;
}
