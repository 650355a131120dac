// Trace, call counts and failure injection behind plat::Enter.
#include "platform/core/calls.h"

#include "platform/testapi/platform_test.h"

#include <cstdint>
#include <cstdio>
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

// Counter positions by the address of an operation's name, so that the common path of Enter
// finds its counter without building a string. Open addressing over a power-of-two table
// kept at most half full.
class AddressIndex {
public:
    static constexpr size_t kNone = SIZE_MAX;

    size_t Find(const char* op) const {
        if (m_slots.empty())
            return kNone;
        for (size_t i = Home(op);; i = (i + 1) & Mask()) {
            if (m_slots[i].op == op)
                return m_slots[i].index;
            if (!m_slots[i].op)
                return kNone;
        }
    }

    void Insert(const char* op, size_t index) {
        if (2 * (m_used + 1) > m_slots.size())
            Grow();
        Place(op, index);
        ++m_used;
    }

    void Clear() {
        m_slots.clear();
        m_bits = 0;
        m_used = 0;
    }

private:
    struct Slot {
        const char* op = nullptr;
        size_t index = 0;
    };

    size_t Mask() const { return m_slots.size() - 1; }
    size_t Home(const char* op) const {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(op) * 0x9E3779B97F4A7C15ull) >>
                                   (64 - m_bits));
    }
    void Place(const char* op, size_t index) {
        size_t i = Home(op);
        while (m_slots[i].op)
            i = (i + 1) & Mask();
        m_slots[i] = {op, index};
    }
    void Grow() {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_bits = m_bits ? m_bits + 1 : 8;
        m_slots.assign(size_t{1} << m_bits, Slot{});
        for (const Slot& slot : old)
            if (slot.op)
                Place(slot.op, slot.index);
    }

    std::vector<Slot> m_slots;
    int m_bits = 0;
    size_t m_used = 0;
};

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct CallState {
    bool tracing = false;
    std::vector<test::TraceEntry> trace;
    std::vector<std::pair<std::string, int>> counts;
    // Names at addresses not seen before are looked up by their text: one counter a name.
    std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> countIndex;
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

size_t CounterOf(CallState& s, const char* op) {
    size_t index = s.byAddress.Find(op);
    if (index != AddressIndex::kNone)
        return index;
    auto found = s.countIndex.find(std::string_view(op));
    if (found == s.countIndex.end()) {
        found = s.countIndex.emplace(op, s.counts.size()).first;
        s.counts.emplace_back(op, 0);
    }
    s.byAddress.Insert(op, found->second);
    return found->second;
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
    ++s.counts[CounterOf(s, op)].second;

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

bool Tracing() {
    return State().tracing;
}

std::string Str(const char* text) {
    if (!text)
        return "(null)";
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

void RunResets() {
    for (auto& reset : Resets())
        reset();
}

namespace test {

void FailCall(const std::string& op, int nth, bool persistent) {
    State().failures.push_back({op, nth < 1 ? 1 : nth, persistent});
}

void ClearFailures() {
    State().failures.clear();
}

std::vector<std::pair<std::string, int>> CallCounts() {
    return State().counts;
}

void StartTrace() {
    State().tracing = true;
}
void StopTrace() {
    State().tracing = false;
}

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
    s.byAddress.Clear();
    s.failures.clear();
}

} // namespace plat
