// The command line of fireworks-capture.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct CaptureOptions {
    std::optional<int64_t> calendarTime; // --time: seeds the generator; real time when unset
    uint32_t clockStartMs = 0;           // --clock: the clock's first reading
    uint32_t tickMs = 1;                 // --tick: clock movement per empty message queue
    uint64_t runMs = 10000;              // --seconds, as milliseconds of clock time
    std::string pngPath;                 // --png: the screen at the end
    std::string gifPath;                 // --gif: every rendered frame
    std::string tracePath;               // --trace: the rockets after every step; "-" stdout
    std::string inputPath;               // --input: a journal of timed input events
    bool help = false;                   // --help: the usage on standard output
    bool version = false;                // --version
};

// Fills options from argv; on a bad command line returns false with the reason in error.
bool ParseOptions(int argc, char** argv, CaptureOptions& options, std::string& error);

extern const char* const kCaptureUsage;
