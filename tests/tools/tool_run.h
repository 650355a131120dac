// Running the built tools from the tests: a shell command's exit status and what it printed,
// and a folder of a test's own for the files they write.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A fresh folder, removed with everything in it at the end of the test.
struct Folder {
    Folder() {
        std::string name = ::testing::TempDir() + "tools_XXXXXX";
        path = mkdtemp(name.data()) ? name : "";
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            names.push_back(entry.path().filename().string());
        return names;
    }
    std::string path;
};

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct Outcome {
    int status = -1; // the exit code; -1 when a signal ended the shell
    std::string out; // standard output
    std::string err; // standard error
};

// Runs a shell command line with its standard output and error kept in the folder.
inline Outcome RunShell(const std::string& command, const Folder& scratch) {
    const std::string out = scratch / ".out", err = scratch / ".err";
    const int status = std::system(("(" + command + ") >" + out + " 2>" + err).c_str());
    Outcome outcome;
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = ReadText(out);
    outcome.err = ReadText(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    return outcome;
}

struct Usage {
    int status = -1;   // the exit code, -1 when a signal ended it
    long maxRssKb = 0; // the most memory it held at once
};

// Runs a program itself (no shell between) with standard output and error discarded, and
// measures it.
inline Usage RunMeasured(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    Usage usage;
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage resources {};
    if (child > 0 && wait4(child, &status, 0, &resources) == child) {
        usage.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usage.maxRssKb = resources.ru_maxrss;
    }
    return usage;
}

inline void Put16(std::ofstream& out, uint16_t v) {
    out.put(char(v & 0xFF)).put(char(v >> 8));
}
inline void Put32(std::ofstream& out, uint32_t v) {
    Put16(out, uint16_t(v & 0xFFFF));
    Put16(out, uint16_t(v >> 16));
}

// A 24-bit bottom-up BMP whose pixel (x, y) is pixel(x, y), anything with r, g and b.
template <class Pixel> void WriteBmp(const std::string& path, int width, int height, Pixel pixel) {
    const int rowBytes = (width * 3 + 3) & ~3;
    std::ofstream out(path, std::ios::binary);
    out.put('B').put('M');
    Put32(out, uint32_t(54 + rowBytes * height));
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, uint32_t(width));
    Put32(out, uint32_t(height));
    Put16(out, 1);
    Put16(out, 24);
    for (int n = 0; n < 6; ++n)
        Put32(out, 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const auto c = pixel(x, y);
            out.put(char(c.b)).put(char(c.g)).put(char(c.r));
        }
        for (int n = width * 3; n < rowBytes; ++n)
            out.put(0);
    }
}

// A BMP of the given size in many colours, optionally followed by a sparse tail that makes the
// file tailBytes longer without using the disk.
inline void WritePatternBmp(const std::string& path, int width, int height,
                            uint64_t tailBytes = 0) {
    struct Colour {
        uint8_t r, g, b;
    };
    WriteBmp(path, width, height, [](int x, int y) {
        return Colour{uint8_t(x * 37 + y * 11), uint8_t(x * 11 + y * 37), uint8_t(x * 5 ^ y * 3)};
    });
    if (tailBytes)
        std::filesystem::resize_file(path, std::filesystem::file_size(path) + tailBytes);
}
