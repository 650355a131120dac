// The lanes' operations in plain C++ over the compiler's generic vectors, lane by lane, with
// the SSE2 instructions' results bit for bit: wrapping, saturation, NaN and overflow included.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace plat::lanes {

// Shuffle orders, of either implementation: lane d, c, b, a of the source into lanes 3, 2, 1, 0.
constexpr int shuffle_order(int d, int c, int b, int a) {
    // Two bits a lane, lane 0 lowest: shuffle_order(3, 2, 1, 0) is 228 and keeps the order,
    // shuffle_order(0, 0, 0, 0) is 0 and copies lane 0 everywhere.
    return d << 6 | c << 4 | b << 2 | a;
}

} // namespace plat::lanes

namespace plat::lanes::portable {

using Bits = long long __attribute__((vector_size(16)));
using Floats = float __attribute__((vector_size(16)));
using Doubles = double __attribute__((vector_size(16)));

namespace detail {

using U8 = uint8_t __attribute__((vector_size(16)));
using I8 = int8_t __attribute__((vector_size(16)));
using U16 = uint16_t __attribute__((vector_size(16)));
using I16 = int16_t __attribute__((vector_size(16)));
using U32 = uint32_t __attribute__((vector_size(16)));
using I32 = int32_t __attribute__((vector_size(16)));
using U64 = uint64_t __attribute__((vector_size(16)));

// Relabels the same 16 bytes and converts no values; bit_cast does not compile when the sizes
// differ.
template <class To, class From> inline To As(From v) {
    return std::bit_cast<To>(v);
}

// A lane of all ones where on.
inline uint32_t Mask32(bool on) {
    return on ? ~0u : 0u;
}

// Truncation or rounding to an integer type the way the instructions do: what does not fit,
// NaN included, becomes the type's lowest value.
template <class Int, class Real> inline Int Convert(Real rounded) {
    // Comes out as exactly 2^31 for int32_t and 2^63 for int64_t: where the maximum itself has no
    // exact Real, it has already rounded up to that power and adding 1 changes nothing.
    constexpr Real kLimit = static_cast<Real>(std::numeric_limits<Int>::max()) + Real{1};
    // Written as a negated range test so that NaN, which fails both comparisons, is caught too.
    // The cast below is undefined for a value out of range, so the test must come first.
    if (!(rounded >= -kLimit && rounded < kLimit))
        return std::numeric_limits<Int>::min();
    return static_cast<Int>(rounded);
}

// Clamps instead of wrapping: 40000 becomes 32767, where a bare cast would give -25536.
inline int16_t Saturate16(int32_t v) {
    return static_cast<int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

} // namespace detail

// Floats.
inline Floats setzero_ps() {
    return Floats{0.0f, 0.0f, 0.0f, 0.0f};
}
inline Floats set1_ps(float v) {
    return Floats{v, v, v, v};
}
// Copied through memcpy, so p needs no 16-byte alignment; four floats must be readable there.
inline Floats loadu_ps(const float* p) {
    Floats r;
    std::memcpy(&r, p, sizeof r);
    return r;
}
// Reads a single float, so it may be used on the last element of an array.
inline Floats load_ss(const float* p) {
    return Floats{*p, 0.0f, 0.0f, 0.0f};
}
inline void storeu_ps(float* p, Floats v) {
    std::memcpy(p, &v, sizeof v);
}
inline Floats add_ps(Floats a, Floats b) {
    return a + b;
}
inline Floats mul_ps(Floats a, Floats b) {
    return a * b;
}
inline Floats div_ps(Floats a, Floats b) {
    return a / b;
}
// The second operand where either is NaN, as the instructions.
inline Floats min_ps(Floats a, Floats b) {
    // A tie gives the second operand too, which shows with zeros: for a = -0 and b = +0 the result
    // is +0. Swapping the operands therefore changes results.
    Floats r;
    for (int i = 0; i < 4; ++i)
        r[i] = a[i] < b[i] ? a[i] : b[i];
    return r;
}
// As in min_ps, the order of operands matters: with a limit as b, a NaN in a becomes the limit,
// while a NaN in b comes through.
inline Floats max_ps(Floats a, Floats b) {
    Floats r;
    for (int i = 0; i < 4; ++i)
        r[i] = a[i] > b[i] ? a[i] : b[i];
    return r;
}
// Works on the bit patterns: with a mask from Compare, a lane is either kept whole or becomes +0.
inline Floats and_ps(Floats a, Floats b) {
    return detail::As<Floats>(detail::As<detail::U32>(a) & detail::As<detail::U32>(b));
}
// The first operand is the one inverted, so the mask goes first: lanes where it is all ones become
// 0, and the others keep b.
inline Floats andnot_ps(Floats a, Floats b) {
    return detail::As<Floats>(~detail::As<detail::U32>(a) & detail::As<detail::U32>(b));
}
// The results are masks, not numbers: a lane of all ones read as a float is a NaN.
template <class Relation> inline Floats Compare(Floats a, Floats b, Relation relation) {
    detail::U32 r = {};
    for (int i = 0; i < 4; ++i)
        r[i] = detail::Mask32(relation(a[i], b[i]));
    return detail::As<Floats>(r);
}
// By value, not by bits: -0 equals +0, and a NaN does not equal even itself.
inline Floats cmpeq_ps(Floats a, Floats b) {
    return Compare(a, b, [](float x, float y) { return x == y; });
}
inline Floats cmplt_ps(Floats a, Floats b) {
    return Compare(a, b, [](float x, float y) { return x < y; });
}
inline Floats cmpgt_ps(Floats a, Floats b) {
    return Compare(a, b, [](float x, float y) { return x > y; });
}
// Not the same as cmplt_ps: where either operand is NaN this one is true and cmplt_ps false, so
// the negation must stay.
inline Floats cmpnge_ps(Floats a, Floats b) {
    return Compare(a, b, [](float x, float y) { return !(x >= y); });
}
// Bit i is the sign bit of lane i: lanes -1, 2, -3, 4 give 1 + 4 = 5. A -0 counts as negative, and
// a mask lane from Compare gives 1.
inline int movemask_ps(Floats v) {
    const detail::U32 u = detail::As<detail::U32>(v);
    int r = 0;
    for (int i = 0; i < 4; ++i)
        r |= static_cast<int>(u[i] >> 31) << i;
    return r;
}
inline Floats movelh_ps(Floats a, Floats b) {
    return Floats{a[0], a[1], b[0], b[1]};
}
inline void transpose4_ps(Floats& a, Floats& b, Floats& c, Floats& d) {
    // All four rows are copied first, since the outputs overwrite the inputs while later rows
    // still need them.
    const Floats r0 = a, r1 = b, r2 = c, r3 = d;
    a = Floats{r0[0], r1[0], r2[0], r3[0]};
    b = Floats{r0[1], r1[1], r2[1], r3[1]};
    c = Floats{r0[2], r1[2], r2[2], r3[2]};
    d = Floats{r0[3], r1[3], r2[3], r3[3]};
}
// Keeps the bits and converts no number: the integer 0x3F800000 becomes 1.0f.
inline Floats castsi128_ps(Bits v) {
    return detail::As<Floats>(v);
}
inline Bits castps_si128(Floats v) {
    return detail::As<Bits>(v);
}
// Rounding to nearest, ties to even: the default rounding mode.
inline Bits cvtps_epi32(Floats v) {
    // Rounds first and checks the range after: 2.5 gives 2, 3.5 gives 4, and 3e9 gives
    // -2147483648.
    detail::I32 r = {};
    for (int i = 0; i < 4; ++i)
        r[i] = detail::Convert<int32_t>(std::nearbyint(v[i]));
    return detail::As<Bits>(r);
}
// Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
inline Bits cvttps_epi32(Floats v) {
    detail::I32 r = {};
    for (int i = 0; i < 4; ++i)
        r[i] = detail::Convert<int32_t>(std::trunc(v[i]));
    return detail::As<Bits>(r);
}

// Doubles; the _sd operations work on lane 0 and keep the first operand's lane 1.
inline Doubles set_sd(double v) {
    return Doubles{v, 0.0};
}
inline Doubles set1_pd(double v) {
    return Doubles{v, v};
}
inline Doubles setr_pd(double a, double b) {
    return Doubles{a, b};
}
inline double cvtsd_f64(Doubles v) {
    return v[0];
}
inline Doubles sub_sd(Doubles a, Doubles b) {
    return Doubles{a[0] - b[0], a[1]};
}
// On a tie or a NaN lane 0 comes from b, as in min_ps.
inline Doubles min_sd(Doubles a, Doubles b) {
    return Doubles{a[0] < b[0] ? a[0] : b[0], a[1]};
}
inline Doubles max_sd(Doubles a, Doubles b) {
    return Doubles{a[0] > b[0] ? a[0] : b[0], a[1]};
}
inline Doubles sub_pd(Doubles a, Doubles b) {
    return a - b;
}
inline Doubles mul_pd(Doubles a, Doubles b) {
    return a * b;
}
// Lane 0 goes through min_sd, so both lanes follow the same rule for ties and NaN.
inline Doubles min_pd(Doubles a, Doubles b) {
    return Doubles{min_sd(a, b)[0], a[1] < b[1] ? a[1] : b[1]};
}
inline Doubles max_pd(Doubles a, Doubles b) {
    return Doubles{max_sd(a, b)[0], a[1] > b[1] ? a[1] : b[1]};
}
inline Doubles unpacklo_pd(Doubles a, Doubles b) {
    return Doubles{a[0], b[0]};
}
inline Doubles unpackhi_pd(Doubles a, Doubles b) {
    return Doubles{a[1], b[1]};
}
// Lane 0 from a's lane (order bit 0), lane 1 from b's lane (order bit 1).
template <int kOrder> inline Doubles shuffle_pd(Doubles a, Doubles b) {
    // Order 1 gives a[1], b[0] and order 2 gives a[0], b[1]; higher bits are ignored.
    return Doubles{a[kOrder & 1], b[(kOrder >> 1) & 1]};
}
// Reads lane 0 only; NaN or a value outside the 64-bit range gives the lowest int64_t.
inline int64_t cvttsd_si64(Doubles v) {
    return detail::Convert<int64_t>(std::trunc(v[0]));
}
// Uses integer lanes 0 and 1 and ignores the upper two; a double holds every 32-bit integer
// exactly.
inline Doubles cvtepi32_pd(Bits v) {
    const detail::I32 i = detail::As<detail::I32>(v);
    return Doubles{static_cast<double>(i[0]), static_cast<double>(i[1])};
}
// The two results go into lanes 0 and 1, and the upper two lanes are zero.
inline Bits cvttpd_epi32(Doubles v) {
    return detail::As<Bits>(detail::I32{detail::Convert<int32_t>(std::trunc(v[0])),
                                        detail::Convert<int32_t>(std::trunc(v[1])), 0, 0});
}

// Integers.
inline Bits setzero_si128() {
    return Bits{0, 0};
}
inline Bits set1_epi32(int32_t v) {
    return detail::As<Bits>(detail::I32{v, v, v, v});
}
// Arguments run from lane 0 upward, the reverse of shuffle_order, whose first argument is for lane
// 3.
inline Bits setr_epi32(int32_t a, int32_t b, int32_t c, int32_t d) {
    return detail::As<Bits>(detail::I32{a, b, c, d});
}
inline Bits set1_epi16(int16_t v) {
    return detail::As<Bits>(detail::I16{v, v, v, v, v, v, v, v});
}
inline Bits setr_epi16(int16_t a, int16_t b, int16_t c, int16_t d, int16_t e, int16_t f, int16_t g,
                       int16_t h) {
    return detail::As<Bits>(detail::I16{a, b, c, d, e, f, g, h});
}
inline Bits loadu_si128(const void* p) {
    Bits r;
    std::memcpy(&r, p, sizeof r);
    return r;
}
// The low eight bytes; the high ones zero.
inline Bits loadl_epi64(const void* p) {
    Bits r = setzero_si128();
    // Reads eight bytes and no more, so p may point at the last eight of a buffer.
    std::memcpy(&r, p, 8);
    return r;
}
inline void storeu_si128(void* p, Bits v) {
    std::memcpy(p, &v, sizeof v);
}
inline Bits and_si128(Bits a, Bits b) {
    return a & b;
}
inline Bits or_si128(Bits a, Bits b) {
    return a | b;
}
inline Bits xor_si128(Bits a, Bits b) {
    return a ^ b;
}
// Inverts the first operand. With a mask m, or_si128(and_si128(m, x), andnot_si128(m, y)) takes x
// where m is all ones and y where it is zero.
inline Bits andnot_si128(Bits a, Bits b) {
    return ~a & b;
}
// Added as unsigned lanes, where overflow wraps: 2147483647 + 1 gives -2147483648. The result is
// right for signed and unsigned lanes alike.
inline Bits add_epi32(Bits a, Bits b) {
    return detail::As<Bits>(detail::As<detail::U32>(a) + detail::As<detail::U32>(b));
}
inline Bits sub_epi32(Bits a, Bits b) {
    return detail::As<Bits>(detail::As<detail::U32>(a) - detail::As<detail::U32>(b));
}
// Each word wraps on its own and carries nothing into its neighbour: 65535 + 1 gives 0.
inline Bits add_epi16(Bits a, Bits b) {
    return detail::As<Bits>(detail::As<detail::U16>(a) + detail::As<detail::U16>(b));
}
inline Bits sub_epi16(Bits a, Bits b) {
    return detail::As<Bits>(detail::As<detail::U16>(a) - detail::As<detail::U16>(b));
}
// Unsigned words, the difference saturated at zero.
inline Bits subs_epu16(Bits a, Bits b) {
    const detail::U16 x = detail::As<detail::U16>(a), y = detail::As<detail::U16>(b);
    // The comparison stands in for a borrow: 7 - 5 gives 2, and 5 - 7 gives 0 instead of 65534.
    detail::U16 r = {};
    for (int i = 0; i < 8; ++i)
        r[i] = x[i] > y[i] ? static_cast<uint16_t>(x[i] - y[i]) : 0;
    return detail::As<Bits>(r);
}
// The low halves of the words' products.
inline Bits mullo_epi16(Bits a, Bits b) {
    const detail::I16 x = detail::As<detail::I16>(a), y = detail::As<detail::I16>(b);
    // The low 16 bits are the same for signed and unsigned words: 300 * 300 is 90000, of which
    // 24464 is kept.
    detail::U16 r = {};
    for (int i = 0; i < 8; ++i)
        r[i] = static_cast<uint16_t>(int32_t{x[i]} * y[i]);
    return detail::As<Bits>(r);
}
// Pairs of word products added into 32-bit lanes.
inline Bits madd_epi16(Bits a, Bits b) {
    const detail::I16 x = detail::As<detail::I16>(a), y = detail::As<detail::I16>(b);
    // Summed in 64 bits, because four words of -32768 make 2^30 + 2^30 = 2^31, one more than an
    // int32_t holds; the cast then keeps the low 32 bits.
    detail::U32 r = {};
    for (int i = 0; i < 4; ++i)
        r[i] = static_cast<uint32_t>(int64_t{x[2 * i]} * y[2 * i] +
                                     int64_t{x[2 * i + 1]} * y[2 * i + 1]);
    return detail::As<Bits>(r);
}
// Shifts by more than the lane's width leave zeros (arithmetic: copies of the sign).
inline Bits slli_epi32(Bits a, int n) {
    const detail::U32 u = detail::As<detail::U32>(a);
    // C++ leaves a shift by the lane's width or more undefined, so those counts are answered
    // apart; n must not be negative.
    return n > 31 ? setzero_si128() : detail::As<Bits>(u << static_cast<uint32_t>(n));
}
// Fills with zeros whatever the sign: a lane of -1 shifted by 28 gives 15.
inline Bits srli_epi32(Bits a, int n) {
    const detail::U32 u = detail::As<detail::U32>(a);
    return n > 31 ? setzero_si128() : detail::As<Bits>(u >> static_cast<uint32_t>(n));
}
inline Bits srai_epi32(Bits a, int n) {
    // Signed lanes make the shift copy the sign, so it rounds down: -5 by 1 gives -3. A count
    // above 31 is cut to 31, which leaves 0 or -1.
    return detail::As<Bits>(detail::As<detail::I32>(a) >> (n > 31 ? 31 : n));
}
// Bits leave at the top of each word and do not enter the next: 0x8001 shifted by 1 gives 0x0002.
inline Bits slli_epi16(Bits a, int n) {
    const detail::U16 u = detail::As<detail::U16>(a);
    return n > 15 ? setzero_si128() : detail::As<Bits>(detail::U16(u << static_cast<uint16_t>(n)));
}
inline Bits srli_epi16(Bits a, int n) {
    const detail::U16 u = detail::As<detail::U16>(a);
    return n > 15 ? setzero_si128() : detail::As<Bits>(detail::U16(u >> static_cast<uint16_t>(n)));
}
inline Bits srai_epi16(Bits a, int n) {
    return detail::As<Bits>(detail::As<detail::I16>(a) >> static_cast<int16_t>(n > 15 ? 15 : n));
}
// A comparison of vectors yields all ones or zeros in each lane, so the result is already a mask.
inline Bits cmpeq_epi8(Bits a, Bits b) {
    return detail::As<Bits>(detail::As<detail::U8>(a) == detail::As<detail::U8>(b));
}
inline Bits cmpeq_epi16(Bits a, Bits b) {
    return detail::As<Bits>(detail::As<detail::U16>(a) == detail::As<detail::U16>(b));
}
inline Bits cmpeq_epi32(Bits a, Bits b) {
    return detail::As<Bits>(detail::As<detail::U32>(a) == detail::As<detail::U32>(b));
}
// The lanes must be signed here: 0xFFFFFFFF is -1 and so not greater than 0. Swap the operands for
// less-than.
inline Bits cmpgt_epi32(Bits a, Bits b) {
    return detail::As<Bits>(detail::As<detail::I32>(a) > detail::As<detail::I32>(b));
}
// Bit i is the top bit of byte i. After one of the cmpeq operations, 0xFFFF means that all lanes
// matched; each 32-bit lane accounts for four bits.
inline int movemask_epi8(Bits v) {
    const detail::U8 u = detail::As<detail::U8>(v);
    int r = 0;
    for (int i = 0; i < 16; ++i)
        r |= (u[i] >> 7) << i;
    return r;
}
// Signed 32-bit lanes to saturated words: a's into the low four, b's into the high four.
inline Bits packs_epi32(Bits a, Bits b) {
    const detail::I32 x = detail::As<detail::I32>(a), y = detail::As<detail::I32>(b);
    detail::I16 r = {};
    // Out of range values clamp: 70000 gives 32767 and -70000 gives -32768.
    for (int i = 0; i < 4; ++i) {
        r[i] = detail::Saturate16(x[i]);
        r[i + 4] = detail::Saturate16(y[i]);
    }
    return detail::As<Bits>(r);
}
// Words 0 to 3 (high: 4 to 7) of a and b, interleaved: the widening of 16-bit lanes to 32.
inline Bits unpacklo_epi16(Bits a, Bits b) {
    // With b zero each word of a widens unsigned; with b holding copies of a's sign, as from
    // srai_epi16(a, 15), it widens signed.
    const detail::U16 x = detail::As<detail::U16>(a), y = detail::As<detail::U16>(b);
    return detail::As<Bits>(detail::U16{x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]});
}
// With unpacklo_epi16 this covers all eight words; madd_epi16 on such pairs multiplies and adds
// a's and b's words lane by lane.
inline Bits unpackhi_epi16(Bits a, Bits b) {
    const detail::U16 x = detail::As<detail::U16>(a), y = detail::As<detail::U16>(b);
    return detail::As<Bits>(detail::U16{x[4], y[4], x[5], y[5], x[6], y[6], x[7], y[7]});
}
inline Bits unpacklo_epi64(Bits a, Bits b) {
    return Bits{a[0], b[0]};
}
// The order is a template argument because the instruction takes it as a constant.
// shuffle_order(1, 0, 3, 2), which is 78, swaps the two halves.
template <int kOrder> inline Bits shuffle_epi32(Bits a) {
    const detail::U32 u = detail::As<detail::U32>(a);
    return detail::As<Bits>(detail::U32{u[kOrder & 3], u[(kOrder >> 2) & 3], u[(kOrder >> 4) & 3],
                                        u[(kOrder >> 6) & 3]});
}
// Words 0 to 3 (high: 4 to 7) reordered, the others kept.
template <int kOrder> inline Bits shufflelo_epi16(Bits a) {
    detail::U16 u = detail::As<detail::U16>(a);
    // Reads from a copy, since u is overwritten word by word.
    const detail::U16 from = u;
    for (int i = 0; i < 4; ++i)
        u[i] = from[(kOrder >> (2 * i)) & 3];
    return detail::As<Bits>(u);
}
// The two-bit fields count from word 4, so order 0 copies word 4 into words 4 to 7.
template <int kOrder> inline Bits shufflehi_epi16(Bits a) {
    detail::U16 u = detail::As<detail::U16>(a);
    const detail::U16 from = u;
    for (int i = 0; i < 4; ++i)
        u[4 + i] = from[4 + ((kOrder >> (2 * i)) & 3)];
    return detail::As<Bits>(u);
}

} // namespace plat::lanes::portable
