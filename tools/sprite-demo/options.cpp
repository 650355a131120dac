// Hand-made parsing of sprite-demo's flags: every value whole and in range, or an error.
#include "options.h"

#include "modes.h"

#include <charconv>
#include <cmath>
#include <cstring>

const char kUsage[] =
    "usage: sprite-demo --bitmap FILE --mode T --alpha A [--x X] [--y Y] [--seed S] [--no-key] "
    "[--png OUT] | sprite-demo --bitmap FILE --alpha A [...] --sheet OUT | sprite-demo --list\n"
    "  without --png or --sheet the screen is shown in a window until a key or a click";

namespace {

// The whole text as a number of type T within [low, high].
template <class T> bool ParseNumber(const char* text, T low, T high, T* value) {
    const char* end = text + std::strlen(text);
    T parsed{};
    auto [stop, error] = std::from_chars(text, end, parsed);
    if (error != std::errc() || stop != end || text == end)
        return false;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(parsed))
            return false;
    }
    if (parsed < low || parsed > high)
        return false;
    *value = parsed;
    return true;
}

// Coordinates far beyond the screen still draw nothing; this keeps them well inside an int.
constexpr int kMaxOffset = 1 << 20;

} // namespace

bool ParseOptions(int argc, char** argv, Options* options, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--list") {
            options->list = true;
            continue;
        }
        if (flag == "--no-key") {
            options->colorKeyed = false;
            continue;
        }
        if (i + 1 >= argc) {
            *error = flag + " needs a value";
            return false;
        }
        const char* value = argv[++i];
        std::string* text = flag == "--bitmap"  ? &options->bitmap
                            : flag == "--png"   ? &options->png
                            : flag == "--sheet" ? &options->sheet
                                                : nullptr;
        bool ok;
        if (text) {
            *text = value;
            ok = !text->empty();
        } else if (flag == "--mode") {
            ok = ParseNumber(value, 0, kLastMode, &options->mode);
        } else if (flag == "--alpha") {
            ok = ParseNumber(value, 0.0f, 1.0f, &options->alpha);
        } else if (flag == "--x") {
            ok = ParseNumber(value, -kMaxOffset, kMaxOffset, &options->x);
        } else if (flag == "--y") {
            ok = ParseNumber(value, -kMaxOffset, kMaxOffset, &options->y);
        } else if (flag == "--seed") {
            ok = ParseNumber(value, 0u, 0xFFFFFFFFu, &options->seed);
        } else {
            *error = "unknown flag " + flag;
            return false;
        }
        if (!ok) {
            *error = "bad value for " + flag + ": " + value;
            return false;
        }
    }
    if (options->list)
        return true;
    // Without --png or --sheet the picture is shown in a window; both show one mode.
    const bool oneMode = !options->png.empty() || options->sheet.empty();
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
