// fireworks-capture as the tests run it: the tool in a shell, its trace read back, and files of
// a test's own.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct TraceStep {
    int step = 0;
    std::vector<std::vector<double>> rockets; // y x z burstHeight spread life
};

inline std::vector<TraceStep> ReadTrace(const std::string& path) {
    std::vector<TraceStep> steps;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "step") {
            TraceStep step;
            std::string label;
            int count = 0;
            words >> step.step >> label >> count;
            steps.push_back(step);
        } else if (!steps.empty()) {
            std::vector<double> values(1, std::stod(first));
            double value;
            while (words >> value)
                values.push_back(value);
            steps.back().rockets.push_back(values);
        }
    }
    return steps;
}

// Runs the tool with the arguments (shell words, after a shell prefix such as "ulimit -f 1;");
// returns its exit code.
inline int RunCapture(const std::string& arguments, const std::string& prefix = "") {
    const std::string command = prefix + std::string(FIREWORKS_CAPTURE) + " " + arguments;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file of the test's own, removed at the end of the test; test processes may run side by
// side.
struct TempFile {
    explicit TempFile(const std::string& name)
        : path(::testing::TempDir() + std::to_string(getpid()) + "_" + name) {
        std::remove(path.c_str());
    }
    ~TempFile() { std::remove(path.c_str()); }
    const std::string path;
};
