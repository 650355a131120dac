// The command line of sprite-demo.
#pragma once

#include "tools/demo_screen/demo_screen.h"

#include <string>

// The drawing, and what to do with it.
struct Options : Drawing {
    int mode = -1;        // -1: not given
    bool list = false;    // --list: the modes on standard output
    bool help = false;    // --help: the usage on standard output
    bool version = false; // --version
    std::string png;
    std::string sheet;
};

// Parses argv; false with a reason in *error for unknown flags, missing or malformed values,
// values out of range, and combinations that lack the bitmap or the mode.
bool ParseOptions(int argc, char** argv, Options* options, std::string* error);

extern const char kUsage[];
