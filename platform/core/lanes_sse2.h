// The lanes' operations as the SSE2 instructions they are named after.
#pragma once

#include <cstdint>
#include <emmintrin.h>

namespace plat::lanes::sse2 {

using Bits = __m128i;
using Floats = __m128;
using Doubles = __m128d;

inline Floats setzero_ps() {
    return _mm_setzero_ps();
}
inline Floats set1_ps(float v) {
    return _mm_set1_ps(v);
}
inline Floats loadu_ps(const float* p) {
    return _mm_loadu_ps(p);
}
// Reads just four bytes; the upper three lanes become zero.
inline Floats load_ss(const float* p) {
    return _mm_load_ss(p);
}
inline void storeu_ps(float* p, Floats v) {
    _mm_storeu_ps(p, v);
}
inline Floats add_ps(Floats a, Floats b) {
    return _mm_add_ps(a, b);
}
inline Floats mul_ps(Floats a, Floats b) {
    return _mm_mul_ps(a, b);
}
inline Floats div_ps(Floats a, Floats b) {
    return _mm_div_ps(a, b);
}
// If either operand is NaN, the result is b, so operand order matters: min_ps(x, limit) turns a
// NaN x into limit. max_ps does the same.
inline Floats min_ps(Floats a, Floats b) {
    return _mm_min_ps(a, b);
}
inline Floats max_ps(Floats a, Floats b) {
    return _mm_max_ps(a, b);
}
inline Floats and_ps(Floats a, Floats b) {
    return _mm_and_ps(a, b);
}
// The complement applies to a, not b: the result is ~a & b, so a mask goes first.
inline Floats andnot_ps(Floats a, Floats b) {
    return _mm_andnot_ps(a, b);
}
// Each lane becomes all ones or all zeros, ready for and_ps and andnot_ps; a NaN lane compares
// false.
inline Floats cmpeq_ps(Floats a, Floats b) {
    return _mm_cmpeq_ps(a, b);
}
inline Floats cmplt_ps(Floats a, Floats b) {
    return _mm_cmplt_ps(a, b);
}
inline Floats cmpgt_ps(Floats a, Floats b) {
    return _mm_cmpgt_ps(a, b);
}
// Differs from cmplt_ps only on NaN: "not greater or equal" is true there.
inline Floats cmpnge_ps(Floats a, Floats b) {
    return _mm_cmpnge_ps(a, b);
}
// Bit i is the sign bit of lane i, so the result lies in 0 to 15.
inline int movemask_ps(Floats v) {
    return _mm_movemask_ps(v);
}
inline Floats movelh_ps(Floats a, Floats b) {
    return _mm_movelh_ps(a, b);
}
// Works in place: the macro assigns to its arguments, hence the references.
inline void transpose4_ps(Floats& a, Floats& b, Floats& c, Floats& d) {
    _MM_TRANSPOSE4_PS(a, b, c, d);
}
// Reinterprets the bits without converting any value.
inline Floats castsi128_ps(Bits v) {
    return _mm_castsi128_ps(v);
}
inline Bits castps_si128(Floats v) {
    return _mm_castps_si128(v);
}
// Rounds by the current MXCSR mode, by default to nearest even: 2.5 gives 2, 3.5 gives 4. NaN and
// out-of-range lanes give 0x80000000.
inline Bits cvtps_epi32(Floats v) {
    return _mm_cvtps_epi32(v);
}
// Truncates toward zero whatever the rounding mode: -1.7 gives -1.
inline Bits cvttps_epi32(Floats v) {
    return _mm_cvttps_epi32(v);
}

inline Doubles set_sd(double v) {
    return _mm_set_sd(v);
}
inline Doubles set1_pd(double v) {
    return _mm_set1_pd(v);
}
inline Doubles setr_pd(double a, double b) {
    return _mm_setr_pd(a, b);
}
inline double cvtsd_f64(Doubles v) {
    return _mm_cvtsd_f64(v);
}
// Subtracts the low lanes only; the upper lane is copied from a.
inline Doubles sub_sd(Doubles a, Doubles b) {
    return _mm_sub_sd(a, b);
}
inline Doubles min_sd(Doubles a, Doubles b) {
    return _mm_min_sd(a, b);
}
inline Doubles max_sd(Doubles a, Doubles b) {
    return _mm_max_sd(a, b);
}
inline Doubles sub_pd(Doubles a, Doubles b) {
    return _mm_sub_pd(a, b);
}
inline Doubles mul_pd(Doubles a, Doubles b) {
    return _mm_mul_pd(a, b);
}
inline Doubles min_pd(Doubles a, Doubles b) {
    return _mm_min_pd(a, b);
}
inline Doubles max_pd(Doubles a, Doubles b) {
    return _mm_max_pd(a, b);
}
inline Doubles unpacklo_pd(Doubles a, Doubles b) {
    return _mm_unpacklo_pd(a, b);
}
inline Doubles unpackhi_pd(Doubles a, Doubles b) {
    return _mm_unpackhi_pd(a, b);
}
// The order is a template parameter because the instruction encodes it as an immediate. Bit 0
// picks the lane of a, bit 1 that of b: 1 gives {a1, b0}.
template <int kOrder> inline Doubles shuffle_pd(Doubles a, Doubles b) {
    return _mm_shuffle_pd(a, b, kOrder);
}
inline int64_t cvttsd_si64(Doubles v) {
    return _mm_cvttsd_si64(v);
}
inline Doubles cvtepi32_pd(Bits v) {
    return _mm_cvtepi32_pd(v);
}
// The two results fill the low half; the upper half is zero.
inline Bits cvttpd_epi32(Doubles v) {
    return _mm_cvttpd_epi32(v);
}

inline Bits setzero_si128() {
    return _mm_setzero_si128();
}
inline Bits set1_epi32(int32_t v) {
    return _mm_set1_epi32(v);
}
inline Bits setr_epi32(int32_t a, int32_t b, int32_t c, int32_t d) {
    return _mm_setr_epi32(a, b, c, d);
}
inline Bits set1_epi16(int16_t v) {
    return _mm_set1_epi16(v);
}
inline Bits setr_epi16(int16_t a, int16_t b, int16_t c, int16_t d, int16_t e, int16_t f, int16_t g,
                       int16_t h) {
    return _mm_setr_epi16(a, b, c, d, e, f, g, h);
}
inline Bits loadu_si128(const void* p) {
    return _mm_loadu_si128(static_cast<const Bits*>(p));
}
// Reads eight bytes and zeroes the upper half, so p needs no full 16 bytes behind it.
inline Bits loadl_epi64(const void* p) {
    return _mm_loadl_epi64(static_cast<const Bits*>(p));
}
inline void storeu_si128(void* p, Bits v) {
    _mm_storeu_si128(static_cast<Bits*>(p), v);
}
inline Bits and_si128(Bits a, Bits b) {
    return _mm_and_si128(a, b);
}
inline Bits or_si128(Bits a, Bits b) {
    return _mm_or_si128(a, b);
}
inline Bits xor_si128(Bits a, Bits b) {
    return _mm_xor_si128(a, b);
}
inline Bits andnot_si128(Bits a, Bits b) {
    return _mm_andnot_si128(a, b);
}
inline Bits add_epi32(Bits a, Bits b) {
    return _mm_add_epi32(a, b);
}
inline Bits sub_epi32(Bits a, Bits b) {
    return _mm_sub_epi32(a, b);
}
inline Bits add_epi16(Bits a, Bits b) {
    return _mm_add_epi16(a, b);
}
inline Bits sub_epi16(Bits a, Bits b) {
    return _mm_sub_epi16(a, b);
}
// Unsigned subtraction that stops at zero: 3 - 5 gives 0, not 65534.
inline Bits subs_epu16(Bits a, Bits b) {
    return _mm_subs_epu16(a, b);
}
// Keeps the low 16 bits of each product: 300 * 300 = 90000 leaves 24464.
inline Bits mullo_epi16(Bits a, Bits b) {
    return _mm_mullo_epi16(a, b);
}
// Multiplies signed words and adds neighbouring products into 32-bit lanes: a0 * b0 + a1 * b1
// comes first.
inline Bits madd_epi16(Bits a, Bits b) {
    return _mm_madd_epi16(a, b);
}
inline Bits slli_epi32(Bits a, int n) {
    return _mm_slli_epi32(a, n);
}
inline Bits srli_epi32(Bits a, int n) {
    return _mm_srli_epi32(a, n);
}
// Copies of the sign bit fill in, so it rounds down: -5 shifted by 1 gives -3, where division
// gives -2.
inline Bits srai_epi32(Bits a, int n) {
    return _mm_srai_epi32(a, n);
}
inline Bits slli_epi16(Bits a, int n) {
    return _mm_slli_epi16(a, n);
}
inline Bits srli_epi16(Bits a, int n) {
    return _mm_srli_epi16(a, n);
}
inline Bits srai_epi16(Bits a, int n) {
    return _mm_srai_epi16(a, n);
}
inline Bits cmpeq_epi8(Bits a, Bits b) {
    return _mm_cmpeq_epi8(a, b);
}
inline Bits cmpeq_epi16(Bits a, Bits b) {
    return _mm_cmpeq_epi16(a, b);
}
inline Bits cmpeq_epi32(Bits a, Bits b) {
    return _mm_cmpeq_epi32(a, b);
}
inline Bits cmpgt_epi32(Bits a, Bits b) {
    return _mm_cmpgt_epi32(a, b);
}
// One bit per byte, so a matching 16-bit lane sets two bits and a full match gives 0xFFFF.
inline int movemask_epi8(Bits v) {
    return _mm_movemask_epi8(v);
}
// Saturates as signed: 70000 becomes 32767. The lanes of a fill the low half.
inline Bits packs_epi32(Bits a, Bits b) {
    return _mm_packs_epi32(a, b);
}
// Interleaves the low words as a0, b0, a1, b1; a zero b widens unsigned words to 32 bits.
inline Bits unpacklo_epi16(Bits a, Bits b) {
    return _mm_unpacklo_epi16(a, b);
}
inline Bits unpackhi_epi16(Bits a, Bits b) {
    return _mm_unpackhi_epi16(a, b);
}
inline Bits unpacklo_epi64(Bits a, Bits b) {
    return _mm_unpacklo_epi64(a, b);
}
// Two bits per result lane, lowest first, name the source lane: 0x1B reverses all four.
template <int kOrder> inline Bits shuffle_epi32(Bits a) {
    return _mm_shuffle_epi32(a, kOrder);
}
template <int kOrder> inline Bits shufflelo_epi16(Bits a) {
    return _mm_shufflelo_epi16(a, kOrder);
}
// Permutes words 4 to 7, with selectors counting from word 4; the low half passes through.
template <int kOrder> inline Bits shufflehi_epi16(Bits a) {
    return _mm_shufflehi_epi16(a, kOrder);
}

} // namespace plat::lanes::sse2
