// Byte-for-byte comparison of small records, inline: the set-up caches compare their inputs
// this way on every draw, where a call to memcmp would cost more than the comparison.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace plat::raster {

template <class T> inline T LoadBytes(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Equal bytes give equal results, whatever the values mean (signed zeros, NaNs). The records
// compared are usually equal, so the differences are gathered and tested once at the end; the
// last piece overlaps the one before it rather than taking a tail loop. n is even.
inline bool SameBytes(const void* a, const void* b, size_t n) {
    using Bytes16 = uint64_t __attribute__((vector_size(16)));
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    if (n >= sizeof(Bytes16)) {
        const size_t last = n - sizeof(Bytes16);
        Bytes16 difference = LoadBytes<Bytes16>(x + last) ^ LoadBytes<Bytes16>(y + last);
#pragma GCC unroll 4
        for (size_t i = 0; i < last; i += sizeof(Bytes16))
            difference |= LoadBytes<Bytes16>(x + i) ^ LoadBytes<Bytes16>(y + i);
        return (difference[0] | difference[1]) == 0;
    }
    const auto differ = [&]<class T>(T, size_t at) {
        return LoadBytes<T>(x + at) ^ LoadBytes<T>(y + at);
    };
    if (n >= sizeof(uint64_t))
        return (differ(uint64_t{}, 0) | differ(uint64_t{}, n - sizeof(uint64_t))) == 0;
    if (n >= sizeof(uint32_t))
        return (differ(uint32_t{}, 0) | differ(uint32_t{}, n - sizeof(uint32_t))) == 0;
    return n == 0 || differ(uint16_t{}, 0) == 0;
}

template <class T> inline bool SameBytes(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(uint32_t) == 0);
    return SameBytes(&a, &b, sizeof(T));
}

} // namespace plat::raster
