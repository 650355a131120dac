// The depth test of a draw, made for each depth buffer's word size and layout.
#pragma once

#include "platform/raster/pixel_pack.h"
#include "platform/raster/planes.h"

#include <cstdint>
#include <type_traits>

namespace plat::raster {

// How the depth buffer is tested: not at all, or with 16- or 32-bit words whose depth takes
// the whole word or sits beside stencil bits that writes keep.
enum class DepthMode { None, Word16, Masked16, Word32, Masked32 };

template <DepthMode M> struct DepthTraits {
    static constexpr int kBytes = M == DepthMode::None                                 ? 0
                                  : M == DepthMode::Word16 || M == DepthMode::Masked16 ? 2
                                                                                       : 4;
    static constexpr bool kMasked = M == DepthMode::Masked16 || M == DepthMode::Masked32;
    using Word = std::conditional_t<kBytes == 4, uint32_t, uint16_t>;
};

inline DepthMode DepthModeOf(const PixelSetup& s) {
    if (!s.depth)
        return DepthMode::None;
    const bool word = s.depthLayout.shift == 0 && s.depthLayout.stencilMask == 0 &&
                      s.depthLayout.mask == (s.depthLayout.bytes == 2 ? 0xFFFFu : 0xFFFFFFFFu);
    if (s.depthLayout.bytes == 2)
        return word ? DepthMode::Word16 : DepthMode::Masked16;
    return word ? DepthMode::Word32 : DepthMode::Masked32;
}

// The least and greatest values of a plane over the pixels 0..w, 0..h from its origin: at
// the corners its steps pick.
struct PlaneExtremes {
    int64_t low, high;
};
inline PlaneExtremes ExtremesOver(const FixedPlane& z, int64_t w, int64_t h) {
    const int64_t across = z.dx * w, down = z.dy * h;
    // The negative parts, which the masks of the signs keep.
    const int64_t lowAcross = across & (across >> 63), lowDown = down & (down >> 63);
    return {z.base + lowAcross + lowDown, z.base + (across - lowAcross) + (down - lowDown)};
}

// Whether depth values from low to high lie in a buffer range of 0..max already, so that the
// test need not clamp them.
inline bool DepthInRange(const PlaneExtremes& z, uint32_t max) {
    const int64_t limit = (static_cast<int64_t>(max) + 1) << kDepthFractionBits;
    return z.low >= 0 && z.high < limit;
}

inline uint32_t ClampDepth(int64_t z, uint32_t max) {
    return z < 0 ? 0u : (z > max ? max : static_cast<uint32_t>(z));
}

// The depth test of a draw in locals of the pixel loop: the loop's stores through byte
// pointers would otherwise make the compiler read the set-up again for every pixel.
template <DepthMode M> class DepthTest {
public:
    explicit DepthTest(const PixelSetup& s)
        : m_mask(s.depthLayout.mask), m_max(s.depthLayout.max), m_shift(s.depthLayout.shift),
          m_pass(s.depthPass), m_write(s.depthWrite) {}

    bool InRange(const FixedPlane& z, int64_t w, int64_t h) const {
        return DepthInRange(ExtremesOver(z, w, h), m_max);
    }

    // Passes the depth test at zp (and writes the depth) or not; without Clamp, z is in
    // range.
    template <bool Clamp = true> bool Passes(uint8_t* zp, int64_t z) const {
        using Traits = DepthTraits<M>;
        if constexpr (M == DepthMode::None) {
            return true;
        } else {
            using Word = typename Traits::Word;
            uint32_t value = Clamp ? ClampDepth(z >> kDepthFractionBits, m_max)
                                   : static_cast<uint32_t>(z >> kDepthFractionBits);
            uint32_t stored = LoadBits<Word>(zp);
            uint32_t current = stored;
            if constexpr (Traits::kMasked) {
                value <<= m_shift;
                current &= m_mask;
            }
            // 0 nearer, 1 equal, 2 farther: the bit of depthPass that decides.
            int relation = (value > current) + (value >= current);
            if (!((m_pass >> relation) & 1))
                return false;
            if (m_write) {
                if constexpr (Traits::kMasked)
                    value |= stored & ~m_mask;
                StoreBits<Word>(zp, static_cast<Word>(value));
            }
            return true;
        }
    }

private:
    uint32_t m_mask, m_max;
    int m_shift;
    uint32_t m_pass;
    bool m_write;
};

} // namespace plat::raster
