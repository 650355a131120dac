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
    int index = 0;        // 1 = the first call after set-up
    std::string phase;
    int indexInPhase = 0; // 1 = the first call of the phase
};

// What a run leaves behind, measured after the scenario has destroyed everything it made.
struct Leftovers {
    int windows = 0;
    int comObjects = 0;
    int gdiObjects = 0;
    int cursorCount = 0;
    int heapLeaks = 0;   // the leak checker found unreachable blocks (sanitizer builds)
    int callCame = 0;    // the call to fail was made: the run repeated the recorded one
};

// The operations that cannot fail on the real platform: a gated failure of them stands for
// nothing a program could meet, so the sweep does not make them fail.
bool CannotFail(const std::string& op);

// The part of the promise the platform itself keeps or breaks, whatever the scenario: no
// window, no DirectDraw or Direct3D object, no GDI object and no heap block left, and the run
// reached the call it was asked to fail. Some operations free what they are given; when one
// of them fails, what it should have freed stays, and only that is allowed.
std::string CheckLeftovers(const Call& call, const Leftovers& left);

// Runs body in a child process with a time limit; body fills the reply. Returns an empty
// string, or how the child ended when it did not end normally.
std::string RunInChild(const std::function<void(std::vector<char>& reply)>& body,
                       std::vector<char>& reply);

// The result of a sweep: the calls swept and every problem found, one line each.
struct Result {
    int recorded = 0; // calls the recorded run made, in every phase
    int swept = 0;
    int capped = 0;   // calls left out by the per-phase bound
    std::vector<std::string> problems;
    std::string Summary(const std::string& name) const;
};

// Every call of the recorded run as a Call, at most perPhase of one operation in one phase.
std::vector<Call> CallsToSweep(const std::vector<Probe::Phase>& phases, const Counts& end,
                               int perPhase, Result& result);

// Counts since the last Reset, by operation.
Counts CallCountsNow();

// A scenario: setUp prepares the fresh machine (configuration, clock, scripted input), run
// does the whole thing and destroys what it made, check tells what broke in a run whose call
// failed (empty when the promise held). Report is a plain record the child sends back.
template <class Report>
struct Scenario {
    static_assert(std::is_trivially_copyable_v<Report>);
    std::function<void()> setUp;
    std::function<Report(Probe&)> run;
    std::function<std::string(const Call&, const Report&, const Leftovers&)> check;
    int perPhase = 1000; // bound on the calls of one operation swept in one phase
};

Leftovers MeasureLeftovers(const Call& call);

template <class Report>
Result Sweep(const Scenario<Report>& scenario) {
    Result result;
    plat::test::Reset();
    scenario.setUp();
    Probe probe(true);
    const Counts start = CallCountsNow();
    probe.Mark("start-up");
    scenario.run(probe);
    Counts end = CallCountsNow();
    // Indices count from the end of set-up, as FailCall counts from when it is called.
    std::vector<Probe::Phase> phases = probe.Phases();
    for (Probe::Phase& phase : phases)
        for (auto& [op, count] : phase.before)
            count -= start.count(op) ? start.at(op) : 0;
    for (auto& [op, count] : end)
        count -= start.count(op) ? start.at(op) : 0;

    for (const Call& call : CallsToSweep(phases, end, scenario.perPhase, result)) {
        struct Sent {
            Report report;
            Leftovers left;
        };
        std::vector<char> reply;
        const std::string ended = RunInChild(
            [&](std::vector<char>& out) {
                plat::test::Reset();
                scenario.setUp();
                plat::test::FailCall(call.op, call.index);
                Probe quiet(false);
                Sent sent{scenario.run(quiet), MeasureLeftovers(call)};
                out.resize(sizeof sent);
                std::memcpy(out.data(), &sent, sizeof sent);
            },
            reply);
        ++result.swept;
        std::string problem = ended;
        if (problem.empty() && reply.size() == sizeof(Sent)) {
            Sent sent;
            std::memcpy(&sent, reply.data(), sizeof sent);
            problem = CheckLeftovers(call, sent.left);
            const std::string own = scenario.check(call, sent.report, sent.left);
            problem += problem.empty() || own.empty() ? own : "; " + own;
        } else if (problem.empty()) {
            problem = "no report from the run";
        }
        if (!problem.empty())
            result.problems.push_back(call.op + " #" + std::to_string(call.index) + " (" +
                                      call.phase + "): " + problem);
    }
    plat::test::Reset();
    return result;
}

} // namespace sweep
