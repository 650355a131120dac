// The sweep's machinery: phases, the calls to sweep, child processes and the leftovers check.
#include "tests/sweep/failure_sweep.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <set>

#if defined(__SANITIZE_ADDRESS__)
#define QEL_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QEL_LEAK_CHECK 1
#endif
#endif
#ifdef QEL_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace sweep {

namespace {

// Real seconds a child may take: a run that keeps going past this hangs.
const unsigned kChildSeconds = 60;

int CountOf(const Counts& counts, const std::string& op) {
    auto it = counts.find(op);
    return it == counts.end() ? 0 : it->second;
}

Counts CallCountsNow() {
    Counts counts;
    for (const auto& [op, count] : plat::test::CallCounts())
        counts[op] = count;
    return counts;
}

// Counts from a baseline on.
Counts Since(const Counts& counts, const Counts& baseline) {
    Counts since = counts;
    for (auto& [op, count] : since)
        count -= CountOf(baseline, op);
    return since;
}

Leftovers MeasureLeftovers(const Call& call, const Counts& atArming) {
    Leftovers left;
    left.windows = plat::test::LiveWindows();
    left.comObjects = plat::test::LiveComObjects();
    left.gdiObjects = plat::test::LiveGdiObjects();
    left.cursorCount = plat::test::CursorDisplayCount();
    left.callCame = CountOf(Since(CallCountsNow(), atArming), call.op) >= call.index;
#ifdef QEL_LEAK_CHECK
    left.heapLeaks = __lsan_do_recoverable_leak_check();
#endif
    return left;
}

} // namespace

void Probe::Mark(const std::string& phase) {
    if (m_recording)
        m_phases.push_back({phase, CallCountsNow()});
}

bool CannotFail(const std::string& op) {
    static const std::set<std::string> kCannotFail = {
        // Returns nothing.
        "PostQuitMessage",
        // Return the new display counter and the previous visibility: no failure result.
        "ShowCursor",
        "ShowWindow",
        // The object's slot of a window of one's own thread is always there to read and write;
        // without it the window would never reach its object (and never end its loop).
        "GetWindowLongPtrA",
        "SetWindowLongPtrA",
    };
    return kCannotFail.count(op) != 0;
}

std::string CheckLeftovers(const Call& call, const Leftovers& left) {
    // What a failed call that frees something may leave: nothing is retried.
    struct Frees {
        const char* op;
        int windows;
        int gdiObjects;
    };
    static const Frees kFrees[] = {
        {"DestroyWindow", 1, 0},
        // The DC and the bitmap still selected into it, which cannot be deleted then.
        {"DeleteDC", 0, 2},
        {"DeleteObject", 0, 1},
    };
    Frees allowed{nullptr, 0, 0};
    for (const Frees& frees : kFrees)
        if (call.op == frees.op)
            allowed = frees;

    std::string problems;
    auto add = [&](const std::string& what) { problems += (problems.empty() ? "" : ", ") + what; };
    if (!left.callCame)
        add("the call was never made: the run is not repeatable");
    if (left.windows < 0 || left.windows > allowed.windows)
        add(std::to_string(left.windows) + " window(s) left");
    if (left.comObjects != 0)
        add(std::to_string(left.comObjects) + " DirectDraw/Direct3D object(s) left");
    if (left.gdiObjects < 0 || left.gdiObjects > allowed.gdiObjects)
        add(std::to_string(left.gdiObjects) + " GDI object(s) left");
    if (left.heapLeaks)
        add("heap blocks leaked");
    return problems;
}

namespace {

// Runs body in a child process with a time limit; body fills the reply. Returns an empty
// string, or how the child ended when it did not end normally.
std::string RunInChild(const std::function<void(std::vector<char>& reply)>& body,
                       std::vector<char>& reply) {
    int fds[2];
    if (pipe(fds) != 0)
        return "cannot make a pipe";
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return "cannot fork";
    }
    if (child == 0) {
        close(fds[0]);
        alarm(kChildSeconds);
        std::vector<char> out;
        body(out);
        size_t written = 0;
        while (written < out.size()) {
            const ssize_t n = write(fds[1], out.data() + written, out.size() - written);
            if (n <= 0)
                _exit(3);
            written += static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    reply.clear();
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        reply.insert(reply.end(), buffer, buffer + n);
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGALRM
                   ? "hung (still running after " + std::to_string(kChildSeconds) + " s)"
                   : "crashed (signal " + std::to_string(WTERMSIG(status)) + ")";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "ended with status " + std::to_string(WEXITSTATUS(status)) +
               " (a sanitizer report, see the output)";
    return "";
}

// Every call of the recorded run as a Call, at most perPhase of one operation in one phase.
std::vector<Call> CallsToSweep(const std::vector<Probe::Phase>& phases, const Counts& end,
                               int perPhase, Result& result) {
    std::vector<Call> calls;
    for (size_t p = 0; p < phases.size(); ++p) {
        const Counts& after = p + 1 < phases.size() ? phases[p + 1].before : end;
        for (const auto& [op, total] : after) {
            const int first = CountOf(phases[p].before, op) + 1;
            result.recorded += total - first + 1;
            if (CannotFail(op))
                continue;
            const int last = std::min(total, first + perPhase - 1);
            result.capped += total - last;
            for (int index = first; index <= last; ++index)
                calls.push_back({op, index, phases[p].name, index - first + 1});
        }
    }
    return calls;
}

} // namespace

Result SweepRaw(const RawScenario& scenario) {
    Result result;
    plat::test::Reset();
    scenario.setUp();
    // Indices count from the end of set-up, as FailCall counts from when it is called.
    const Counts start = CallCountsNow();
    Probe probe(true);
    probe.Mark(scenario.firstPhase);
    scenario.run(probe);
    const Counts end = Since(CallCountsNow(), start);
    std::vector<Probe::Phase> phases = probe.Phases();
    for (Probe::Phase& phase : phases)
        phase.before = Since(phase.before, start);

    for (const Call& call : CallsToSweep(phases, end, scenario.perPhase, result)) {
        struct Header {
            Leftovers left;
            size_t reportSize;
        };
        std::vector<char> reply;
        std::string problem = RunInChild(
            [&](std::vector<char>& out) {
                plat::test::Reset();
                scenario.setUp();
                const Counts atArming = CallCountsNow();
                plat::test::FailCall(call.op, call.index);
                Probe quiet(false);
                const std::vector<char> report = scenario.run(quiet);
                const Header header{MeasureLeftovers(call, atArming), report.size()};
                out.resize(sizeof header);
                std::memcpy(out.data(), &header, sizeof header);
                out.insert(out.end(), report.begin(), report.end());
            },
            reply);
        ++result.swept;
        Header header;
        if (problem.empty() && reply.size() >= sizeof header) {
            std::memcpy(&header, reply.data(), sizeof header);
            const std::vector<char> report(reply.begin() + sizeof header, reply.end());
            problem = CheckLeftovers(call, header.left);
            const std::string own = scenario.check(call, report, header.left);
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

std::string Result::Summary(const std::string& name) const {
    std::string text = name + ": swept " + std::to_string(swept) + " calls of " +
                       std::to_string(recorded) + " recorded (" + std::to_string(capped) +
                       " beyond the per-phase bound); " + std::to_string(problems.size()) +
                       " broke a promise";
    for (const std::string& problem : problems)
        text += "\n  " + problem;
    return text;
}

} // namespace sweep
