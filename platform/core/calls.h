// The gate every platform operation passes first: it records the call in the trace and tells
// whether the test API asked this call to fail.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>

namespace plat {

// Records the call (name and printf-style arguments) when tracing, counts it, and returns true
// when this call is to fail. Every public platform operation calls it once, first thing, with
// its own name ("CreateWindowExA", "IDirectDrawSurface7::Blt"), and returns its own error
// result when it answers true. The name's text must not change while the process runs (a
// literal): the counters know operations by its address first.
bool Enter(const char* op, const char* format = nullptr, ...)
    __attribute__((format(printf, 2, 3)));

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
