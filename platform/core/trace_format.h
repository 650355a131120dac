// What the trace of platform calls records, and the format of a traced call's arguments,
// checked at compile time against their types.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

namespace plat::gate {

struct TraceEntry {
    std::string op;   // "IDirectDraw7::SetCooperativeLevel"
    std::string args; // the operation's own formatting of its arguments
};

// A printf format that takes Args, as the compiler checks a printf call's: Enter hands its
// arguments to the formatter only when tracing, so the check is made here, at the call.
template <class... Args> class TraceFormat {
public:
    consteval TraceFormat(const char* text) : m_text(text) {
        if (!Matches(text))
            FormatDoesNotMatchArguments();
    }

    const char* Text() const { return m_text; }

    // Whether each conversion of text takes the next of Args, and none is left over; null
    // takes none.
    static consteval bool Matches(const char* text) {
        if (!text)
            return sizeof...(Args) == 0;
        const Arg args[] = {Describe<std::decay_t<Args>>()..., Arg{}};
        size_t next = 0;
        for (const char* at = text; *at; ++at) {
            if (*at != '%')
                continue;
            ++at;
            if (*at == '%')
                continue;
            while (*at == '-' || *at == '+' || *at == ' ' || *at == '#' || *at == '0')
                ++at;
            while (IsDigit(*at))
                ++at;
            if (*at == '.')
                for (++at; IsDigit(*at);)
                    ++at;
            size_t size = sizeof(int);
            if (at[0] == 'l' && at[1] == 'l') {
                size = sizeof(long long);
                at += 2;
            } else if (*at == 'l' || *at == 'z') {
                size = *at == 'l' ? sizeof(long) : sizeof(size_t);
                ++at;
            }
            if (next == sizeof...(Args) || !Takes(*at, size, args[next++]))
                return false;
        }
        return next == sizeof...(Args);
    }

private:
    enum class Kind { None, Integer, Floating, Pointer, Text };
    // An argument as it reaches printf: integers below int promoted, float as double.
    struct Arg {
        Kind kind = Kind::None;
        size_t size = 0;
    };

    template <class T> static consteval Arg Describe() {
        if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>)
            return {Kind::Text, sizeof(T)};
        else if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>)
            return {Kind::Pointer, sizeof(T)};
        else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
            return {Kind::Integer, sizeof(T) < sizeof(int) ? sizeof(int) : sizeof(T)};
        else if constexpr (std::is_floating_point_v<T> && sizeof(T) <= sizeof(double))
            return {Kind::Floating, sizeof(double)};
        else
            return {};
    }
    static consteval bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    // Whether the conversion with an integer size of size takes arg.
    static consteval bool Takes(char conversion, size_t size, Arg arg) {
        switch (conversion) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
        case 'c':
            return arg.kind == Kind::Integer && arg.size == size;
        case 'e':
        case 'f':
        case 'g':
        case 'E':
        case 'G':
            return arg.kind == Kind::Floating;
        case 'p':
            return arg.kind == Kind::Pointer || arg.kind == Kind::Text;
        case 's':
            return arg.kind == Kind::Text;
        default:
            return false;
        }
    }
    // Not constexpr: reaching it stops the compilation at the call whose format is wrong.
    static void FormatDoesNotMatchArguments() {}

    const char* m_text;
};

} // namespace plat::gate
