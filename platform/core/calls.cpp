// Trace, call counts and failure injection behind plat::Enter.
#include "platform/core/calls.h"

#include <bit>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat {
namespace {

struct Failure {
    std::string op;
    int remaining; // calls until the one that fails
    bool persistent;
};

// The table gate::g_counters starts with: two free slots, so that a search always ends.
constexpr gate::Counter kNoCounters[2] = {};

// The table behind gate::g_counters.
class AddressIndex {
public:
    void Insert(const char* op, int* count) {
        // Keeps half the slots free so that a search meets an empty one: 256 slots take 128
        // addresses, and the 129th grows the table first, since 2 * 129 > 256.
        if (m_slots.empty() || 2 * (m_used + 1) > m_slots.size())
            Grow();
        Place({op, count});
        ++m_used;
    }

    // Publishes the shared empty table again, since the slots Count was reading are gone.
    void Clear() {
        m_slots.clear();
        m_used = 0;
        Publish(kNoCounters, 1);
    }

private:
    // Mask and shift both follow from bits: 8 bits give 256 slots, mask 255 and shift 56, so the
    // top 8 bits of the hash pick the home slot.
    static void Publish(const gate::Counter* slots, int bits) {
        gate::g_counters = {slots, (size_t{1} << bits) - 1, 64 - bits};
    }
    // Probes with the published mask, so Publish must have run for the current m_slots.
    void Place(const gate::Counter& counter) {
        const gate::CounterTable& table = gate::g_counters;
        size_t i = gate::HomeSlot(table, counter.op);
        while (m_slots[i].op)
            i = (i + 1) & table.mask;
        m_slots[i] = counter;
    }
    void Grow() {
        std::vector<gate::Counter> old;
        old.swap(m_slots);
        // Starts at 256 slots, then doubles: countr_zero(256) is 8, so the next size is 2^9 = 512.
        const int bits = old.empty() ? 8 : std::countr_zero(old.size()) + 1;
        m_slots.assign(size_t{1} << bits, gate::Counter{});
        Publish(m_slots.data(), bits);
        // Home slots depend on the table's size, so the entries are placed anew rather than
        // copied; m_used stays as it is.
        for (const gate::Counter& counter : old)
            if (counter.op)
                Place(counter);
    }

    std::vector<gate::Counter> m_slots;
    size_t m_used = 0;
};

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct CallState {
    bool tracing = false;
    std::vector<gate::TraceEntry> trace;
    // In first-call order; a deque, so that the address table's pointers stay valid.
    std::deque<std::pair<std::string, int>> counts;
    // Names at addresses not seen before are looked up by their text: one counter a name.
    std::unordered_map<std::string, int*, NameHash, std::equal_to<>> countIndex;
    AddressIndex byAddress;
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

// Keeps the flag of Enter's common path true to the state.
void Rewatch(const CallState& s) {
    gate::g_watched = s.tracing || !s.failures.empty();
}

// Compares names by text, not address. Armed with nth 3, remaining goes from 3 to 1 over two calls
// and the third call fails. The first entry that is due ends the search.
bool ShouldFail(CallState& s, const char* op) {
    for (size_t i = 0; i < s.failures.size(); ++i) {
        Failure& f = s.failures[i];
        if (f.op != op)
            continue;
        if (f.remaining > 1) {
            --f.remaining;
            continue;
        }
        if (!f.persistent) {
            // f must not be used after the erase. If this was the last failure, Rewatch lets Enter
            // take its short path again.
            s.failures.erase(s.failures.begin() + static_cast<long>(i));
            Rewatch(s);
        }
        return true;
    }
    return false;
}

} // namespace

namespace gate {

constinit bool g_watched = false;
constinit CounterTable g_counters = {kNoCounters, 1, 63};

void CountNew(const char* op) {
    CallState& s = State();
    auto found = s.countIndex.find(std::string_view(op));
    if (found == s.countIndex.end()) {
        s.counts.emplace_back(op, 0);
        found = s.countIndex.emplace(op, &s.counts.back().second).first;
    }
    s.byAddress.Insert(op, found->second);
    ++*found->second;
}

bool EnterWatched(const char* op, const char* format, ...) {
    // Counted before anything else, so a call that is made to fail still shows up in the counts,
    // and in the trace.
    Count(op);
    CallState& s = State();

    if (s.tracing) {
        std::string args;
        if (format) {
            va_list list;
            va_start(list, format);
            char buffer[512];
            // vsnprintf returns the full length even when it cuts the text, so of 600 characters
            // the first 511 are kept; an error, below 0, leaves args empty.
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

void ArmFailure(const std::string& op, int nth, bool persistent) {
    State().failures.push_back({op, nth < 1 ? 1 : nth, persistent});
    Rewatch(State());
}

void DisarmFailures() {
    State().failures.clear();
    Rewatch(State());
}

std::vector<std::pair<std::string, int>> Counts() {
    const CallState& s = State();
    return {s.counts.begin(), s.counts.end()};
}

void SetTracing(bool on) {
    State().tracing = on;
    Rewatch(State());
}

std::vector<TraceEntry>& Trace() {
    return State().trace;
}

void ResetCalls() {
    CallState& s = State();
    s.tracing = false;
    s.trace.clear();
    // countIndex and byAddress point into counts, so the three are cleared together, with no call
    // counted in between.
    s.counts.clear();
    s.countIndex.clear();
    s.byAddress.Clear();
    s.failures.clear();
    Rewatch(s);
}

} // namespace gate

bool Tracing() {
    return State().tracing;
}

std::string Str(const char* text) {
    if (!text)
        return "(null)";
    // Values below 65536 are taken for resource ids and not read as text: 101 becomes "#101".
    if ((reinterpret_cast<uintptr_t>(text) >> 16) == 0) {
        char id[24];
        std::snprintf(id, sizeof id, "#%u",
                      static_cast<unsigned>(reinterpret_cast<uintptr_t>(text)));
        return id;
    }
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
}

void RegisterReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
}

// Runs in order of registration. A reset must not register another, as that could move the vector
// being walked.
void RunResets() {
    for (auto& reset : Resets())
        reset();
}

} // namespace plat
