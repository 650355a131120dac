// Trace, call counts and failure injection behind plat::Enter.
#include "platform/core/calls.h"

#include "platform/testapi/platform_test.h"

#include <cstdio>
#include <unordered_map>
#include <vector>

namespace plat {
namespace {

struct Failure {
    std::string op;
    int remaining; // calls until the one that fails
    bool persistent;
};

struct CallState {
    bool tracing = false;
    std::vector<test::TraceEntry> trace;
    std::vector<std::pair<std::string, int>> counts;
    std::unordered_map<std::string, size_t> countIndex;
    std::vector<Failure> failures;
};

CallState& State() {
    static CallState state;
    return state;
}

std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

bool ShouldFail(CallState& s, const char* op) {
    for (size_t i = 0; i < s.failures.size(); ++i) {
        Failure& f = s.failures[i];
        if (f.op != op)
            continue;
        if (f.remaining > 1) {
            --f.remaining;
            continue;
        }
        if (!f.persistent)
            s.failures.erase(s.failures.begin() + static_cast<long>(i));
        return true;
    }
    return false;
}

} // namespace

bool Enter(const char* op, const char* format, ...) {
    CallState& s = State();
    auto [it, inserted] = s.countIndex.try_emplace(op, s.counts.size());
    if (inserted)
        s.counts.emplace_back(op, 0);
    ++s.counts[it->second].second;

    if (s.tracing) {
        std::string args;
        if (format) {
            va_list list;
            va_start(list, format);
            char buffer[512];
            int n = std::vsnprintf(buffer, sizeof buffer, format, list);
            va_end(list);
            if (n > 0)
                args.assign(buffer, static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n)
                                                                             : sizeof buffer - 1);
        }
        s.trace.push_back({op, std::move(args)});
    }
    return !s.failures.empty() && ShouldFail(s, op);
}

std::string Str(const char* text) {
    if (!text)
        return "(null)";
    if ((reinterpret_cast<uintptr_t>(text) >> 16) == 0)
        return "#" + std::to_string(reinterpret_cast<uintptr_t>(text));
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
}

void RegisterReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void RunResets() {
    for (auto& reset : Resets())
        reset();
}

namespace test {

void FailCall(const std::string& op, int nth, bool persistent) {
    State().failures.push_back({op, nth < 1 ? 1 : nth, persistent});
}

void ClearFailures() { State().failures.clear(); }

std::vector<std::pair<std::string, int>> CallCounts() { return State().counts; }

void StartTrace() { State().tracing = true; }
void StopTrace() { State().tracing = false; }

std::vector<TraceEntry> TakeTrace() {
    std::vector<TraceEntry> out;
    out.swap(State().trace);
    return out;
}

std::vector<TraceEntry> TraceOf(const std::string& op) {
    std::vector<TraceEntry> out;
    for (const auto& e : State().trace)
        if (e.op == op)
            out.push_back(e);
    return out;
}

} // namespace test

void ResetCalls() {
    CallState& s = State();
    s.tracing = false;
    s.trace.clear();
    s.counts.clear();
    s.countIndex.clear();
    s.failures.clear();
}

} // namespace plat
