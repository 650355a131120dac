// The command line of sprite-demo.
#pragma once

#include <string>

struct Options {
    std::string bitmap;
    int mode = -1; // -1: not given
    float alpha = 1.0f;
    int x = 0;
    int y = 0;
    unsigned seed = 1;
    bool colorKeyed = true;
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
