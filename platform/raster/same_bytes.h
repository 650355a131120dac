// Byte-for-byte comparison of small records, inline: the set-up caches compare their inputs
// this way on every draw, where a call to memcmp would cost more than the comparison.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace plat::raster {

// Equal bytes give equal results, whatever the values mean (signed zeros, NaNs). The records
// compared are usually equal, so the differences are gathered 16 bytes at a time and tested
// once at the end. n is even.
inline bool SameBytes(const void* a, const void* b, size_t n) {
    using Bytes16 = uint64_t __attribute__((vector_size(16)));
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    Bytes16 difference = {0, 0};
    size_t i = 0;
    // Unrolled, so that the comparison of a record of known size is straight-line code.
#pragma GCC unroll 16
    for (; i + sizeof(Bytes16) <= n; i += sizeof(Bytes16)) {
        Bytes16 u, v;
        std::memcpy(&u, x + i, sizeof u);
        std::memcpy(&v, y + i, sizeof v);
        difference |= u ^ v;
    }
    uint64_t rest = difference[0] | difference[1];
#pragma GCC unroll 4
    for (; i + sizeof(uint32_t) <= n; i += sizeof(uint32_t)) {
        uint32_t u, v;
        std::memcpy(&u, x + i, sizeof u);
        std::memcpy(&v, y + i, sizeof v);
        rest |= u ^ v;
    }
    if (i < n) {
        uint16_t u, v;
        std::memcpy(&u, x + i, sizeof u);
        std::memcpy(&v, y + i, sizeof v);
        rest |= u ^ v;
    }
    return rest == 0;
}

template <class T> inline bool SameBytes(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(uint32_t) == 0);
    return SameBytes(&a, &b, sizeof(T));
}

} // namespace plat::raster
