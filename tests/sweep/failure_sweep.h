// The failure sweep: a scenario runs once to record every platform call it makes, then once
// more for each recorded call with exactly that call failing, each time in a child process of
// its own (a crash, a hang or a sanitizer report is one case's finding, not the end of the
// sweep), and what each run did and left behind is checked.
#pragma once

#include "platform/testapi/platform_test.h"

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace sweep {

using Counts = std::map<std::string, int>;

// Splits a scenario into phases: the calls made after a mark, up to the next, belong to it.
// Every scenario starts in the phase "start-up".
class Probe {
public:
    explicit Probe(bool recording) : m_recording(recording) {}
    void Mark(const std::string& phase);

    struct Phase {
        std::string name;
        Counts before; // calls of each operation before the phase began
    };
    const std::vector<Phase>& Phases() const { return m_phases; }

private:
    bool m_recording;
    std::vector<Phase> m_phases;
};

// One call to make fail: the index-th call of the operation since the scenario's set-up.
struct Call {
    std::string op;
    int index = 0; // 1 = the first call after set-up
    std::string phase;
    int indexInPhase = 0; // 1 = the first call of the phase
};

// What a run leaves behind, measured after the scenario has destroyed everything it made.
struct Leftovers {
    int windows = 0;
    int comObjects = 0;
    int gdiObjects = 0;
    int cursorCount = 0;
    int heapLeaks = 0; // the leak checker found unreachable blocks (sanitizer builds)
    int callCame = 0;  // the call to fail was made: the run repeated the recorded one
};

// The operations that cannot fail on the real platform: a gated failure of them stands for
// nothing a program could meet, so the sweep does not make them fail.
bool CannotFail(const std::string& op);

// The part of the promise the platform itself keeps or breaks, whatever the scenario: no
// window, no DirectDraw or Direct3D object, no GDI object and no heap block left, and the run
// reached the call it was asked to fail. Some operations free what they are given; when one
// of them fails, what it should have freed stays, and only that is allowed.
std::string CheckLeftovers(const Call& call, const Leftovers& left);

// The result of a sweep: the calls swept and every problem found, one line each.
struct Result {
    int recorded = 0; // calls the recorded run made, in every phase
    int swept = 0;
    int capped = 0; // calls left out by the per-phase bound
    std::vector<std::string> problems;
    std::string Summary(const std::string& name) const;
};

// A scenario: setUp prepares the fresh machine (configuration, clock, scripted input), run
// does the whole thing and destroys what it made, check tells what broke in a run whose call
// failed (empty when the promise held). Report is a plain record the child sends back.
template <class Report> struct Scenario {
    static_assert(std::is_trivially_copyable_v<Report>);
    std::function<void()> setUp;
    std::function<Report(Probe&)> run;
    std::function<std::string(const Call&, const Report&, const Leftovers&)> check;
    int perPhase = 1000;                 // bound on the calls of one operation swept in one phase
    std::string firstPhase = "start-up"; // the phase the scenario begins in
};

// The sweep with the report as bytes, which the template below sends and takes back.
struct RawScenario {
    std::function<void()> setUp;
    std::function<std::vector<char>(Probe&)> run;
    std::function<std::string(const Call&, const std::vector<char>&, const Leftovers&)> check;
    int perPhase;
    std::string firstPhase;
};
Result SweepRaw(const RawScenario& scenario);

template <class Report> Result Sweep(const Scenario<Report>& scenario) {
    RawScenario raw;
    raw.setUp = scenario.setUp;
    raw.run = [&](Probe& probe) {
        const Report report = scenario.run(probe);
        std::vector<char> bytes(sizeof report);
        std::memcpy(bytes.data(), &report, sizeof report);
        return bytes;
    };
    raw.check = [&](const Call& call, const std::vector<char>& bytes, const Leftovers& left) {
        Report report;
        if (bytes.size() != sizeof report)
            return std::string("no report from the run");
        std::memcpy(&report, bytes.data(), sizeof report);
        return scenario.check(call, report, left);
    };
    raw.perPhase = scenario.perPhase;
    raw.firstPhase = scenario.firstPhase;
    return SweepRaw(raw);
}

} // namespace sweep
