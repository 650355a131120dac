// std::bit_cast for the browser's standard library, which predates it: every file of the web
// build includes this first (the web preset's flags), the rest of the code is left as it is.
#pragma once

#ifdef __cplusplus
#include <bit>
#include <type_traits>

#ifndef __cpp_lib_bit_cast
namespace std {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

} // namespace std
#endif
#endif
