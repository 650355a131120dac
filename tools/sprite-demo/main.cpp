// sprite-demo: loads a bitmap, draws it through a transition mode and the compositor on the
// headless display, and writes the screen (or a contact sheet of every mode) as PNG, or shows
// the screen in a window.
#include "contact_sheet.h"
#include "demo_screen.h"
#include "modes.h"
#include "options.h"
#include "tools/image/png_writer.h"
#include "window_view.h"

#include <algorithm>
#include <cstdio>

namespace {

int ListModes() {
    for (int mode = 1; mode <= kLastMode; ++mode)
        std::printf("%2d  %s\n", mode, ModeFamily(mode));
    return 0;
}

// Renders one mode; reports a failure on stderr.
bool Render(const Options& options, int mode, Picture* picture) {
    if (RenderMode(options, mode, picture))
        return true;
    if (picture->bitmapFailed)
        std::fprintf(stderr, "sprite-demo: cannot load bitmap %s\n", options.bitmap.c_str());
    else
        std::fprintf(stderr, "sprite-demo: cannot create the display\n");
    return false;
}

bool WriteScreen(const Options& options) {
    Picture picture;
    if (!Render(options, options.mode, &picture))
        return false;
    if (!image::WritePng(options.png, picture.screen)) {
        std::fprintf(stderr, "sprite-demo: cannot write %s\n", options.png.c_str());
        return false;
    }
    return true;
}

bool WriteSheet(const Options& options) {
    Sheet sheet;
    for (int mode = 0; mode <= kLastMode; ++mode) {
        Picture picture;
        if (!Render(options, mode, &picture))
            return false;
        const int cellWidth = std::min(picture.spriteWidth, picture.screen.width);
        const int cellHeight = std::min(picture.spriteHeight, picture.screen.height);
        if (mode == 0)
            sheet = NewSheet(cellWidth, cellHeight, kLastMode + 1);
        PlaceCell(&sheet, mode, picture.screen, options.x, options.y, cellWidth, cellHeight);
        std::printf("mode %2d (%s): column %d, row %d\n", mode, ModeFamily(mode),
                    mode % kSheetColumns, mode / kSheetColumns);
    }
    if (!image::WritePngRgb(options.sheet, sheet.width, sheet.height, sheet.rgb)) {
        std::fprintf(stderr, "sprite-demo: cannot write %s\n", options.sheet.c_str());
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
        std::fprintf(stderr, "sprite-demo: %s\n%s\n", error.c_str(), kUsage);
        return 2;
    }
    if (options.list)
        return ListModes();
    if (options.png.empty() && options.sheet.empty())
        return ShowScreen(options) ? 0 : 1;
    if (!options.png.empty() && !WriteScreen(options))
        return 1;
    if (!options.sheet.empty() && !WriteSheet(options))
        return 1;
    return 0;
}
