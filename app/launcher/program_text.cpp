// The saver's answers to --help and --version on Linux, where users ask for them; the system
// itself prints nothing.
#include "platform/runtime/command_line.h"

#include <cstring>

// Compares one argument, which must not be null, with two fixed words and returns a
// newline-terminated text in static storage, so the pointer stays valid and must not be freed.
const char* plat::ProgramText(const char* argument) {
    static const char kUsage[] =
        "usage: fireworks /s | -root | -window-id ID\n"
        "       fireworks --help | --version\n"
        "The fireworks screen saver: rockets rise and burst over a dark sky, full screen, until\n"
        "a key, a mouse button or the fifth mouse move.\n"
        "  /s, -s, /S       run the saver (the switch's second character is S or s)\n"
        "  -root            run it in the daemon's window (XSCREENSAVER_WINDOW), else on the\n"
        "                   root window\n"
        "  -window-id ID    run it in that window (decimal or 0x-hex)\n"
        "  --help           this text;  --version  the program's version\n"
        "Any other start (/c, /p N, /a, none) ends at once with status 0; a start while a saver\n"
        "runs raises it and ends with status 1. SIGTERM or SIGINT ends it by that signal.\n";
    // The match is exact and case-sensitive: --Help or --help=1 does not get the usage text.
    if (std::strcmp(argument, "--help") == 0)
        return kUsage;
    // QEL_VERSION has to be a string literal, since it is joined to its neighbours at compile
    // time.
    if (std::strcmp(argument, "--version") == 0)
        return "fireworks " QEL_VERSION "\n";
    // Null means the argument asks for neither text, as with /s.
    return nullptr;
}
