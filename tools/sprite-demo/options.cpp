// Hand-made parsing of sprite-demo's flags: every value whole and in range, or an error.
#include "options.h"

#include "platform/files/printable.h"
#include "tools/demo_screen/modes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

// The array is const, which would make it local to this source; the extern declaration in
// options.h is what lets main use it. The limits, defaults and row length in the text are typed by
// hand and must be kept in step with kLastMode, Drawing's defaults and the sheet's columns.
const char kUsage[] =
    "usage: sprite-demo --bitmap FILE --mode T [--alpha A] [--x X] [--y Y] [--seed S] [--no-key]\n"
    "                   [--png OUT]\n"
    "       sprite-demo --bitmap FILE [--alpha A] [...] --sheet OUT\n"
    "       sprite-demo --list | --help | --version\n"
    "Draws a bitmap with one of the sprite layer's transition modes through the compositor.\n"
    "  --bitmap FILE  the bitmap (BMP) to draw; its top-left pixel is the colour key\n"
    "  --mode T       transition mode, 0 (none) to 31; --list names them\n"
    "  --alpha A      opacity or progress of the transition, 0 to 1 (default 1)\n"
    "  --x X, --y Y   where the bitmap's top-left corner lands (default 0, 0)\n"
    "  --seed S       seed of the generator behind the dissolves (default 1)\n"
    "  --no-key       draw the colour key's pixels too\n"
    "  --png OUT      the 640 x 480 screen as PNG\n"
    "  --sheet OUT    a PNG contact sheet of every mode, 8 to a row\n"
    "Without --png or --sheet the screen is shown in a window until a key or a click.\n"
    "Files appear only when complete. Exit status: 0 when done, 1 when the bitmap cannot be\n"
    "loaded, the display cannot be made or a file cannot be written, 2 for a bad command line.\n";

namespace {

// The whole text as a number of type T within [low, high].
template <class T> bool ParseNumber(const char* text, T low, T high, T* value) {
    // from_chars takes a range and not a terminated string, so the end is worked out first; it is
    // also what proves that the whole text was used.
    const char* end = text + std::strlen(text);
    T parsed{};
    auto [stop, error] = std::from_chars(text, end, parsed);
    // from_chars skips no blanks and takes no leading plus, so " 5" and "+5" fail. "12x" parses as
    // 12 but stops at the x, short of the end, and is refused. A number too big for T arrives as
    // an error code.
    if (error != std::errc() || stop != end || text == end)
        return false;
    // from_chars reads "nan" and "inf" as floating-point values. NaN would slip through the range
    // test below, because both comparisons with it are false.
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(parsed))
            return false;
    }
    // Both bounds are allowed values. The target is written only after this test, so a refused
    // text leaves the earlier value in place.
    if (parsed < low || parsed > high)
        return false;
    *value = parsed;
    return true;
}

// Coordinates far beyond the screen still draw nothing; this keeps them well inside an int.
constexpr int kMaxOffset = 1 << 20;

} // namespace

// Works left to right and stops at the first error, with the flags before it already stored in
// *options; the caller should not use them after false. A repeated flag overwrites its earlier
// value.
bool ParseOptions(int argc, char** argv, Options* options, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // Parsing goes on after these flags, so a later unknown flag or bad value still fails the
        // command line.
        if (flag == "--list" || flag == "--help" || flag == "--version") {
            (flag == "--list"   ? options->list
             : flag == "--help" ? options->help
                                : options->version) = true;
            continue;
        }
        if (flag == "--no-key") {
            options->colorKeyed = false;
            continue;
        }
        static const char* const kValued[] = {"--bitmap", "--png", "--sheet", "--mode",
                                              "--alpha",  "--x",   "--y",     "--seed"};
        // Checked before a value is looked for, so a misspelt flag at the end is reported as
        // unknown and not as lacking a value. It also ensures that the last branch below can only
        // be --seed.
        if (std::find(std::begin(kValued), std::end(kValued), flag) == std::end(kValued)) {
            *error = "unknown flag " + files::Printable(flag);
            return false;
        }
        if (i + 1 >= argc) {
            *error = flag + " needs a value";
            return false;
        }
        // Steps over the value so that the loop does not read it as a flag. It is taken as it
        // stands, which is why "--x -20" works.
        const char* value = argv[++i];
        std::string* text = flag == "--bitmap"  ? &options->bitmap
                            : flag == "--png"   ? &options->png
                            : flag == "--sheet" ? &options->sheet
                                                : nullptr;
        bool ok;
        if (text) {
            *text = value;
            // An empty path is refused because an empty string elsewhere means that the flag was
            // not given.
            ok = !text->empty();
        } else if (flag == "--mode") {
            // The lower bound of 0 keeps -1 out of reach of the command line, so it can go on
            // marking a missing mode.
            ok = ParseNumber(value, 0, kLastMode, &options->mode);
        } else if (flag == "--alpha") {
            ok = ParseNumber(value, 0.0f, 1.0f, &options->alpha);
        } else if (flag == "--x") {
            ok = ParseNumber(value, -kMaxOffset, kMaxOffset, &options->x);
        } else if (flag == "--y") {
            ok = ParseNumber(value, -kMaxOffset, kMaxOffset, &options->y);
        } else { // --seed
            // The unsigned bounds make T unsigned, and from_chars then rejects a minus sign, so
            // "-1" is an error instead of wrapping round to a huge seed.
            ok = ParseNumber(value, 0u, 0xFFFFFFFFu, &options->seed);
        }
        if (!ok) {
            *error = "bad value for " + flag + ": '" + files::Printable(value) + "'";
            return false;
        }
    }
    // Returns ahead of the checks for a mode and a bitmap, so "--list" alone is a complete command
    // line.
    if (options->list || options->help || options->version)
        return true;
    // Without --png or --sheet the picture is shown in a window; both show one mode.
    const bool oneMode = !options->png.empty() || options->sheet.empty();
    // --sheet alone draws every mode and needs none named; --png together with --sheet still does,
    // for the PNG.
    if (oneMode && options->mode < 0) {
        *error = options->png.empty() ? "the window needs --mode" : "--png needs --mode";
        return false;
    }
    if (options->bitmap.empty()) {
        *error = "--bitmap is needed";
        return false;
    }
    return true;
}
