// The portable lanes against the SSE2 instructions, bit for bit, on the values where they
// part most easily: NaN, infinities, signed zeros, ties, overflow and saturation.
#include "platform/core/lanes_portable.h"

#ifdef __SSE2__
#include "platform/core/lanes_sse2.h"
#endif

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using Bytes = std::array<uint8_t, 16>;

// A copy of the bits with no conversion, so NaN payloads and signed zeros arrive unchanged. T must
// be exactly 16 bytes, or bit_cast does not compile.
template <class T> T In(const Bytes& b) {
    return std::bit_cast<T>(b);
}
// The lowest lane of a register.
template <class T> T First(const Bytes& b) {
    T v;
    std::memcpy(&v, b.data(), sizeof v);
    return v;
}
// Any result as the bytes of a register, scalars in the low ones.
template <class T> Bytes Out(T v) {
    static_assert(sizeof v <= sizeof(Bytes));
    // The bytes beyond a scalar are zeroed, so that two equal masks or integers also compare equal
    // as whole registers.
    Bytes b{};
    std::memcpy(b.data(), &v, sizeof v);
    return b;
}

// The lanes must fill the register exactly, such as 4 floats or 8 words. Element 0 becomes the
// lowest lane.
template <class T, size_t N> Bytes Pack(const std::array<T, N>& lanes) {
    static_assert(sizeof lanes == sizeof(Bytes));
    return std::bit_cast<Bytes>(lanes);
}

// Registers whose lanes, read as any type, hold the awkward values.
std::vector<Bytes> Inputs() {
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr double kNanD = std::numeric_limits<double>::quiet_NaN();
    // Order matters: the edge test below picks registers 0, 1, 2 and 5 by position and the
    // transpose test takes the first four, so new ones belong at the end. The large values sit
    // around conversion limits: 2147483520 is the greatest float below 2^31, and 9.3e18 lies just
    // above 2^63, about 9.22e18.
    return {
        Pack(std::array<float, 4>{0.5f, 1.5f, 2.5f, -2.5f}),
        Pack(std::array<float, 4>{kNan, -0.0f, 0.0f, kInf}),
        Pack(std::array<float, 4>{2147483648.0f, -2147483648.0f, 2147483520.0f, -kInf}),
        Pack(std::array<float, 4>{1.0f, -1.0f, 3.75e9f, 1e-40f}),
        Pack(std::array<double, 2>{kNanD, -0.0}),
        Pack(std::array<double, 2>{9.3e18, -9.3e18}),
        Pack(std::array<double, 2>{2147483647.9, -2147483648.9}),
        Pack(std::array<double, 2>{-3.5, 1e300}),
        Pack(std::array<int16_t, 8>{0, 1, -1, 32767, -32768, 255, -256, 12345}),
        Pack(std::array<int16_t, 8>{-32768, -32768, 32767, 32767, 1, -1, 0, 7}),
        Pack(std::array<int32_t, 4>{INT32_MIN, INT32_MAX, 0x7FFF, -0x8001}),
        Pack(std::array<int32_t, 4>{0x12345678, -0x12345678, 65536, -1}),
        Pack(
            std::array<uint8_t, 16>{0, 0x80, 0xFF, 1, 0x7F, 0, 0, 0x80, 3, 4, 5, 6, 7, 8, 9, 0xFE}),
    };
}

#ifdef __SSE2__

// Both functions return raw bytes, not lanes. Comparing floats would find a NaN unequal to itself
// and -0.0 equal to 0.0; comparing bytes gets both right.
struct Op {
    const char* name;
    Bytes (*portable)(const Bytes&, const Bytes&);
    Bytes (*sse2)(const Bytes&, const Bytes&);
};

// One operation's expression in a and b under both implementations.
#define LANES_OP(expr)                                                                             \
    Op {                                                                                           \
#expr,                                                                                   \
            [](const Bytes& a, const Bytes& b) {                                                 \
                using namespace plat::lanes::portable;                                           \
                (void)a, (void)b;                                                                \
                return Out(expr);                                                                \
            },                                                                                   \
            [](const Bytes& a, const Bytes& b) {                                                 \
                using namespace plat::lanes::sse2;                                               \
                (void)a, (void)b;                                                                \
                return Out(expr);                                                                \
            }         \
    }

// Each expression is compiled twice, and Floats, Doubles and Bits name the types of whichever
// namespace is in use. Operations on a alone simply repeat for each b. Shift counts come from the
// first byte of b, and % 40 lets them pass the 31 bits that a 32-bit lane can be shifted by in
// plain C++: the register starting with 2147483647.9 has 154 there, giving 34.
const Op kOps[] = {
    LANES_OP(add_ps(In<Floats>(a), In<Floats>(b))),
    LANES_OP(mul_ps(In<Floats>(a), In<Floats>(b))),
    LANES_OP(div_ps(In<Floats>(a), In<Floats>(b))),
    LANES_OP(min_ps(In<Floats>(a), In<Floats>(b))),
    LANES_OP(max_ps(In<Floats>(a), In<Floats>(b))),
    LANES_OP(and_ps(In<Floats>(a), In<Floats>(b))),
    LANES_OP(andnot_ps(In<Floats>(a), In<Floats>(b))),
    LANES_OP(cmpeq_ps(In<Floats>(a), In<Floats>(b))),
    LANES_OP(cmplt_ps(In<Floats>(a), In<Floats>(b))),
    LANES_OP(cmpgt_ps(In<Floats>(a), In<Floats>(b))),
    LANES_OP(cmpnge_ps(In<Floats>(a), In<Floats>(b))),
    LANES_OP(movemask_ps(In<Floats>(a))),
    LANES_OP(movelh_ps(In<Floats>(a), In<Floats>(b))),
    LANES_OP(cvtps_epi32(In<Floats>(a))),
    LANES_OP(cvttps_epi32(In<Floats>(a))),
    LANES_OP(load_ss(reinterpret_cast<const float*>(a.data()))),
    LANES_OP(set1_ps(First<float>(b))),
    LANES_OP(sub_sd(In<Doubles>(a), In<Doubles>(b))),
    LANES_OP(min_sd(In<Doubles>(a), In<Doubles>(b))),
    LANES_OP(max_sd(In<Doubles>(a), In<Doubles>(b))),
    LANES_OP(min_pd(In<Doubles>(a), In<Doubles>(b))),
    LANES_OP(max_pd(In<Doubles>(a), In<Doubles>(b))),
    LANES_OP(sub_pd(In<Doubles>(a), In<Doubles>(b))),
    LANES_OP(mul_pd(In<Doubles>(a), In<Doubles>(b))),
    LANES_OP(unpacklo_pd(In<Doubles>(a), In<Doubles>(b))),
    LANES_OP(unpackhi_pd(In<Doubles>(a), In<Doubles>(b))),
    LANES_OP(shuffle_pd<1>(In<Doubles>(a), In<Doubles>(b))),
    LANES_OP(shuffle_pd<2>(In<Doubles>(a), In<Doubles>(b))),
    LANES_OP(set_sd(cvtsd_f64(In<Doubles>(a)))),
    LANES_OP(cvttsd_si64(In<Doubles>(a))),
    LANES_OP(cvtepi32_pd(In<Bits>(a))),
    LANES_OP(cvttpd_epi32(In<Doubles>(a))),
    LANES_OP(loadl_epi64(a.data())),
    LANES_OP(xor_si128(andnot_si128(In<Bits>(a), In<Bits>(b)), or_si128(In<Bits>(a), In<Bits>(b)))),
    LANES_OP(add_epi32(In<Bits>(a), In<Bits>(b))),
    LANES_OP(sub_epi32(In<Bits>(a), In<Bits>(b))),
    LANES_OP(add_epi16(In<Bits>(a), In<Bits>(b))),
    LANES_OP(sub_epi16(In<Bits>(a), In<Bits>(b))),
    LANES_OP(subs_epu16(In<Bits>(a), In<Bits>(b))),
    LANES_OP(mullo_epi16(In<Bits>(a), In<Bits>(b))),
    LANES_OP(madd_epi16(In<Bits>(a), In<Bits>(b))),
    LANES_OP(slli_epi32(In<Bits>(a), b[0] % 40)),
    LANES_OP(srli_epi32(In<Bits>(a), b[0] % 40)),
    LANES_OP(srai_epi32(In<Bits>(a), b[0] % 40)),
    LANES_OP(slli_epi16(In<Bits>(a), b[0] % 20)),
    LANES_OP(srli_epi16(In<Bits>(a), b[0] % 20)),
    LANES_OP(srai_epi16(In<Bits>(a), b[0] % 20)),
    LANES_OP(cmpeq_epi8(In<Bits>(a), In<Bits>(b))),
    LANES_OP(cmpeq_epi16(In<Bits>(a), In<Bits>(b))),
    LANES_OP(cmpeq_epi32(In<Bits>(a), In<Bits>(b))),
    LANES_OP(cmpgt_epi32(In<Bits>(a), In<Bits>(b))),
    LANES_OP(movemask_epi8(In<Bits>(a))),
    LANES_OP(packs_epi32(In<Bits>(a), In<Bits>(b))),
    LANES_OP(unpacklo_epi16(In<Bits>(a), In<Bits>(b))),
    LANES_OP(unpackhi_epi16(In<Bits>(a), In<Bits>(b))),
    LANES_OP(unpacklo_epi64(In<Bits>(a), In<Bits>(b))),
    LANES_OP(shuffle_epi32<plat::lanes::shuffle_order(3, 2, 3, 2)>(In<Bits>(a))),
    LANES_OP(shufflelo_epi16<plat::lanes::shuffle_order(2, 3, 0, 1)>(In<Bits>(a))),
    LANES_OP(shufflehi_epi16<plat::lanes::shuffle_order(3, 3, 1, 1)>(In<Bits>(a))),
    LANES_OP(setr_epi16(First<int16_t>(a), 1, -1, 2, -2, 3, -3, First<int16_t>(b))),
    LANES_OP(set1_epi16(First<int16_t>(a))),
    LANES_OP(setr_epi32(First<int32_t>(a), First<int32_t>(b), 7, -7)),
    LANES_OP(set1_epi32(First<int32_t>(b))),
};

TEST(LanesTest, PortableLanesMatchTheInstructions) {
    const std::vector<Bytes> inputs = Inputs();
    for (const Op& op : kOps) {
        // All ordered pairs are tried, a register with itself included. Both orders are needed
        // because min_ps and max_ps, among others, depend on which operand holds the NaN.
        for (size_t i = 0; i < inputs.size(); ++i) {
            for (size_t j = 0; j < inputs.size(); ++j) {
                EXPECT_EQ(op.portable(inputs[i], inputs[j]), op.sse2(inputs[i], inputs[j]))
                    << op.name << " on inputs " << i << " and " << j;
            }
        }
    }
}

// The transpose stands outside the table because it rewrites its four arguments in place and
// returns nothing to compare.
TEST(LanesTest, PortableTransposeMatchesTheInstructions) {
    const std::vector<Bytes> inputs = Inputs();
    using namespace plat::lanes;
    portable::Floats p[4];
    sse2::Floats s[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = In<portable::Floats>(inputs[i]);
        s[i] = In<sse2::Floats>(inputs[i]);
    }
    portable::transpose4_ps(p[0], p[1], p[2], p[3]);
    sse2::transpose4_ps(s[0], s[1], s[2], s[3]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Out(p[i]), Out(s[i])) << "row " << i;
}

#else

// The same test name as in the other branch, so that a run without SSE2 reports a skip instead of
// silently lacking the comparison.
TEST(LanesTest, PortableLanesMatchTheInstructions) {
    GTEST_SKIP() << "no SSE2 to compare with";
}

#endif

// What the portable lanes give where the instructions' results are easiest to get wrong,
// checked on every processor.
TEST(LanesTest, PortableLanesKeepTheEdgeResults) {
    using namespace plat::lanes::portable;
    const auto ints = [](Bits v) { return std::bit_cast<std::array<int32_t, 4>>(v); };
    const auto words = [](Bits v) { return std::bit_cast<std::array<int16_t, 8>>(v); };
    // Ties go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. Rounding halves
    // away from zero, as std::round does, would give 1, 2, 3, -3.
    EXPECT_EQ(ints(cvtps_epi32(In<Floats>(Inputs()[0]))), (std::array<int32_t, 4>{0, 2, 2, -2}));
    // NaN and infinity have no integer value, and the instruction answers INT32_MIN for them. A
    // plain C++ cast of either would be undefined.
    EXPECT_EQ(ints(cvtps_epi32(In<Floats>(Inputs()[1]))),
              (std::array<int32_t, 4>{INT32_MIN, 0, 0, INT32_MIN}));
    // The first lane, 2^31, is one too large and gives INT32_MIN like -infinity in the last. The
    // second is exactly -2^31, so there the same number is the true result.
    EXPECT_EQ(ints(cvttps_epi32(In<Floats>(Inputs()[2]))),
              (std::array<int32_t, 4>{INT32_MIN, INT32_MIN, 2147483520, INT32_MIN}));
    EXPECT_EQ(cvttsd_si64(In<Doubles>(Inputs()[5])), INT64_MIN);
    const Floats nan = set1_ps(std::numeric_limits<float>::quiet_NaN());
    // The instruction computes a < b ? a : b. A comparison with NaN is false, so the second
    // operand comes back: 1.0 here, and NaN once the operands are swapped. std::fmin would give
    // 1.0 both times.
    EXPECT_EQ(min_ps(nan, set1_ps(1.0f))[0], 1.0f);
    EXPECT_TRUE(std::isnan(min_ps(set1_ps(1.0f), nan)[0]));
    // "Not greater or equal" is true for NaN, whereas "less than" would be false. All four lanes
    // are set, hence the mask 0xF.
    EXPECT_EQ(movemask_ps(cmpnge_ps(nan, setzero_ps())), 0xF);
    // Values are clamped to 16 bits: cutting off the high bits would turn 70000 into 4464. The
    // first operand fills the low four words.
    EXPECT_EQ(words(packs_epi32(setr_epi32(70000, -70000, 5, -5), setzero_si128())),
              (std::array<int16_t, 8>{32767, -32768, 5, -5, 0, 0, 0, 0}));
    // The words count as unsigned, so -1 is 65535 and 3 - 65535 stops at 0. Wrapping would leave
    // 4.
    EXPECT_EQ(words(subs_epu16(set1_epi16(3), set1_epi16(-1)))[0], 0);
    // Each product is 2^30 and their sum 2^31, one more than an int32 holds. The instruction wraps
    // to INT32_MIN, so the portable sum must not be a signed addition, whose overflow is
    // undefined.
    EXPECT_EQ(ints(madd_epi16(set1_epi16(-32768), set1_epi16(-32768)))[0], INT32_MIN);
    // A count beyond 31 fills the lane with the sign bit, which leaves -1 for a negative value.
    EXPECT_EQ(ints(srai_epi32(set1_epi32(-8), 40))[0], -1);
    // A count of 32 empties the lane. Taking the count modulo 32, as scalar x86 shifts do, would
    // leave -8.
    EXPECT_EQ(ints(slli_epi32(set1_epi32(-8), 32))[0], 0);
}

} // namespace
