// The gate every platform operation passes first: it records the call in the trace and tells
// whether the test API asked this call to fail.
#pragma once

#include "platform/core/trace_format.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace plat {

// What Enter's common path, inline at every operation, reads; calls.cpp keeps it.
namespace gate {

// Whether Enter has more to do than count: tracing is on or a failure is armed. Until then
// the arguments are not even read.
extern constinit bool g_watched;

// An operation's counter, found by the address of its name.
struct Counter {
    const char* op;
    int* count;
};

// The counters of the addresses seen so far: open addressing over a power-of-two table kept at
// most half full, from a home slot that a multiplicative hash of the address picks.
struct CounterTable {
    const Counter* slots;
    size_t mask;
    int shift; // 64 less the log2 of the size
};
extern constinit CounterTable g_counters;

// Counts a call of a name at an address the table does not hold yet, and adds the address.
void CountNew(const char* op);

inline size_t HomeSlot(const CounterTable& table, const char* op) {
    return (reinterpret_cast<uintptr_t>(op) * 0x9E3779B97F4A7C15ull) >> table.shift;
}

inline void Count(const char* op) {
    const CounterTable& table = g_counters;
    for (size_t i = HomeSlot(table, op);; i = (i + 1) & table.mask) {
        const Counter& counter = table.slots[i];
        if (counter.op == op) {
            ++*counter.count;
            return;
        }
        if (!counter.op) {
            CountNew(op);
            return;
        }
    }
}

// Counts, records op with the printf-style arguments when tracing, and tells whether this
// call is to fail.
bool EnterWatched(const char* op, const char* format, ...);

// What the test API's failure, count and trace calls work on.
// The nth call of op from now fails (nth below 1 counts as 1); with persistent, every later
// one too.
void ArmFailure(const std::string& op, int nth, bool persistent);
void DisarmFailures();
// How often each operation has been entered, in first-call order.
std::vector<std::pair<std::string, int>> Counts();
void SetTracing(bool on);
// The calls recorded since tracing started, less those taken.
std::vector<TraceEntry>& Trace();
// No counts, failures or trace, tracing off: as in a new process.
void ResetCalls();

} // namespace gate

// Records the call (name and printf-style arguments) when tracing, counts it, and returns true
// when this call is to fail. Every public platform operation calls it once, first thing, with
// its own name ("CreateWindowExA", "IDirectDrawSurface7::Blt"), and returns its own error
// result when it answers true. The name's text must not change while the process runs (a
// literal): the counters know operations by its address first.
template <class... Args>
inline bool Enter(const char* op, gate::TraceFormat<std::type_identity_t<Args>...> format = nullptr,
                  const Args&... args) {
    if (!gate::g_watched) [[likely]] {
        gate::Count(op);
        return false;
    }
    return gate::EnterWatched(op, format.Text(), args...);
}

// Whether Enter records arguments: an operation whose argument text is costly to build
// builds it only then.
bool Tracing();

// A printable form for string arguments that may be null or an integer resource id.
std::string Str(const char* text);

// Services register a function that returns their global state to a fresh machine; the test
// API's Reset runs them all.
void RegisterReset(std::function<void()> reset);
void RunResets();

} // namespace plat
