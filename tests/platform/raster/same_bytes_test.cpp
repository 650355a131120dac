// The byte comparison the set-up caches trust: every length a record may have, with a
// difference in any one byte, including those the overlapping last piece reads twice.
#include "platform/raster/same_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(SameBytes, FindsADifferenceInAnyByteOfAnyEvenLength) {
    for (size_t n = 0; n <= 72; n += 2) {
        // Offset by one so that no read is aligned.
        std::vector<uint8_t> a(n + 1, 0x5A), b(n + 1, 0x5A);
        EXPECT_TRUE(plat::raster::SameBytes(a.data() + 1, b.data() + 1, n)) << n;
        for (size_t at = 0; at < n; ++at) {
            b[at + 1] ^= 0x01;
            EXPECT_FALSE(plat::raster::SameBytes(a.data() + 1, b.data() + 1, n))
                << "length " << n << ", byte " << at;
            b[at + 1] ^= 0x01;
        }
        // Bytes past the length do not count.
        a.push_back(1);
        b.push_back(2);
        EXPECT_TRUE(plat::raster::SameBytes(a.data() + 1, b.data() + 1, n)) << n;
    }
}

} // namespace
